#include "viewport/draw_keyed.h"

#include "gfx/rect.h"

namespace viewport {
namespace {

// Puts the canvas's copy mode back however the drawing ends.
class CopyModeRestorer {
 public:
  explicit CopyModeRestorer(gfx::Bitmap& canvas) : canvas_(canvas), mode_(canvas.GetCopyMode()) {}
  ~CopyModeRestorer() { canvas_.SetCopyMode(mode_); }
  CopyModeRestorer(const CopyModeRestorer&) = delete;
  CopyModeRestorer& operator=(const CopyModeRestorer&) = delete;

 private:
  gfx::Bitmap& canvas_;
  gfx::CopyMode mode_;
};

}  // namespace

void DrawKeyed(gfx::Bitmap& target, std::int16_t x, std::int16_t y, const gfx::Bitmap& picture,
               std::int16_t srcLeft, std::int16_t srcTop, std::int16_t width,
               std::int16_t height) {
  if (width <= 0 || height <= 0) return;

  const gfx::Rect whole{0, 0, width, height};
  const gfx::Rect source{srcLeft, srcTop, width, height};

  // Key-colour pixels become black here, so OR-ing leaves the target as it is.
  gfx::Bitmap blackKeyed(width, height, gfx::PixelFormat::Display);
  blackKeyed.SetBrushColour(gfx::kBlack);
  blackKeyed.BrushCopy(whole, picture, source, gfx::kKeyColour);

  // Key-colour pixels become white here, so AND-ing leaves the target as it is.
  // Filled white first: where the source rectangle reaches past the picture
  // there is no pixel to copy, and such parts are then left out like magenta.
  gfx::Bitmap whiteKeyed(width, height, gfx::PixelFormat::Display);
  whiteKeyed.SetBrushColour(gfx::kWhite);
  whiteKeyed.FillRect(whole);
  whiteKeyed.BrushCopy(whole, picture, source, gfx::kKeyColour);

  const CopyModeRestorer restorer(target);
  target.SetCopyMode(gfx::CopyMode::SrcAnd);
  target.Draw(x, y, whiteKeyed);
  target.SetCopyMode(gfx::CopyMode::SrcPaint);
  target.Draw(x, y, blackKeyed);
}

}  // namespace viewport
