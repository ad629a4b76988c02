#pragma once
// Key state of the main window's own input queue, as the program asks for it:
// by Windows virtual-key code. It follows the window's key events; keys pressed
// while another window has the keyboard do not count.
#include <array>

namespace platform::x11 {

// The virtual-key code of an X key symbol, or 0 when the program has none for it.
int VirtualKeyOfKeySym(unsigned long keySym);

class KeyState {
 public:
  void Press(int virtualKey) { Set(virtualKey, true); }
  void Release(int virtualKey) { Set(virtualKey, false); }
  void ReleaseAll() {
    held_.fill(false);
    count_ = 0;
  }
  bool Held(int virtualKey) const {
    return virtualKey > 0 && virtualKey < static_cast<int>(held_.size()) && held_[static_cast<std::size_t>(virtualKey)];
  }
  bool AnyHeld() const { return count_ > 0; }

 private:
  void Set(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey >= static_cast<int>(held_.size())) return;
    bool& held = held_[static_cast<std::size_t>(virtualKey)];
    if (held != down) count_ += down ? 1 : -1;
    held = down;
  }
  std::array<bool, 256> held_{};
  int count_ = 0;
};

}  // namespace platform::x11
