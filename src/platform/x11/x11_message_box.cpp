/*
 * Builds a centred error dialog and turns its X events into a single answered flag. The
 * constructor loads fonts and colours, wraps an excerpt of the message and derives the box's size
 * from it before the window is created. Show centres the box again with its frame included and
 * maps it. From then on HandleEvent repaints on exposure and sets the flag on a key, a click or a
 * close request, and nothing clears it again. The full message bypasses the layout and goes into a
 * window property.
 */
#include "platform/x11/x11_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/message_excerpt.h"
#include "platform/x11/x11_text_fonts.h"
#include "platform/x11/x11_utf8_text.h"
#include "platform/x11/x11_window_identity.h"

namespace platform::x11 {
namespace {

constexpr int kMargin = 14;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
// Limits a line of text, not the box: a full line makes the box 14 + 32 + 12 + 420 + 14 = 492
// pixels wide.
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 16;
constexpr int kMinWidth = 220;

}  // namespace

// What drawing needs from the server. It is all freed through display, so the connection must
// outlive it; draw and gc are tested before release because the constructor creates them last.
struct MessageBoxWindow::Resources {
  Display* display = nullptr;
  Visual* visual = nullptr;
  Colormap colormap = 0;
  std::unique_ptr<TextFonts> fonts;
  XftDraw* draw = nullptr;
  GC gc = nullptr;
  XftColor text{}, face{}, shadow{}, light{}, red{}, white{};
  // Only the colours the server gave us are handed back.
  std::vector<XftColor*> allocated;

  ~Resources() {
    if (draw) XftDrawDestroy(draw);
    for (XftColor* c : allocated) XftColorFree(display, visual, colormap, c);
    fonts.reset();
    if (gc) XFreeGC(display, gc);
  }

