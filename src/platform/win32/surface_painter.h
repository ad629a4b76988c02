#pragma once
// The form's surface as a DIB section, and showing it in the client area.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/bitmap.h"
#include "platform/win32/win32_api.h"

namespace platform::win32 {

// A display-format surface (B, G, R, 0 per pixel, top-down rows) in a DIB
// section selected into a memory device context of its own: the program
// draws into its bits, and a paint blits from it without converting anything.
class DibSurface {
 public:
  // None when GDI has no memory for it.
  static std::shared_ptr<DibSurface> Create(int width, int height);
  DibSurface() = default;  // empty; Create makes one that holds a section
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // The picture the form draws on; it keeps the section alive.
  static gfx::Bitmap PictureOf(std::shared_ptr<DibSurface> surface);
  // True when `picture` is this section's pixels.
  bool Holds(const gfx::Bitmap& picture) const;
  HDC Dc() const { return dc_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::uint8_t* bits_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ replaced_ = nullptr;  // the memory DC's own bitmap, put back before it goes
};

// Shows the area (client coordinates) of the surface at the client's top-left
// corner: blitted from `section` when the surface is its pixels, else handed
// to GDI as it is. Client area the surface does not cover gets the face
// colour, so no stale pixels show there.
void PaintSurface(HDC dc, const gfx::Bitmap& surface, const DibSurface* section, const RECT& area,
                  const RECT& clientRect);

}  // namespace platform::win32
