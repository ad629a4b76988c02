#pragma once
// A program the tests start, watch and, if it outlives the test, end by its pid.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  ChildProcess() = default;
  // argv[0] is looked up in PATH; env entries are added to (or replace) the
  // inherited environment; stdout and stderr go to outputPath when it is given.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& outputPath = "", const std::string& workDir = "");
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit status once the process has ended within the time; -1 when it
  // was ended by a signal (the signal number is in TermSignal()).
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  int TermSignal() const { return signal_; }
  // Ends the process (SIGTERM, then SIGKILL) and reaps it.
  void Kill();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  int signal_ = 0;
};

}  // namespace e2e
