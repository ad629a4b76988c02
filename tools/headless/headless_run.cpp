// headless_run ASSET_DIR TICKS OUT_DIR [--keys TIMELINE] [--mouse TIMELINE] [--exe NAME]
//
// Runs the program on ASSET_DIR with the headless backend for TICKS timer ticks and
// writes into OUT_DIR (which must exist):
//   frame_NNNN.ppm  the window's whole surface (P6) after start-up (0000) and
//                   after each tick
//   window.txt      "left top width height", one line per frame
//   region.txt      the window region, one "left top width height" per line;
//                   the single line "none" when the window was never shaped
//   boxes.txt       "title<TAB>text" per message box shown
// The key and mouse timeline syntax is described in src/app/headless_runner.h.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "base/failure.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: headless_run ASSET_DIR TICKS OUT_DIR [--keys TIMELINE] [--mouse TIMELINE] "
               "[--exe NAME]\n");
  return 2;
}

void WritePpm(const std::string& path, const gfx::Bitmap& frame) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw base::Failure("Cannot create file " + path);
  out << "P6\n" << frame.Width() << " " << frame.Height() << "\n255\n";
  std::vector<char> row(static_cast<std::size_t>(frame.Width()) * 3);
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const gfx::Colour c = frame.PixelAt(x, y);
      row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<char>(gfx::RedOf(c));
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(gfx::GreenOf(c));
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(gfx::BlueOf(c));
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  if (!out) throw base::Failure("Cannot write file " + path);
}

std::ofstream OpenText(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw base::Failure("Cannot create file " + path);
  return out;
}

std::string RectLine(const gfx::Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) + " " +
         std::to_string(r.height) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string assetDir = argv[1];
  const int ticks = std::atoi(argv[2]);
  std::string outDir = argv[3];
  if (ticks < 0) return Usage();
  if (!outDir.empty() && outDir.back() != '/' && outDir.back() != '\\') outDir += '/';

  try {
    app::Timeline timeline;
    std::string exeName = "miniview";
    for (int i = 4; i < argc; ++i) {
      const std::string option = argv[i];
      if (i + 1 >= argc) return Usage();
      const std::string value = argv[++i];
      if (option == "--keys") {
        timeline.keys = app::ParseKeyTimeline(value);
      } else if (option == "--mouse") {
        timeline.mouse = app::ParseMouseTimeline(value);
      } else if (option == "--exe") {
        exeName = value;
      } else {
        return Usage();
      }
    }

    // Frames go to disk as they come, so a long run holds one at a time.
    const app::HeadlessResult result =
        app::RunHeadless(assetDir, ticks, timeline, exeName, [&](int index, const gfx::Bitmap& frame) {
          char name[32];
          std::snprintf(name, sizeof name, "frame_%04d.ppm", index);
          WritePpm(outDir + name, frame);
        });
    std::ofstream window = OpenText(outDir + "window.txt");
    for (const gfx::Rect& r : result.windows) window << RectLine(r);
    std::ofstream region = OpenText(outDir + "region.txt");
    if (!result.region) {
      region << "none\n";
    } else {
      for (const gfx::Rect& r : *result.region) region << RectLine(r);
    }
    std::ofstream boxes = OpenText(outDir + "boxes.txt");
    for (const app::HeadlessBox& box : result.boxes) boxes << box.title << "\t" << box.text << "\n";
  } catch (const base::Failure& failure) {
    std::fprintf(stderr, "headless_run: %s\n", failure.what());
    return 1;
  }
  return 0;
}