  int Advance(const std::string& s) const { return fonts->Advance(s); }
};

// The atoms are kept by reference and must outlive the box. Fonts come before Layout, which
// measures with them, and the window comes after it, since its size is Layout's result.
MessageBoxWindow::MessageBoxWindow(Display* display, const Atoms& atoms, Window owner, bool takeFocus,
                                   const std::string& title, const std::string& text)
    : display_(display), atoms_(atoms), takeFocus_(takeFocus), res_(std::make_unique<Resources>()) {
  const int screen = DefaultScreen(display);
  res_->display = display;
  res_->visual = DefaultVisual(display, screen);
  res_->colormap = DefaultColormap(display, screen);
  res_->fonts = std::make_unique<TextFonts>(display, screen, "sans-serif:pixelsize=13");
  if (!res_->fonts->UsesXft()) {
    // The server's plain font shows ASCII only (or nothing at all): the whole
    // message still reaches whoever started the program.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
  const auto alloc = [&](XftColor* c, unsigned short r, unsigned short g, unsigned short b) {
    XRenderColor rc{r, g, b, 0xFFFF};
    if (XftColorAllocValue(display, res_->visual, res_->colormap, &rc, c)) {
      res_->allocated.push_back(c);
      return;
    }
    // A full colour map: the nearer of black and white.
    c->color = rc;
    // The average of the channels is compared with half of full scale: the shadow grey averages
    // just above 0x8000 and turns white, while the red averages 20558 against 32768 and turns
    // black.
    c->pixel = r / 3 + g / 3 + b / 3 >= 0x8000 ? WhitePixel(display, screen) : BlackPixel(display, screen);
  };
  alloc(&res_->text, 0, 0, 0);
  alloc(&res_->face, 0xF0F0, 0xF0F0, 0xF0F0);
  alloc(&res_->shadow, 0x8080, 0x8080, 0x8080);
  alloc(&res_->light, 0xFFFF, 0xFFFF, 0xFFFF);
  alloc(&res_->red, 0xD0D0, 0x1010, 0x1010);
  alloc(&res_->white, 0xFFFF, 0xFFFF, 0xFFFF);

  // A message of any length (a layout line of megabytes) shows its beginning
  // and its end; the box stays small and is drawn in small requests.
  Layout(SanitizeUtf8(base::MessageExcerpt(text)));

  const int screenW = DisplayWidth(display, screen);
  const int screenH = DisplayHeight(display, screen);
  // A box larger than the screen starts at the corner instead of off-screen. The frame is not
  // known yet, so Show works out the place again.
  const int x = std::max(0, (screenW - width_) / 2);
  const int y = std::max(0, (screenH - height_) / 2);

  XSetWindowAttributes attrs{};
  attrs.background_pixel = res_->face.pixel;
  // PropertyChangeMask lets the platform see the window manager's answer about the frame, and
  // StructureNotifyMask brings the MapNotify on which the focus is taken.
  attrs.event_mask =
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | PropertyChangeMask | StructureNotifyMask;
  window_ = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWEventMask, &attrs);

  SetWindowName(display, window_, SanitizeUtf8(title));
  SetWindowType(display, window_, atoms, atoms.netWmWindowTypeDialog);
  SetWindowOwner(display, window_, atoms);
  // Only moving and closing make sense for the box (no minimise or maximise).
  const long motif[5] = {1L << 0, (1L << 2) | (1L << 5), 0, 0, 0};
  // Xlib takes 32-bit property data as an array of long, even where long has 64 bits.
  XChangeProperty(display, window_, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  StoreExactMessage(text);
  // With this protocol registered, closing the box arrives as a ClientMessage; otherwise the
  // window manager may cut the program's whole connection.
  Atom protocols[] = {atoms.wmDeleteWindow};
  XSetWMProtocols(display, window_, protocols, 1);
  if (owner != 0) {
    XSetTransientForHint(display, window_, owner);
    Atom modal = atoms.netWmStateModal;
    // The state may be written directly only because the window is not mapped yet; the window
    // manager reads it when the box is mapped.
    XChangeProperty(display, window_, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&modal), 1);
  }

  // A fixed size, placed by the program rather than by the window manager.
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  // Equal minimum and maximum sizes are what tell the window manager that the box cannot be
  // resized.
  hints.width = hints.min_width = hints.max_width = width_;
  hints.height = hints.min_height = hints.max_height = height_;
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display, window_, &hints);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display, window_, &wmHints);

  res_->gc = XCreateGC(display, window_, 0, nullptr);
  res_->draw = XftDrawCreate(display, window_, res_->visual, res_->colormap);
}

void MessageBoxWindow::StoreExactMessage(const std::string& text) {
  // Written in pieces well below the largest request the server takes, so a
  // message of any length goes through.
  const long maxRequestWords = std::max(XExtendedMaxRequestSize(display_), XMaxRequestSize(display_));
  // The limits count four-byte units, so this is half the limit in bytes: 65535 units give pieces
  // of 131070. Without big requests the extended limit is 0 and the ordinary one is used.
  const std::size_t piece = static_cast<std::size_t>(std::max(1024L, maxRequestWords * 4 / 2));
  std::size_t at = 0;
  // The body runs once even for an empty message, so the property always gets written.
  do {
    const std::size_t length = std::min(piece, text.size() - at);
    XChangeProperty(display_, window_, atoms_.miniviewMessage, atoms_.utf8String, 8,
                    at == 0 ? PropModeReplace : PropModeAppend,
                    reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(length));
    at += length;
  } while (at < text.size());
}

void MessageBoxWindow::Show(const FrameExtents& frame) {
  if (window_ == 0) return;
  const int screen = DefaultScreen(display_);
  // The frame counts towards the centring: a 400-pixel box with 4-pixel side borders on a
  // 1920-pixel screen goes to (1920 - 408) / 2 = 756.
  const int outerW = width_ + frame.left + frame.right;
  const int outerH = height_ + frame.top + frame.bottom;
  const int x = std::max(0, (DisplayWidth(display_, screen) - outerW) / 2);
  const int y = std::max(0, (DisplayHeight(display_, screen) - outerH) / 2);
  XSizeHints hints{};
  long supplied = 0;
  // Setting the hints replaces all of them, so the stored ones are read first to keep the fixed
  // size and the gravity.
  XGetWMNormalHints(display_, window_, &hints, &supplied);
  hints.x = x;
  hints.y = y;
  XSetWMNormalHints(display_, window_, &hints);
  // With north-west gravity the frame's corner goes where the window is put.
  XMoveWindow(display_, window_, x, y);
  XMapRaised(display_, window_);
  XFlush(display_);
}

