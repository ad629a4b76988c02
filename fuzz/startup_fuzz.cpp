// The whole program on one input: the five asset files and a script of held
// keys and mouse events (startup_input.h), run through the real start-up with
// TForm1 on the headless backend, then a few dozen ticks. Beyond the sanitizers'
// faults it checks that every message shown is one of the program's own, that
// a start-up without a message ends shaped with its timer running, and that
// nothing is painted or shaped outside the window's surface.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "app/program_start.h"
#include "app/tform1.h"
#include "gfx/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "startup_input.h"
#include "ui/application.h"

namespace {

// Pictures are decoded up to this many bytes per bitmap here (a few thousand
// pixels), so that an input's forty ticks stay short; the program's own
// limit is far larger and has its unit tests. The window as designed is
// larger than the cap: its surface (290 x 334, which the headless backend's copy
// of what it showed has too) is let through.
constexpr std::size_t kFuzzBitmapBytes = 16 * 1024;
constexpr std::size_t kDesignedSurfaceBytes = std::size_t{290} * 334 * 4;

bool OverFuzzCap(std::size_t bytes) { return bytes > kFuzzBitmapBytes && bytes != kDesignedSurfaceBytes; }

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "startup_fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

std::string assetDir;

void RemoveAssetDir() {
  std::error_code ec;
  std::filesystem::remove_all(assetDir, ec);
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) Fail("cannot write", path);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail("cannot write", path);
  std::fclose(file);
}

// The headless backend, checking what the program asks of it.
class CheckedPlatform : public platform::headless::HeadlessPlatform {
 public:
  void CreateMainWindow(int left, int top, int outerWidth, int outerHeight, const std::string& caption,
                        platform::EventSink& sink) override {
    HeadlessPlatform::CreateMainWindow(left, top, outerWidth, outerHeight, caption, sink);
    sink_ = &sink;
  }
  void Invalidate(const gfx::Rect& rect) override {
    const gfx::Bitmap& surface = sink_->Surface();
    if (rect.left < 0 || rect.top < 0 || rect.width < 0 || rect.height < 0 ||
        rect.width > surface.Width() - rect.left || rect.height > surface.Height() - rect.top) {
      Fail("repaint outside the surface");
    }
    HeadlessPlatform::Invalidate(rect);
  }
  const platform::EventSink* Sink() const { return sink_; }

 private:
  platform::EventSink* sink_ = nullptr;
};

bool IsProgramMessage(const std::string& text, const std::string& dir) {
  if (text == "Bitmap image is not valid." || text == "Stream read error." || text == "Out of memory.") return true;
  for (const char* name : fuzz::kAssetNames) {
    if (text == "Cannot open file " + dir + name + ".") return true;
  }
  static const std::regex integer("'[^]*' is not a valid integer value\\.");
  static const std::regex index("List index out of bounds \\([0-6]\\)");
  return std::regex_match(text, integer) || std::regex_match(text, index);
}

constexpr int kTickKeys[] = {platform::kVkLeft, platform::kVkRight, platform::kVkUp,
                             platform::kVkDown, platform::kVkF1,    platform::kVkF4};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Each fuzzing process has a folder of its own: under TMPDIR when it is set,
  // else in memory where there is /dev/shm. An interrupted libFuzzer ends
  // without atexit, so fuzz/run.sh points TMPDIR at a folder of the campaign's
  // own, which it removes at the end.
  const char* tmpdir = std::getenv("TMPDIR");
  std::filesystem::path base = "/tmp";
  if (tmpdir != nullptr && *tmpdir != '\0') {
    base = tmpdir;
  } else if (std::filesystem::is_directory("/dev/shm")) {
    base = "/dev/shm";
  }
  std::string pattern = (base / "miniview-startup-fuzz.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder in", base.string());
  assetDir = pattern + "/";
  std::atexit(RemoveAssetDir);
  gfx::SetAllocationFailureHookForTesting(OverFuzzCap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::StartupInput input = fuzz::SplitStartupInput({data, size});
  for (std::size_t f = 0; f < input.files.size(); ++f) {
    const std::string path = assetDir + fuzz::kAssetNames[f];
    if (input.files[f]) {
      WriteFile(path, *input.files[f]);
    } else {
      std::remove(path.c_str());
    }
  }

  CheckedPlatform os;
  os.SetExecutablePath(assetDir + "miniview");
  {
    const app::StartedProgram program = app::StartProgram(os);
    os.DeliverPendingEvents();

    const bool startedWhole = os.ErrorBoxes().empty();
    // A failure may come after the border has gone (shaping), never after the
    // region has been set.
    if (startedWhole != (os.TimerInterval() == 33) || (startedWhole && os.Bordered()) ||
        startedWhole != os.Region().has_value()) {
      Fail("start-up ended half-way without a message, or went on after one");
    }

    int pointerX = 0, pointerY = 0;
    platform::MouseButton pressed = platform::MouseButton::Left;
    for (const fuzz::TickStep& step : input.ticks) {
      for (int k = 0; k < 6; ++k) os.SetKeyHeld(kTickKeys[k], (step.keys >> k) & 1);
      switch (step.mouse) {
        case fuzz::MouseKind::None: break;
        case fuzz::MouseKind::Press:
          pointerX = step.x;
          pointerY = step.y;
          pressed = static_cast<platform::MouseButton>(step.button);
          os.QueueMouseDown(pressed, pointerX, pointerY);
          break;
        case fuzz::MouseKind::Move:
          pointerX += step.x;
          pointerY += step.y;
          os.QueueMouseMove(pointerX, pointerY);
          break;
        case fuzz::MouseKind::Release: os.QueueMouseUp(pressed, pointerX, pointerY); break;
      }
      if (!os.RunUntilNextTick()) os.AdvanceTime(33);
    }

    const gfx::Bitmap& surface = os.Sink()->Surface();
    if (surface.Width() != os.OuterWidth() || surface.Height() != os.OuterHeight()) {
      Fail("the surface is not the window's size");
    }
    if (os.Paints() > 0 && (os.Shown().Width() != surface.Width() || os.Shown().Height() != surface.Height())) {
      Fail("the shown frame is not the surface's size");
    }
    if (os.Region()) {
      for (const gfx::Rect& r : *os.Region()) {
        if (r.left < 0 || r.top < 0 || r.width <= 0 || r.height <= 0 || r.width > os.OuterWidth() - r.left ||
            r.height > os.OuterHeight() - r.top) {
          Fail("a region rectangle outside the window");
        }
      }
    }
    for (const platform::headless::ErrorBox& box : os.ErrorBoxes()) {
      if (box.title != "miniview" || !IsProgramMessage(box.text, assetDir))
        Fail("not a message of the program:", box.text);
    }
    os.CloseWindow();
  }
  return 0;
}
