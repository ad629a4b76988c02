// The console on Windows: a terminal is a console handle; the interrupt
// cleanup runs in the thread the system starts for a console's Ctrl+C, Break
// or close, before the default handler ends the process.
#include "platform/console.h"

#include <atomic>
#include <memory>

#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_api.h"

namespace platform {
namespace {

struct Cleanup {
  std::vector<std::wstring> files;
  std::wstring folder;
};

std::atomic<const Cleanup*> current{nullptr};
std::unique_ptr<const Cleanup> kept;
bool installed = false;

BOOL WINAPI RemoveThenPassOn(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    if (const Cleanup* cleanup = current.load()) {
      for (const std::wstring& file : cleanup->files) ::DeleteFileW(file.c_str());
      ::RemoveDirectoryW(cleanup->folder.c_str());
    }
  }
  return FALSE;  // the next handler, in the end the system's, ends the process
}

}  // namespace

bool StderrIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void RemoveOnInterrupt(const std::vector<std::string>& files, const std::string& folder) {
  auto cleanup = std::make_unique<Cleanup>();
  for (const std::string& file : files) cleanup->files.push_back(win32::Utf8ToWide(file));
  cleanup->folder = win32::Utf8ToWide(folder);
  current.store(cleanup.get());
  kept = std::move(cleanup);
  if (!installed) installed = ::SetConsoleCtrlHandler(RemoveThenPassOn, TRUE) != 0;
}

void ForgetInterruptCleanup() { current.store(nullptr); }

}  // namespace platform
