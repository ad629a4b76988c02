#pragma once
// The message box's text: a primary Xft font and, character by character, the
// first of fontconfig's fallbacks that has a glyph for it, so a message in
// any script the system has a font for can be read. With no Xft font at all
// the X server's own core font "fixed" draws the text, the characters it
// lacks as '?'; with no font whatever only the box itself is drawn.
#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::x11 {

class TextFonts {
 public:
  // pattern is a fontconfig name ("sans-serif:pixelsize=13").
  TextFonts(Display* display, int screen, const std::string& pattern);
  TextFonts(const TextFonts&) = delete;
  TextFonts& operator=(const TextFonts&) = delete;
  ~TextFonts();

  // False when no font could be had: nothing is drawn, every width is 0.
  bool Usable() const { return primary_ != nullptr || core_ != nullptr; }
  bool UsesXft() const { return primary_ != nullptr; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // Width of UTF-8 text, in pixels.
  int Advance(const std::string& utf8);
  // Draws UTF-8 text with its baseline at y. The Xft draw and colour serve the
  // Xft fonts; gc (its foreground set by the caller) serves the core font.
  void Draw(XftDraw* draw, const XftColor* colour, Drawable drawable, GC gc, int x, int y, const std::string& utf8);
  // True when some font has a glyph for every character of the text.
  bool Covers(const std::string& utf8);

 private:
  struct Run {
    XftFont* font;
    std::string text;
  };
  std::vector<Run> Runs(const std::string& utf8);
  XftFont* FontFor(FcChar32 character);
  std::string CoreText(const std::string& utf8) const;

  Display* display_;
  XftFont* primary_ = nullptr;
  XFontStruct* core_ = nullptr;
  FcPattern* pattern_ = nullptr;
  FcFontSet* fallbacks_ = nullptr;
  std::vector<XftFont*> opened_;  // by fallback index; null until needed
  std::vector<bool> tried_;
  int ascent_ = 0, descent_ = 0;
};

}  // namespace platform::x11
