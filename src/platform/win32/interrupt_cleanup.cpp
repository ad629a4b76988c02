// Removing the listed temporaries when the console says Ctrl+C, Ctrl+Break
// or that it is closing. The handler runs on a thread of its own while the
// program goes on, so the paths sit in fixed slots and it keeps to buffers of
// its own.
#include <windows.h>

#include <atomic>
#include <cwchar>

#include "platform/interrupt_cleanup.h"
#include "platform/win32/console_events.h"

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

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Whether the first `length` characters of path name a folder on the list
// (either separator matches either; a trailing one is ignored).
bool IsListedFolder(const wchar_t* path, std::size_t length) {
  while (length > 0 && IsSeparator(path[length - 1])) --length;
  for (const Slot& slot : slots) {
    if (slot.state.load() != kListed || !slot.folder) continue;
    std::size_t i = 0;
    for (; i < length && slot.path[i] != L'\0'; ++i) {
      if (slot.path[i] != path[i] && !(IsSeparator(slot.path[i]) && IsSeparator(path[i]))) break;
    }
    if (i != length) continue;
    while (IsSeparator(slot.path[i])) ++i;
    if (slot.path[i] == L'\0') return true;
  }
  return false;
}

// Where the separator before the last part of path's first `length`
// characters is; 0 if there is none.
std::size_t ParentEnd(const wchar_t* path, std::size_t length) {
  while (length > 0 && IsSeparator(path[length - 1])) --length;
  while (length > 0 && !IsSeparator(path[length - 1])) --length;
  while (length > 0 && IsSeparator(path[length - 1])) --length;
  return length;
}

// A temporary still open for writing is only marked for deletion: its name
// stays until the process ends, and the folders the command made around it
// could not be removed. Renamed first (it was opened sharing deletion, which
// allows that) into the nearest folder above that was there before, it goes
// from there when the process ends, and the made folders are empty now.
void MoveOutOfMadeFolders(Slot& file) {
  const std::size_t length = std::wcslen(file.path);
  std::size_t nameStart = length;
  while (nameStart > 0 && !IsSeparator(file.path[nameStart - 1])) --nameStart;
  std::size_t folderEnd = ParentEnd(file.path, length);
  if (folderEnd == 0 || !IsListedFolder(file.path, folderEnd)) return;
  while (folderEnd > 0 && IsListedFolder(file.path, folderEnd)) folderEnd = ParentEnd(file.path, folderEnd);
  const std::size_t nameLength = length - nameStart;
  if (folderEnd == 0 || folderEnd + 1 + nameLength >= kPathChars) return;
  static wchar_t moved[kPathChars];
  std::wmemcpy(moved, file.path, folderEnd);
  moved[folderEnd] = L'\\';
  std::wmemcpy(moved + folderEnd + 1, file.path + nameStart, nameLength + 1);
  if (::MoveFileExW(file.path, moved, 0)) std::wmemcpy(file.path, moved, std::wcslen(moved) + 1);
}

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
      MoveOutOfMadeFolders(slot);
      ::DeleteFileW(slot.path);
    }
    slot.state.store(kFree);
  }
}

void InstallOnce() {
  static const bool installed = ::SetConsoleCtrlHandler(win32::OnConsoleEvent, TRUE) != 0;
  (void)installed;
}

}  // namespace

BOOL WINAPI win32::OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: RemoveListed(); ::ExitProcess(130);
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: RemoveListed(); ::ExitProcess(129);
    default: return FALSE;
  }
}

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