MessageBoxWindow::~MessageBoxWindow() {
  res_.reset();  // the drawing resources go before their window
  if (window_ != 0) {
    XDestroyWindow(display_, window_);
    XFlush(display_);
  }
}

// Appends to lines_ without clearing it, so it is meant to run once per box. Draw and InButton
// rely on the positions set here.
void MessageBoxWindow::Layout(const std::string& text) {
  const auto measure = [&](const std::string& s) { return res_->Advance(s); };
  // Greedy wrapping by words; a word wider than a line is cut between characters.
  std::size_t start = 0;
  // The comparison includes the end of the text, so an empty message still gives one empty line,
  // and "a\n" gives two.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view paragraph(text.data() + start, end - start);
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', pos);
      if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
      std::string word(paragraph.substr(pos, wordEnd - pos));
      // Repeated spaces yield empty words, which preserve the gap inside a line but vanish at the
      // start of one.
      std::string candidate = line.empty() ? word : line + " " + word;
      if (measure(candidate) <= kMaxTextWidth) {
        line = std::move(candidate);
      } else {
        if (!line.empty()) lines_.push_back(line);
        line.clear();
        // The word starts a new line and is added one UTF-8 sequence at a time, so a word that
        // fits stays whole and a multi-byte character is not split.
        std::size_t i = 0;
        while (i < word.size()) {
          const std::size_t n = Utf8SequenceLength(word, i);
          const std::string next = line + word.substr(i, n);
          // A single character wider than the limit is accepted on an empty line; without that
          // test an empty line would be stored before it.
          if (!line.empty() && measure(next) > kMaxTextWidth) {
            lines_.push_back(line);
            line = word.substr(i, n);
          } else {
            line = next;
          }
          i += n;
        }
      }
      pos = wordEnd + 1;
    }
    lines_.push_back(line);
    start = end + 1;
  }

  int textWidth = 0;
  for (const auto& l : lines_) textWidth = std::max(textWidth, measure(l));
  lineHeight_ = res_->fonts->Ascent() + res_->fonts->Descent() + 2;
  const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
  const int contentHeight = std::max(kIconSize, textHeight);
  textLeft_ = kMargin + kIconSize + kIconGap;
  textTop_ = kMargin + (contentHeight - textHeight) / 2;
  width_ = std::max({kMinWidth, textLeft_ + textWidth + kMargin, kButtonWidth + 2 * kMargin});
  buttonLeft_ = (width_ - kButtonWidth) / 2;
  buttonTop_ = kMargin + contentHeight + kButtonGap;
  height_ = buttonTop_ + kButtonHeight + kMargin;
}

// The right and bottom edges are exclusive, so the last column that counts is buttonLeft_ + 79.
bool MessageBoxWindow::InButton(int x, int y) const {
  return x >= buttonLeft_ && x < buttonLeft_ + kButtonWidth && y >= buttonTop_ && y < buttonTop_ + kButtonHeight;
}

