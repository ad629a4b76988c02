#pragma once
// A command of miniview-skin run as main() runs it, its standard output
// captured: the exit status, with wrong use as 2 and a failure as 1.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "command.h"

namespace commandtest {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string error;  // the message of a failure or of wrong use
};

inline CommandRun RunCommand(const std::string& name, const std::vector<std::string>& args) {
  for (const skin_tool::Command& command : skin_tool::Commands()) {
    if (command.name != name) continue;
    CommandRun run;
    ::testing::internal::CaptureStdout();
    try {
      run.status = command.run(args);
    } catch (const skin_tool::UsageError& error) {
      run.status = skin_tool::kExitUsage;
      run.error = error.what();
    } catch (const std::exception& error) {
      run.status = skin_tool::kExitFailed;
      run.error = error.what();
    }
    run.out = ::testing::internal::GetCapturedStdout();
    return run;
  }
  ADD_FAILURE() << "no command " << name;
  return {};
}

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace commandtest
