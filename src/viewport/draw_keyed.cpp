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

void DrawKeyed(gfx::Bitmap& Canvas, std::int16_t X, std::int16_t Y, const gfx::Bitmap& Bitmap,
               std::int16_t SrcLeft, std::int16_t SrcTop, std::int16_t Width,
               std::int16_t Height) {
  const int x = X;
  const int y = Y;
  const int width = Width;
  const int height = Height;
  if (width <= 0 || height <= 0) return;

  const gfx::Rect whole{0, 0, width, height};
  const gfx::Rect source{SrcLeft, SrcTop, width, height};

  // Key-colour pixels become black here, so OR-ing leaves the target as it is.
  gfx::Bitmap blackKeyed(width, height, gfx::PixelFormat::Display);
  blackKeyed.SetBrushColour(gfx::kBlack);
  blackKeyed.BrushCopy(whole, Bitmap, source, gfx::kKeyColour);

  // Key-colour pixels become white here, so AND-ing leaves the target as it is.
  // Filled white first: where the source rectangle reaches past the picture
  // there is no pixel to copy, and such parts are then left out like magenta.
  gfx::Bitmap whiteKeyed(width, height, gfx::PixelFormat::Display);
  whiteKeyed.SetBrushColour(gfx::kWhite);
  whiteKeyed.FillRect(whole);
  whiteKeyed.BrushCopy(whole, Bitmap, source, gfx::kKeyColour);

  const CopyModeRestorer restorer(Canvas);
  Canvas.SetCopyMode(gfx::CopyMode::SrcAnd);
  Canvas.Draw(x, y, whiteKeyed);
  Canvas.SetCopyMode(gfx::CopyMode::SrcPaint);
  Canvas.Draw(x, y, blackKeyed);
}

}  // namespace viewport
