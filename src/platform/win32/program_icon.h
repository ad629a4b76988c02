#pragma once
// The program's icon from the executable's resources (MAINICON), at the large
// or the small system size; Windows' default application icon when the
// executable carries none.
#include "platform/win32/win32_api.h"

namespace platform::win32 {

HICON LoadProgramIcon(bool small);

}  // namespace platform::win32
