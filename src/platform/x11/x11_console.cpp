// The console on Linux: a terminal is what isatty says; the interrupt cleanup
// runs in the signal handler, so it only calls unlink and rmdir (both safe
// there) on paths fixed before the handler is installed.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "platform/console.h"

namespace platform {
namespace {

struct Cleanup {
  std::vector<std::string> files;
  std::string folder;
};

std::atomic<const Cleanup*> current{nullptr};
// The last registration's paths, kept until the next one replaces them: a
// handler may still be reading the pointer it loaded.
std::unique_ptr<const Cleanup> kept;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveAndEnd(int signal) {
  if (const Cleanup* cleanup = current.load()) {
    for (const std::string& file : cleanup->files) unlink(file.c_str());
    rmdir(cleanup->folder.c_str());
  }
  // Ended as the signal ends a program, so the caller sees how it ended.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void Install(void (*handler)(int)) {
  for (const int signal : kSignals) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void RemoveOnInterrupt(const std::vector<std::string>& files, const std::string& folder) {
  auto cleanup = std::make_unique<const Cleanup>(Cleanup{files, folder});
  current.store(cleanup.get());
  kept = std::move(cleanup);
  Install(RemoveAndEnd);
}

void ForgetInterruptCleanup() {
  Install(SIG_DFL);
  current.store(nullptr);
}

}  // namespace platform
