#pragma once
// A failure raised by a platform or library operation. Nothing in the program
// catches it but the event dispatch of the application object, which shows its
// message in a message box and carries on.
#include <stdexcept>
#include <string>

namespace base {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The messages the program's libraries give, word for word.
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kStreamReadError = "Stream read error";

}  // namespace base
