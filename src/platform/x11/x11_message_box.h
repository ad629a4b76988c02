#pragma once
// The error message box: a small fixed-size dialog window with the program's
// title, an error icon, the message and one OK button. It draws itself with
// Xlib and Xft; the platform's loop hands it the events of its window.
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// What a window manager draws around a window, in pixels.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

class MessageBoxWindow {
 public:
  // owner may be None; takeFocus asks for the keyboard once the box is mapped
  // (needed when no window manager gives it).
  MessageBoxWindow(Display* display, const Atoms& atoms, Window owner, bool takeFocus, const std::string& title,
                   const std::string& text);
  MessageBoxWindow(const MessageBoxWindow&) = delete;
  MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;
  ~MessageBoxWindow();

  Window Handle() const { return window_; }
  // Centres the box, its frame included, on the screen and shows it.
  void Show(const FrameExtents& frame);
  // Handles one event of the box's own window.
  void HandleEvent(XEvent& event);
  bool Answered() const { return answered_; }

 private:
  struct Resources;
  void Layout(const std::string& text);
  // The whole message, byte for byte, in the window's _MINIVIEW_MESSAGE
  // property, for whoever reads the box (a screen reader, the tests).
  void StoreExactMessage(const std::string& text);
  void Draw();
  bool InButton(int x, int y) const;

  Display* display_;
  const Atoms& atoms_;
  bool takeFocus_;
  Window window_ = 0;
  std::unique_ptr<Resources> res_;
  std::vector<std::string> lines_;
  int width_ = 0, height_ = 0;
  int textLeft_ = 0, textTop_ = 0, lineHeight_ = 0;
  int buttonLeft_ = 0, buttonTop_ = 0;
  bool pressed_ = false;
  bool answered_ = false;
};

}  // namespace platform::x11
