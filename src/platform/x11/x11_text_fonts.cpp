/*
 * Measures and draws UTF-8 text by cutting it into runs that each use one font. The constructor
 * settles the mode for the object's life: a non-null primary_ means Xft with fallbacks, otherwise
 * the core font if it loaded. Advance, Draw and Covers all go through Runs, which asks FontFor
 * about each character, so measuring and drawing agree on the fonts. Fallback fonts are opened on
 * first need and kept until the destructor.
 */
#include "platform/x11/x11_text_fonts.h"

#include <algorithm>

namespace platform::x11 {
namespace {

// At most 256 glyphs: at the box's text size they measure well inside 16 bits.
constexpr std::size_t kMaxRunBytes = 256;

}  // namespace

TextFonts::TextFonts(Display* display, int screen, const std::string& pattern) : display_(display) {
  primary_ = XftFontOpenName(display, screen, pattern.c_str());
  if (primary_ == nullptr) {
    core_ = XLoadQueryFont(display, "fixed");
    if (core_ != nullptr) {
      ascent_ = core_->ascent;
      descent_ = core_->descent;
    }
    // pattern_ and fallbacks_ stay null here; the other methods take the null primary_ as the sign
    // to use the core font.
    return;
  }
  ascent_ = primary_->ascent;
  descent_ = primary_->descent;
  // The fallbacks, best first, as fontconfig orders them for the same pattern.
  pattern_ = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (pattern_ == nullptr) return;
  // Fontconfig needs the configuration's rules and then the display's defaults filled in before it
  // sorts; FontFor uses the completed pattern again to prepare each fallback.
  FcConfigSubstitute(nullptr, pattern_, FcMatchPattern);
  XftDefaultSubstitute(display, screen, pattern_);
  FcResult result = FcResultNoMatch;
  fallbacks_ = FcFontSort(nullptr, pattern_, FcTrue, nullptr, &result);
  if (fallbacks_ != nullptr) {
    // Both vectors run parallel to fallbacks_->fonts, so one index serves all three.
    opened_.assign(static_cast<std::size_t>(fallbacks_->nfont), nullptr);
    tried_.assign(static_cast<std::size_t>(fallbacks_->nfont), false);
  }
}

// The display must still be open here, since closing the fonts goes through it.
TextFonts::~TextFonts() {
  for (XftFont* font : opened_) {
    if (font != nullptr) XftFontClose(display_, font);
  }
  if (fallbacks_ != nullptr) FcFontSetDestroy(fallbacks_);
  if (pattern_ != nullptr) FcPatternDestroy(pattern_);
  if (primary_ != nullptr) XftFontClose(display_, primary_);
  if (core_ != nullptr) XFreeFont(display_, core_);
}

// Needs a non-null primary_. Coverage is looked up in the sorted patterns' character sets, so a
// font file is opened only once a character calls for it.
XftFont* TextFonts::FontFor(FcChar32 character) {
  if (XftCharExists(display_, primary_, character)) return primary_;
  if (fallbacks_ != nullptr) {
    for (int i = 0; i < fallbacks_->nfont; ++i) {
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(fallbacks_->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
          !FcCharSetHasChar(charset, character))
        continue;
      const auto at = static_cast<std::size_t>(i);
      if (!tried_[at]) {
        // Set before the attempt, so that a font that fails to open is not tried again for every
        // later character; the search then moves on to the next fallback.
        tried_[at] = true;
        // The font as the pattern asked for it (size, hinting), this file's glyphs.
        if (FcPattern* prepared = FcFontRenderPrepare(nullptr, pattern_, fallbacks_->fonts[i])) {
          opened_[at] = XftFontOpenPattern(display_, prepared);  // takes the pattern when it opens
          if (opened_[at] == nullptr) FcPatternDestroy(prepared);
        }
      }
      if (opened_[at] != nullptr) return opened_[at];
    }
  }
  return primary_;  // no font has it: the primary font's missing-glyph box
}

std::vector<TextFonts::Run> TextFonts::Runs(const std::string& utf8) {
  std::vector<Run> runs;
  const auto* bytes = reinterpret_cast<const FcChar8*>(utf8.data());
  int left = static_cast<int>(utf8.size());
  while (left > 0) {
    FcChar32 character = 0;
    int length = FcUtf8ToUcs4(bytes, &character, left);
    if (length <= 0) {
      character = 0xFFFD;  // not UTF-8: one byte, shown as the replacement character
      length = 1;
    }
    XftFont* font = FontFor(character);
    const std::string piece(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    // Runs stay short: Xft gives widths in 16 bits, and each run is one
    // request to the server.
    if (runs.empty() || runs.back().font != font || runs.back().text.size() >= kMaxRunBytes) {
      // The limit is checked before appending, so a run can pass it by part of a character: 255
      // bytes plus a 4-byte character gives 259. No character is ever split between runs.
      runs.push_back({font, piece});
    } else {
      runs.back().text += piece;
    }
    bytes += length;
    left -= length;
  }
  return runs;
}

// Gives one output byte per decoded character: a two-byte é becomes a single '?', while each
// malformed byte becomes a '?' of its own.
std::string TextFonts::CoreText(const std::string& utf8) const {
  std::string text;
  const auto* bytes = reinterpret_cast<const FcChar8*>(utf8.data());
  int left = static_cast<int>(utf8.size());
  while (left > 0) {
    FcChar32 character = 0;
    int length = FcUtf8ToUcs4(bytes, &character, left);
    if (length <= 0) length = 1, character = '?';
    text += character >= 0x20 && character < 0x7F ? static_cast<char>(character) : '?';
    bytes += length;
    left -= length;
  }
  return text;
}

int TextFonts::Advance(const std::string& utf8) {
  if (primary_ == nullptr) {
    if (core_ == nullptr) return 0;
    const std::string text = CoreText(utf8);
    return XTextWidth(core_, text.data(), static_cast<int>(text.size()));
  }
  int width = 0;
  for (const Run& run : Runs(utf8)) {
    XGlyphInfo info{};
    XftTextExtentsUtf8(display_, run.font, reinterpret_cast<const FcChar8*>(run.text.data()),
                       static_cast<int>(run.text.size()), &info);
    // xOff is how far the pen moves, not the width of the ink, so trailing spaces count.
    width += info.xOff;
  }
  return width;
}

void TextFonts::Draw(XftDraw* draw, const XftColor* colour, Drawable drawable, GC gc, int x, int y,
                     const std::string& utf8) {
  if (primary_ == nullptr) {
    if (core_ == nullptr) return;
    const std::string text = CoreText(utf8);
    XSetFont(display_, gc, core_->fid);
    XDrawString(display_, drawable, gc, x, y, text.data(), static_cast<int>(text.size()));
    return;
  }
  if (draw == nullptr || colour == nullptr) return;
  for (const Run& run : Runs(utf8)) {
    const auto* text = reinterpret_cast<const FcChar8*>(run.text.data());
    const int length = static_cast<int>(run.text.size());
    XftDrawStringUtf8(draw, colour, run.font, x, y, text, length);
    XGlyphInfo info{};
    XftTextExtentsUtf8(display_, run.font, text, length, &info);
    // The same advance that Advance adds up, so the text ends at the starting x plus
    // Advance(utf8).
    x += info.xOff;
  }
}

bool TextFonts::Covers(const std::string& utf8) {
  if (primary_ == nullptr) return false;
  for (const Run& run : Runs(utf8)) {
    const auto* bytes = reinterpret_cast<const FcChar8*>(run.text.data());
    int left = static_cast<int>(run.text.size());
    while (left > 0) {
      FcChar32 character = 0;
      const int length = FcUtf8ToUcs4(bytes, &character, left);
      // The glyph must be checked again because FontFor returns the primary font even when no font
      // has the character. Malformed bytes also give false, as Runs keeps them unchanged in the
      // run's text.
      if (length <= 0 || !XftCharExists(display_, run.font, character)) return false;
      bytes += length;
      left -= length;
    }
  }
  return true;
}

}  // namespace platform::x11
