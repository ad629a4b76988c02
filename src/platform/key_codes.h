#pragma once
// The keys the program asks about (Platform::KeyHeld), by their Windows
// virtual-key codes: every backend reports keys by these. A header of its own
// so that the frame's key handling needs nothing else of the platform.

namespace platform {

enum VirtualKey : int {
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkF1 = 0x70,
  kVkF4 = 0x73,
};

}  // namespace platform
