#include "platform/running_program.h"

#include <memory>

#include "base/failure.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_api.h"

#include <shellapi.h>  // after <windows.h>, whose types it uses

namespace platform {

std::string RunningProgramPath() {
  // MAX_PATH is no limit for long paths: grow until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 65536) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) break;
    if (length < size) {
      buffer.resize(length);
      return win32::WideToUtf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
  throw base::Failure("Cannot find the path of the running program");
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  struct LocalFreer {
    void operator()(LPWSTR* words) const { ::LocalFree(words); }
  };
  const std::unique_ptr<LPWSTR, LocalFreer> words(::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (!words) {
    // No wide command line to be had: the narrow one, as the C runtime split it.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(win32::WideToUtf8(words.get()[i]));
  return arguments;
}

}  // namespace platform
