#include "page_strip_builder.h"

#include <algorithm>
#include <cstring>

#include "viewport/page_strip.h"

namespace skin_tool {
namespace {

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }
std::string Pages(int count) { return std::to_string(count) + (count == 1 ? " page of " : " pages of "); }
std::string Make(int count) { return count == 1 ? " makes" : " make"; }

}  // namespace

ImportedPicture BuildPageStrip(std::span<const StripPage> pages, gfx::Size view, bool down, bool fit, gfx::Colour fill,
                               std::vector<Finding>& notes) {
  if (view.width <= 0 || view.height <= 0) throw PageStripError("the viewport has no size");
  const int count = static_cast<int>(pages.size());
  const long long along = viewport::PageStripLength(count, down ? view.height : view.width);
  const long long width = down ? view.width : along;
  const long long height = down ? along : view.height;
  // The program reads a strip across only when it is wider than high.
  if (!down && width <= height) {
    throw PageStripError(Pages(count) + Size(view.width, view.height) + " side by side" + Make(count) + " a strip " +
                         Size(static_cast<int>(width), static_cast<int>(height)) +
                         ", no wider than high, which the program reads as pages one under another: give "
                         "--pages-down");
  }
  if (down && width > height) {
    throw PageStripError(Pages(count) + Size(view.width, view.height) + " one under another" + Make(count) +
                         " a strip " + Size(static_cast<int>(width), static_cast<int>(height)) +
                         ", wider than high, which the program reads as pages side by side: leave out --pages-down");
  }
  RequireDecodableSize(width, height);
  for (const StripPage& page : pages) {
    const InputPicture& p = page.picture;
    if (p.width == view.width && p.height == view.height) continue;
    if (!fit) {
      throw PageStripError(page.input + " is " + Size(p.width, p.height) +
                           ", but every page must have the viewport's size, " + Size(view.width, view.height) +
                           ": export it at that size, or give --fit to pad or crop it with the fill colour");
    }
    const bool crops = p.width > view.width || p.height > view.height;
    const bool pads = p.width < view.width || p.height < view.height;
    notes.push_back({page.input, 0, Severity::Note,
                     Size(p.width, p.height) + " made the viewport's " + Size(view.width, view.height) + ", " +
                         (crops && pads ? "cropped and padded"
                          : crops       ? "cropped"
                                        : "padded") +
                         " about its centre" + (pads ? " with the fill colour" : "") + " (--fit)",
                     std::nullopt});
  }

  ImportedPicture strip;
  strip.role = PictureRole::Scene;
  InputPicture& out = strip.picture;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const std::uint8_t fillPixel[4] = {static_cast<std::uint8_t>(gfx::RedOf(fill)),
                                     static_cast<std::uint8_t>(gfx::GreenOf(fill)),
                                     static_cast<std::uint8_t>(gfx::BlueOf(fill)), 255};
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) std::memcpy(out.rgba.data() + i, fillPixel, 4);
  const viewport::PageStrip reading = viewport::PageStripOf(view.width, view.height, out.width, out.height);
  for (int k = 0; k < count; ++k) {
    const InputPicture& p = pages[static_cast<std::size_t>(k)].picture;
    const int pageLeft = down ? 0 : reading.Start(k);
    const int pageTop = down ? reading.Start(k) : 0;
    // Centred: a larger page loses as much on each side, a smaller one is
    // bordered alike.
    const int offsetX = (view.width - p.width) / 2;
    const int offsetY = (view.height - p.height) / 2;
    for (int y = 0; y < view.height; ++y) {
      const int sy = y - offsetY;
      if (sy < 0 || sy >= p.height) continue;
      const int x0 = std::max(0, offsetX);
      const int x1 = std::min(view.width, offsetX + p.width);
      if (x1 <= x0) continue;
      const std::uint8_t* from = p.rgba.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(p.width) +
                                                  static_cast<std::size_t>(x0 - offsetX)) *
                                                     4;
      std::uint8_t* to =
          out.rgba.data() + (static_cast<std::size_t>(pageTop + y) * static_cast<std::size_t>(out.width) +
                             static_cast<std::size_t>(pageLeft + x0)) *
                                4;
      std::memcpy(to, from, static_cast<std::size_t>(x1 - x0) * 4);
    }
  }
  return strip;
}

PagesTaken TakePages(std::span<const std::string> args) {
  PagesTaken taken;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--pages") {
      taken.rest.push_back(args[i]);
      continue;
    }
    if (!taken.pages) taken.pages.emplace();
    while (i + 1 < args.size() && !(args[i + 1].size() >= 2 && args[i + 1][0] == '-'))
      taken.pages->push_back(args[++i]);
  }
  return taken;
}

}  // namespace skin_tool
