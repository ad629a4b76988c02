// frame_differential [--seed N] [--sets N] [--first N] [--indexed-screens] [--verbose]
//
// Runs random asset sets (random_set.h) through the program on the headless
// backend and through a model that composes every frame (tick_model.h), and
// compares every frame: after each tick the window seen shows exactly the
// model's frame; a hidden window keeps showing what it showed when it was
// hidden; a window seen again shows the model's frame at once, before the
// next tick. Set number i of a run is made from seed + i, so one set can be
// run again alone with --first i --sets 1. Prints each set that differs
// (its description and the first difference) and a summary; exits 1 when any
// differs. --indexed-screens makes every set one of an 8-bit screen picture
// whose viewport lies on the skin.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/headless_session.h"
#include "app/set_files.h"
#include "app/startup_files.h"
#include "app/tform1.h"
#include "random_set.h"
#include "tick_model.h"

namespace {

struct Difference {
  int pixels = 0;
  int x = 0;
  int y = 0;
  gfx::Colour got = 0;
  gfx::Colour want = 0;
};

Difference Compare(const gfx::Bitmap& got, const gfx::Bitmap& want) {
  Difference d;
  if (got.Width() != want.Width() || got.Height() != want.Height()) {
    d.pixels = -1;
    return d;
  }
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) {
      if (got.PixelAt(x, y) == want.PixelAt(x, y)) continue;
      if (d.pixels++ == 0) d = {1, x, y, got.PixelAt(x, y), want.PixelAt(x, y)};
    }
  }
  return d;
}

std::shared_ptr<const app::ServedFiles> Serve(const std::string& dir, const differential::RandomSet& set) {
  auto files = std::make_shared<app::ServedFiles>();
  for (int i = 0; i < app::kAssetFileCount; ++i) {
    (*files)[app::SetFilePath(dir, app::AssetFileName(static_cast<app::AssetFile>(i)))].bytes =
        platform::ShareBytes(set.files[i]);
  }
  return files;
}

enum class Outcome { Same, Differs, Stopped };

// One set; on a difference, says where and returns Differs.
Outcome RunSet(std::uint64_t seed, differential::SetKind kind, bool verbose) {
  const differential::RandomSet set = differential::MakeRandomSet(seed, kind);
  // The files are served from memory; the folder is never read.
  const std::string dir = "/frame-differential/";
  app::HeadlessSession session(dir, "miniview", Serve(dir, set));
  if (!session.TimerRunning()) {  // start-up stopped: no frames to compare
    if (verbose) {
      for (const app::HeadlessBox& box : session.Boxes())
        std::printf("set %llu stopped: %s\n  %s\n", static_cast<unsigned long long>(seed), box.text.c_str(),
                    set.Describe().c_str());
    }
    return Outcome::Stopped;
  }
  differential::TickModel model(session.Form(), session.Frame());
  gfx::Bitmap lastSeen = session.Frame();
  bool seen = true;

  const auto report = [&](int tick, const char* what, const Difference& d) {
    std::printf("set %llu differs at tick %d (%s): ", static_cast<unsigned long long>(seed), tick, what);
    if (d.pixels < 0) {
      std::printf("the window's size differs\n");
    } else {
      std::printf("%d pixels, first at (%d, %d): %06X, expected %06X\n", d.pixels, d.x, d.y,
                  static_cast<unsigned>(d.got), static_cast<unsigned>(d.want));
    }
    std::printf("  %s\n", set.Describe().c_str());
  };

  for (int tick = 1; tick <= set.ticks; ++tick) {
    const bool hiddenNow = set.HiddenAt(tick);
    if (hiddenNow && seen) {
      session.SetSeen(false);
      seen = false;
    } else if (!hiddenNow && !seen) {
      session.SetSeen(true);
      seen = true;
      const Difference d = Compare(session.Frame(), model.Shown());
      if (d.pixels != 0) {
        report(tick, "seen again, before the tick", d);
        return Outcome::Differs;
      }
    }
    session.Tick(set.KeysAt(tick), set.MouseAt(tick));
    model.Tick(set.KeysAt(tick));
    const Difference d = Compare(session.Frame(), seen ? model.Shown() : lastSeen);
    if (d.pixels != 0) {
      report(tick, seen ? "seen" : "hidden: the window showed something", d);
      return Outcome::Differs;
    }
    if (seen) lastSeen = session.Frame();
  }
  if (verbose)
    std::printf("set %llu: %d ticks alike\n  %s\n", static_cast<unsigned long long>(seed), set.ticks,
                set.Describe().c_str());
  return Outcome::Same;
}

bool NumberArgument(int& i, int argc, char** argv, unsigned long long& value) {
  if (i + 1 >= argc) return false;
  char* end = nullptr;
  value = std::strtoull(argv[++i], &end, 10);
  return end != nullptr && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long seed = 1;
  unsigned long long sets = 200;
  unsigned long long first = 0;
  bool verbose = false;
  differential::SetKind kind = differential::SetKind::Any;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    bool ok = true;
    if (arg == "--seed") {
      ok = NumberArgument(i, argc, argv, seed);
    } else if (arg == "--sets") {
      ok = NumberArgument(i, argc, argv, sets);
    } else if (arg == "--first") {
      ok = NumberArgument(i, argc, argv, first);
    } else if (arg == "--indexed-screens") {
      kind = differential::SetKind::IndexedScreenInside;
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr,
                   "usage: frame_differential [--seed N] [--sets N] [--first N] [--indexed-screens] [--verbose]\n");
      return 2;
    }
  }
  unsigned long long same = 0, differ = 0, stopped = 0, ticks = 0;
  for (unsigned long long i = first; i < first + sets; ++i) {
    switch (RunSet(seed + i, kind, verbose)) {
      case Outcome::Same: ++same; break;
      case Outcome::Differs: ++differ; break;
      case Outcome::Stopped: ++stopped; break;
    }
    ticks += static_cast<unsigned long long>(differential::MakeRandomSet(seed + i, kind).ticks);
  }
  std::printf("%llu sets (seed %llu, from %llu): %llu alike, %llu differ, %llu stopped at start-up; %llu ticks\n", sets,
              seed, first, same, differ, stopped, ticks);
  return differ == 0 ? 0 : 1;
}
