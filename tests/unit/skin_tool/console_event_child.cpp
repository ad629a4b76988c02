// A helper of the console interruption tests (Windows), in one of three roles:
//   console_event_child write DIR READY
//       makes DIR/a/b and starts writing DIR/a/b/teste0.bmp as import does
//       (a listed temporary, half written, still open), makes the file READY
//       to say so, then waits to be interrupted (exit 3 if it never is)
//   console_event_child write DIR READY EVENT
//       the same, then runs the console's handler for EVENT (a number) on a
//       thread of its own, as the console does for an event it delivers
//   console_event_child send PID ctrl-c|ctrl-break
//       joins the console of process PID and sends it Ctrl+C (to every
//       process there; this one ignores it) or Ctrl+Break (to the process
//       group PID); exit 0, or 10 plus the system's error
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "made_folders.h"
#include "output_file.h"
#include "platform/win32/console_events.h"

namespace {

int Write(const std::string& dir, const std::string& ready, const char* event) {
  skin_tool::MadeFolders folders;
  folders.Make(dir + "/a/b");
  skin_tool::OutputFile out(dir + "/a/b/teste0.bmp");
  out.Write("half", 4);
  std::fflush(out.Stream());
  std::ofstream(ready) << "writing\n";
  if (event != nullptr) {
    const DWORD number = static_cast<DWORD>(std::strtoul(event, nullptr, 10));
    std::thread([number] { platform::win32::OnConsoleEvent(number); }).detach();
  }
  ::Sleep(30000);
  return 3;
}

int Send(DWORD pid, const std::string& event) {
  ::FreeConsole();
  if (!::AttachConsole(pid)) return 10 + static_cast<int>(::GetLastError());
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  const BOOL sent = event == "ctrl-break" ? ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pid)
                                          : ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  return sent ? 0 : 10 + static_cast<int>(::GetLastError());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string role = argc > 1 ? argv[1] : "";
  if (role == "write" && (argc == 4 || argc == 5)) return Write(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  if (role == "send" && argc == 4) return Send(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), argv[3]);
  return 2;
}
