/*
 * Starts a program with fork and exec, polls for its end and stops it by signal. Running does all
 * the reaping: the call that sees the end stores the status, and WaitExit and Kill go through it.
 * Signals go only to a child not yet reaped, because the system may give a reaped pid to another
 * process.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace e2e {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                           const std::string& outputPath, const std::string& workDir) {
  if (argv.empty()) throw std::runtime_error("no command to start");
  // Everything the child needs is built before fork: after it only
  // async-signal-safe calls are made.
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // Split at the first '=' so that a value may hold more: A=b=c gives A the value b=c.
    const auto eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : env) merged[k] = v;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : merged) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // The pointers lead into envStrings, which must not change from here until execvpe.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);
  int out = -1;
  if (!outputPath.empty()) {
    out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) throw std::runtime_error("cannot create " + outputPath);
  }

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setpgid(0, 0);  // its own group: nothing the test does reaches our terminal
    if (out >= 0) {
      // The copies at 1 and 2 do not inherit O_CLOEXEC, so they survive execvpe while out itself
      // closes.
      dup2(out, 1);
      dup2(out, 2);
    }
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    execvpe(argp[0], argp.data(), envp.data());
    // _exit skips the exit handlers and unflushed stdio buffers copied from the parent. WaitExit
    // reports 127 when execvpe fails.
    _exit(127);
  }
  if (out >= 0) close(out);
}

// The member defaults apply first, so pid_ is -1 and the Kill inside the assignment returns at
// once.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Kill();
    pid_ = std::exchange(other.pid_, -1);
    reaped_ = other.reaped_;
    status_ = other.status_;
    signal_ = other.signal_;
  }
  return *this;
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    reaped_ = true;
    if (WIFEXITED(status)) {
      status_ = WEXITSTATUS(status);
    } else {
      status_ = -1;
      signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Without a child, status_ is still 0 and would read as a normal exit.
  if (pid_ <= 0) return std::nullopt;
  return status_;
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || !Running()) return;
  kill(pid_, SIGTERM);
  // Tests whether a status came back, not its value: an exit with 0 also counts as ended.
  if (WaitExit(std::chrono::milliseconds(2000))) return;
  kill(pid_, SIGKILL);
  WaitExit(std::chrono::milliseconds(5000));
}

}  // namespace e2e
