#include "platform/win32/program_icon.h"

namespace platform::win32 {

HICON LoadProgramIcon(bool small) {
  const int width = ::GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  const int height = ::GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
  // A shared icon: Windows keeps it for the life of the process, nothing to free.
  HANDLE icon =
      ::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, LR_DEFAULTCOLOR | LR_SHARED);
  if (icon != nullptr) return static_cast<HICON>(icon);
  return ::LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace platform::win32
