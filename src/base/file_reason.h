#pragma once
// The system's reason a file could not be read or written, in words to put
// after a tool's own message: "Permission denied", "No space left on device",
// "is a FIFO".
#include <string>

namespace base {

// The words for an errno value; "" for 0.
std::string SystemReason(int error);

// Why the file at utf8Path gives nothing to read: it is not there, is a
// folder, a FIFO, a device or a socket, or the system refuses it (its own
// words). Looked at after the open failed; never opens anything but a
// regular file.
std::string WhyNotReadable(const std::string& utf8Path);

}  // namespace base