void MessageBoxWindow::Draw() {
  if (!res_) return;
  Resources& r = *res_;
  XClearWindow(display_, window_);

  // The error icon: a red disc with a white cross.
  const int ix = kMargin;
  // Repeats Layout's content height to centre the icon beside tall text; the two formulas must
  // stay in step.
  const int iy = kMargin + (std::max(kIconSize, static_cast<int>(lines_.size()) * lineHeight_) - kIconSize) / 2;
  XSetForeground(display_, r.gc, r.red.pixel);
  XFillArc(display_, window_, r.gc, ix, iy, kIconSize, kIconSize, 0, 360 * 64);
  XSetForeground(display_, r.gc, r.white.pixel);
  XSetLineAttributes(display_, r.gc, 3, LineSolid, CapRound, JoinRound);
  XDrawLine(display_, window_, r.gc, ix + 10, iy + 10, ix + 22, iy + 22);
  XDrawLine(display_, window_, r.gc, ix + 22, iy + 10, ix + 10, iy + 22);
  // The graphics context keeps its settings between calls, so the thin line is restored for the
  // button's edges.
  XSetLineAttributes(display_, r.gc, 1, LineSolid, CapButt, JoinMiter);

  int baseline = textTop_ + r.fonts->Ascent();
  XSetForeground(display_, r.gc, r.text.pixel);
  for (const auto& line : lines_) {
    r.fonts->Draw(r.draw, &r.text, window_, r.gc, textLeft_, baseline, line);
    baseline += lineHeight_;
  }

  // The OK button, drawn sunken while pressed.
  const int bx = buttonLeft_, by = buttonTop_;
  // Line ends are inclusive, so an 80-pixel button runs from bx to bx + 79.
  const int bw = kButtonWidth - 1, bh = kButtonHeight - 1;
  XSetForeground(display_, r.gc, pressed_ ? r.shadow.pixel : r.light.pixel);
  XDrawLine(display_, window_, r.gc, bx, by, bx + bw, by);
  XDrawLine(display_, window_, r.gc, bx, by, bx, by + bh);
  XSetForeground(display_, r.gc, pressed_ ? r.light.pixel : r.shadow.pixel);
  XDrawLine(display_, window_, r.gc, bx + bw, by, bx + bw, by + bh);
  XDrawLine(display_, window_, r.gc, bx, by + bh, bx + bw, by + bh);
  XSetForeground(display_, r.gc, r.text.pixel);
  XDrawRectangle(display_, window_, r.gc, bx - 1, by - 1, static_cast<unsigned>(bw + 2), static_cast<unsigned>(bh + 2));
  const std::string ok = "OK";
  const int okWidth = r.Advance(ok);
  const int shift = pressed_ ? 1 : 0;
  // Centres the text by its ascent and descent: 12 and 4 put the baseline 17 pixels down, leaving
  // 5 pixels free above and below.
  r.fonts->Draw(r.draw, &r.text, window_, r.gc, bx + (kButtonWidth - okWidth) / 2 + shift,
                by + (kButtonHeight + r.fonts->Ascent() - r.fonts->Descent()) / 2 + shift, ok);
}

void MessageBoxWindow::HandleEvent(XEvent& event) {
  switch (event.type) {
    case Expose:
      // The count tells how many exposures are still to follow; Draw repaints the whole box, so
      // only the last one needs it.
      if (event.xexpose.count == 0) Draw();
      break;
    case MapNotify:
      // The server refuses the focus to a window that is not viewable, so this waits for the
      // mapping.
      if (takeFocus_) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
      break;
    case KeyPress: {
      const KeySym sym = XLookupKeysym(&event.xkey, 0);
      if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_space || sym == XK_Escape) answered_ = true;
      break;
    }
    case ButtonPress:
      if (event.xbutton.button == Button1 && InButton(event.xbutton.x, event.xbutton.y)) {
        pressed_ = true;
        Draw();
      }
      break;
    case ButtonRelease:
      // The press grabs the pointer, so the release arrives here even from outside the window;
      // letting go off the button cancels the click.
      if (event.xbutton.button == Button1 && pressed_) {
        pressed_ = false;
        if (InButton(event.xbutton.x, event.xbutton.y)) answered_ = true;
        Draw();
      }
      break;
    case ClientMessage:
      if (event.xclient.message_type == atoms_.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow)
        answered_ = true;
      break;
    default: break;
  }
}

}  // namespace platform::x11
