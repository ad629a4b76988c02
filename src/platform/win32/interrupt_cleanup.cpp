// Removing the listed temporaries when the console says Ctrl+C, Ctrl+Break
// or that it is closing. The handler runs on a thread of its own while the
// program goes on, so the paths sit in fixed slots; a file still open is only
// marked for deletion (it was opened sharing deletion) and goes when the
// process ends.
#include <windows.h>

#include <atomic>
#include <cwchar>

#include "platform/interrupt_cleanup.h"

namespace platform {
namespace {

constexpr int kSlots = 64;
constexpr std::size_t kPathChars = 4096;

enum SlotState : int { kFree = 0, kFilling = 1, kListed = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<long> order{0};
  bool folder = false;
  wchar_t path[kPathChars] = {};
};

Slot slots[kSlots];
std::atomic<long> nextOrder{1};

void RemoveListed() {
  for (;;) {
    int newest = -1;
    long newestOrder = 0;
    for (int i = 0; i < kSlots; ++i) {
      const long order = slots[i].order.load();
      if (slots[i].state.load() == kListed && order > newestOrder) {
        newest = i;
        newestOrder = order;
      }
    }
    if (newest < 0) break;
    Slot& slot = slots[newest];
    if (slot.folder) {
      ::RemoveDirectoryW(slot.path);
    } else {
      ::DeleteFileW(slot.path);
    }
    slot.state.store(kFree);
  }
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: RemoveListed(); ::ExitProcess(130);
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: RemoveListed(); ::ExitProcess(129);
    default: return FALSE;
  }
}

void InstallOnce() {
  static const bool installed = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
  (void)installed;
}

}  // namespace

int ListForCleanup(const std::filesystem::path& path, CleanupKind kind) {
  InstallOnce();
  const std::wstring& native = path.native();
  if (native.size() >= kPathChars) return 0;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::wmemcpy(slots[i].path, native.c_str(), native.size() + 1);
    slots[i].folder = kind == CleanupKind::Folder;
    slots[i].order.store(nextOrder.fetch_add(1));
    slots[i].state.store(kListed);
    return i + 1;
  }
  return 0;
}

int MakeListedForCleanup(const std::filesystem::path& path, CleanupKind kind, const std::function<bool()>& make) {
  // The console's handler runs on a thread of its own and cannot be held off;
  // installed first, it finds the item listed a moment after it is made.
  InstallOnce();
  return make() ? ListForCleanup(path, kind) : 0;
}

void UnlistForCleanup(int token) {
  if (token > 0 && token <= kSlots) slots[token - 1].state.store(kFree);
}

}  // namespace platform
