#pragma once
// The page arithmetic of page mode, in one place: the scene is a strip of
// view-sized pages with a one-pixel gap after each, across when the scene is
// wider than high and down otherwise (a square scene included). The tick
// turns pages with it, check warns from it and the skin tool builds strips by
// it.
namespace viewport {

struct PageStrip {
  bool across = false;  // side by side; else one under another
  int viewExtent = 0;   // the viewport's width (across) or height (down)
  int sceneExtent = 0;  // the scene's width (across) or height (down)

  // Pages F4 can reach: sceneExtent div (viewExtent + 1).
  int Count() const;
  // Where page index starts along the strip: index * (viewExtent + 1),
  // wrapping as 32-bit arithmetic does.
  int Start(int index) const;
  // Pixels along the strip past its last whole page and gap.
  int Leftover() const;
};

// The strip a scene of this size is read as, for a viewport of this size.
PageStrip PageStripOf(int viewWidth, int viewHeight, int sceneWidth, int sceneHeight);

// The length along the strip that holds `pages` pages of viewExtent pixels,
// every gap included: pages * (viewExtent + 1).
long long PageStripLength(int pages, int viewExtent);

}  // namespace viewport
