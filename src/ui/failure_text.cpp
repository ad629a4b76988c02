/*
 * Adds a full stop to messages, comparing bytes unsigned so UTF-8 endings qualify.
 */
#include "ui/failure_text.h"

namespace ui {

std::string FailureText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

}  // namespace ui
