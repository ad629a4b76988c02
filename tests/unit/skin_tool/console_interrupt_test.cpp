// On Windows an interrupted command (Ctrl+C, Ctrl+Break, a closed console)
// leaves nothing half-made either: the console's handler removes its
// temporaries and the folders it made and exits 130 (129 for a closed
// console). Each case runs a process on a console of its own, waits until it
// is writing (its temporary is there), and interrupts it through the console
// as a user's keys would: a helper joins that console and sends the event.
// Where the system cannot send an event on request (a closed console; Ctrl+Break
// where GenerateConsoleCtrlEvent refuses it), the handler is run as the
// console runs it, on a thread of its own in the process being written.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core_support.h"
#include "sample_sets.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Everything(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What is left of the folder: "" when nothing, itself included.
std::string Left(const fs::path& folder) {
  if (!fs::exists(folder)) return "";
  std::string names = "the folder";
  for (const std::string& name : Everything(folder)) names += ", " + name;
  return names;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

fs::path HelperProgram() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / "console_event_child.exe";
}

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

// A process of the test's own; ended if the test leaves it running.
class Process {
 public:
  Process(const std::wstring& commandLine, DWORD flags) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring line = commandLine;
    started_ =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &info_) != 0;
  }
  ~Process() {
    if (!started_) return;
    if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(info_.hProcess, 99);
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return info_.dwProcessId; }
  // Its exit status, or -1 if it is still running after the limit.
  long Wait(DWORD milliseconds = 30000) const {
    if (::WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    ::GetExitCodeProcess(info_.hProcess, &status);
    return static_cast<long>(status);
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// Sends the event to the console of process pid; the helper's exit status
// (0 sent, 10 plus the system's error).
long Send(DWORD pid, const char* event) {
  const Process sender(Quoted(HelperProgram()) + L" send " + std::to_wstring(pid) + L" " +
                           std::wstring(event, event + std::strlen(event)),
                       DETACHED_PROCESS);
  EXPECT_TRUE(sender.Started());
  return sender.Wait();
}

// The helper writing DIR/a/b/teste0.bmp, a listed temporary still open.
struct Writer {
  coretest::TempDir work;
  fs::path dir = fs::path(work.Path()) / "set";
  fs::path ready = fs::path(work.Path()) / "ready";
  std::unique_ptr<Process> process;

  Writer(DWORD flags, const std::wstring& event = L"") {
    process = std::make_unique<Process>(Quoted(HelperProgram()) + L" write " + Quoted(dir) + L" " + Quoted(ready) +
                                            (event.empty() ? L"" : L" " + event),
                                        flags);
  }
  // Writing: its temporary is in the folder it made.
  bool Writing() const {
    if (!process->Started() || !WaitFor([&] { return fs::exists(ready); })) return false;
    const std::vector<std::string> names = Everything(dir);
    return names.size() == 3 && names[2].starts_with("a/b/.teste0.bmp.");
  }
};

TEST(ConsoleInterrupt, CtrlCOnItsConsoleRemovesTheTemporaryAndTheFoldersItMadeAndExits130) {
  const Writer writer(CREATE_NEW_CONSOLE);
  ASSERT_TRUE(writer.Writing());
  ASSERT_EQ(Send(writer.process->Id(), "ctrl-c"), 0);
  EXPECT_EQ(writer.process->Wait(), 130);
  EXPECT_EQ(Left(writer.dir), "");
}

// Ctrl+Break reaches a process group of its own, where Ctrl+C is off (the
// program keeps it off, as it keeps an ignored signal ignored).
TEST(ConsoleInterrupt, CtrlBreakToItsProcessGroupRemovesWhatItMadeAndExits130) {
  const Writer writer(CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP);
  ASSERT_TRUE(writer.Writing());
  const long sent = Send(writer.process->Id(), "ctrl-break");
  if (sent == 10 + ERROR_INVALID_HANDLE) GTEST_SKIP() << "this system does not send Ctrl+Break on request";
  ASSERT_EQ(sent, 0);
  EXPECT_EQ(writer.process->Wait(), 130);
  EXPECT_EQ(Left(writer.dir), "");
}

struct HandledEvent {
  const char* name;
  DWORD event;
  long status;
};

class EachConsoleEvent : public ::testing::TestWithParam<HandledEvent> {};

TEST_P(EachConsoleEvent, TheHandlerRemovesTheOpenTemporaryAndTheFoldersMadeAndExitsWithItsStatus) {
  const Writer writer(DETACHED_PROCESS, std::to_wstring(GetParam().event));
  ASSERT_TRUE(writer.process->Started());
  EXPECT_EQ(writer.process->Wait(), GetParam().status);
  EXPECT_EQ(Left(writer.dir), "");
}

INSTANTIATE_TEST_SUITE_P(ConsoleInterrupt, EachConsoleEvent,
                         ::testing::Values(HandledEvent{"CtrlC", CTRL_C_EVENT, 130},
                                           HandledEvent{"CtrlBreak", CTRL_BREAK_EVENT, 130},
                                           HandledEvent{"ConsoleClosed", CTRL_CLOSE_EVENT, 129},
                                           HandledEvent{"Logoff", CTRL_LOGOFF_EVENT, 129},
                                           HandledEvent{"Shutdown", CTRL_SHUTDOWN_EVENT, 129}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program itself, interrupted in the middle of a long render: its
// temporary is seen growing beside the picture it is to become.
TEST(ConsoleInterrupt, CtrlCInTheMiddleOfARenderLeavesNoTemporaryAndExits130) {
  coretest::TempDir work;
  fs::create_directories(work.Path() + "set");
  samples::WriteSampleSet(samples::MakeSampleSets().front(), work.Path() + "set");
  const fs::path out = fs::path(work.Path()) / "out";
  fs::create_directories(out);
  const Process render(Quoted(fs::path(MINIVIEW_SKIN_TOOL_EXE)) + L" render " + Quoted(work.Path() + "set") + L" -o " +
                           Quoted(out / "anim.webp") + L" --frames 10000",
                       CREATE_NEW_CONSOLE);
  ASSERT_TRUE(render.Started());
  const auto temporaryGrowing = [&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".anim.webp.") && name.ends_with(".tmp") && entry.file_size() > 0) return true;
    }
    return false;
  };
  ASSERT_TRUE(WaitFor(temporaryGrowing));
  ASSERT_EQ(Send(render.Id(), "ctrl-c"), 0);
  EXPECT_EQ(render.Wait(), 130);
  EXPECT_EQ(Everything(out), std::vector<std::string>{});
}

}  // namespace
#endif
