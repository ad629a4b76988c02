#include "platform/running_program.h"

#include "base/failure.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_api.h"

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

}  // namespace platform
