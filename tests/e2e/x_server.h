#pragma once
// A private X server (Xvfb on a display number of its own choosing, told back
// through -displayfd) and, when asked, a window manager on it. Both are ended
// by their pids when the object goes.
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

enum class WindowManager { Bare, Openbox };  // Bare: no window manager

class XServer {
 public:
  // extraArgs go to Xvfb (e.g. "-extension", "SHAPE"); workDir holds the
  // window manager's settings.
  XServer(WindowManager wm, const std::string& workDir, const std::vector<std::string>& extraArgs = {}, int depth = 24);
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  const std::string& Name() const { return name_; }  // ":N"
  Display* Dpy() const { return display_; }
  bool HasWindowManager() const { return wm_ != WindowManager::Bare; }

 private:
  WindowManager wm_;
  ChildProcess xvfb_;
  ChildProcess wmProcess_;
  std::string name_;
  Display* display_ = nullptr;
};

}  // namespace e2e
