// Removing the listed temporaries from a signal handler: only unlink, rmdir
// and _exit, on paths copied into fixed slots beforehand, so nothing in the
// handler allocates or takes a lock.
#include "platform/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

constexpr int kSlots = 64;
constexpr std::size_t kPathBytes = 4096;

// The handler touches only kListed slots, so a half-copied path in a kFilling one is never
// removed.
enum SlotState : int { kFree = 0, kFilling = 1, kListed = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<long> order{0};
  bool folder = false;
  char path[kPathBytes] = {};
};

Slot slots[kSlots];
// Starts at 1 because the handler's search begins from 0 and takes only greater orders.
std::atomic<long> nextOrder{1};

extern "C" void RemoveListedAndExit(int signalNumber) {
  // The newest first: files made inside a folder before the folder.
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
      rmdir(slot.path);
    } else {
      unlink(slot.path);
    }
    // Freed so that the next pass finds the next newest; otherwise the loop would never end.
    slot.state.store(kFree);
  }
  // SIGINT is 2, so it exits with 130.
  _exit(128 + signalNumber);
}

void InstallOnce() {
  static const bool installed = [] {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction previous {};
      // A signal already ignored, as under nohup, stays ignored.
      if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = RemoveListedAndExit;
      sigfillset(&action.sa_mask);
      sigaction(signalNumber, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace

int ListForCleanup(const std::filesystem::path& path, CleanupKind kind) {
  InstallOnce();
  const std::string& native = path.native();
  // 4095 bytes at most, as the terminating zero is copied too.
  if (native.size() >= kPathBytes) return 0;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    // The exchange claims the slot, so two threads cannot fill the same one.
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, native.c_str(), native.size() + 1);
    slots[i].folder = kind == CleanupKind::Folder;
    slots[i].order.store(nextOrder.fetch_add(1));
    // Stored last, once path, kind and order are in place.
    slots[i].state.store(kListed);
    // Slot 0 gives token 1, leaving 0 to mean not listed.
    return i + 1;
  }
  return 0;
}

int MakeListedForCleanup(const std::filesystem::path& path, CleanupKind kind, const std::function<bool()>& make) {
  InstallOnce();
  sigset_t held;
  sigemptyset(&held);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signalNumber);
  sigset_t previous;
  // A signal arriving between making and listing waits until the mask is restored, when the
  // handler can find the path.
  sigprocmask(SIG_BLOCK, &held, &previous);
  int token = 0;
  try {
    if (make()) token = ListForCleanup(path, kind);
  } catch (...) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return token;
}

void UnlistForCleanup(int token) {
  // Token 0 is ignored, so the result of a failed listing can be passed here.
  if (token > 0 && token <= kSlots) slots[token - 1].state.store(kFree);
}

}  // namespace platform
