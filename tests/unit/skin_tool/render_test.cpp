// render: the PNG and the animated WebP decoded again hold the headless
// runner's frames pixel for pixel, transparent exactly where the window is
// cut away; a set that fails writes nothing.
#include <gtest/gtest.h>
#include <png.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animated_webp.h"
#include "app/headless_runner.h"
#include "core_support.h"
#include "image_files.h"
#include "skin_check.h"
#include "skin_render.h"

namespace {

using coretest::TempDir;

// Four bytes a pixel in the order R, G, B, A, rows from the top with no padding between them. For
// an animation the timestamp is when the frame stops showing, not when it starts; for a PNG it
// stays 0.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  int timestampMs = 0;
};

// libpng's simplified reader works in two steps: the first reads the header and gives the size,
// the second converts the pixels. The format has to be set between them, because PNG_IMAGE_SIZE
// and the conversion both go by it.
Decoded ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << path;
  image.format = PNG_FORMAT_RGBA;
  Decoded decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}, 0};
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which the pixel index in SameAsWindow counts
  // on.
  EXPECT_NE(png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr), 0);
  return decoded;
}

// The defaults differ from the 0 the tests expect in both fields, so an animation that could not
// be opened does not pass for a right one.
struct Animation {
  std::vector<Decoded> frames;
  int loopCount = -1;
  std::uint32_t background = 0xDEADBEEF;  // as the file stores it
};

// Uses libwebp's animation decoder, which puts every stored rectangle onto the canvas. Each
// returned frame is therefore the whole window, even where the file holds only a small part of it.
Animation ReadWebp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // WebPData only points at the bytes, so the vector must outlive the decoder.
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  Animation animation;
  if (decoder == nullptr) {
    ADD_FAILURE() << "not an animated WebP: " << path;
    return animation;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  animation.loopCount = static_cast<int>(info.loop_count);
  animation.background = info.bgcolor;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
    Decoded frame{static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height), {}, timestamp};
    // The pixels belong to the decoder and are overwritten by the next frame, hence the copy.
    frame.rgba.assign(pixels, pixels + static_cast<std::size_t>(frame.width) * frame.height * 4);
    animation.frames.push_back(std::move(frame));
  }
  WebPAnimDecoderDelete(decoder);
  return animation;
}

// The decoded picture against the runner's frame: opaque with its colours
// inside the window region, fully transparent outside it.
::testing::AssertionResult SameAsWindow(const Decoded& decoded, const gfx::Bitmap& frame,
                                        const std::vector<std::uint8_t>& alpha) {
  // Sizes come first because one index, counted with the frame's width, is used for the frame, the
  // alpha and the decoded bytes alike.
  if (decoded.width != frame.Width() || decoded.height != frame.Height()) {
    return ::testing::AssertionFailure() << "size " << decoded.width << "x" << decoded.height << ", window "
                                         << frame.Width() << "x" << frame.Height();
  }
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * frame.Width() + x;
      const std::uint8_t* p = &decoded.rgba[i * 4];
      if (p[3] != alpha[i]) {
        return ::testing::AssertionFailure() << "alpha " << int(p[3]) << " at " << x << "," << y;
      }
      // Under alpha 0 the colour cannot be seen, so a file may hold any value there.
      if (alpha[i] == 0) continue;
      const gfx::Colour want = frame.PixelAt(x, y);
      if (gfx::MakeColour(p[0], p[1], p[2]) != want) {
        return ::testing::AssertionFailure() << "colour at " << x << "," << y;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A skin with a magenta corner and a magenta hole, a looping scene, keys.
coretest::AssetSet SetWithHoles() {
  coretest::AssetSet set = coretest::SmallSet();
  // The hole covers columns 40 to 49 and rows 30 to 33; the PNG test probes it at (45, 31).
  for (int y = 30; y < 34; ++y) {
    for (int x = 40; x < 50; ++x) set.skin.SetPixel(x, y, gfx::kKeyColour);
  }
  return set;
}

// The expected picture comes from a separate headless run with the same keys and number of ticks,
// so the test compares the file with the runner and not with stored pictures.
TEST(Render, PngIsTheLastOfNFramesWithTheOutlineAsAlpha) {
  TempDir dir;
  coretest::WriteAssets(dir, SetWithHoles());
  const std::string out = dir.Path() + "shot.png";
  const std::vector<app::KeyHold> keys = skin_tool::ParseFrameKeys("0-3:Right");
  skin_tool::RenderSkin(dir.Path(), out, skin_tool::RenderKind::Png, 5, keys);

  app::Timeline timeline;
  timeline.keys = keys;
  const app::HeadlessResult run = app::RunHeadless(dir.Path(), 5, timeline);
  ASSERT_TRUE(run.region.has_value());
  // Frame 0 is the window before any tick, so after 5 ticks the last frame is frames[5] and
  // frames[4] is the one before it.
  const gfx::Bitmap& last = run.frames.back();
  const std::vector<std::uint8_t> alpha = skin_tool::AlphaFromRegion(last.Width(), last.Height(), &*run.region);
  // The window is 64 pixels wide, so place (x, y) is at y * 64 + x.
  EXPECT_EQ(alpha[0], 0);             // the magenta corner
  EXPECT_EQ(alpha[31 * 64 + 45], 0);  // the hole
  EXPECT_EQ(alpha[20 * 64 + 20], 255);
  EXPECT_TRUE(SameAsWindow(ReadPng(out), last, alpha));
  // Not the frame before: the keys and the loop moved it on.
  EXPECT_FALSE(SameAsWindow(ReadPng(out), run.frames[4], alpha));
}

TEST(Render, WebpHoldsEveryFrameAt33MsAndLoops) {
  TempDir dir;
  coretest::WriteAssets(dir, SetWithHoles());
  const std::string out = dir.Path() + "loop.webp";
  const std::vector<app::KeyHold> keys = skin_tool::ParseFrameKeys("0-5:Right,6-9:Down");
  // The keys end with frame 9, but the looping scene keeps moving. Frames 10 and 11 therefore
  // still differ from their neighbours, and all 12 are stored instead of being merged.
  skin_tool::RenderSkin(dir.Path(), out, skin_tool::RenderKind::Webp, 12, keys);

  app::Timeline timeline;
  timeline.keys = keys;
  const app::HeadlessResult run = app::RunHeadless(dir.Path(), 12, timeline);
  // One outline serves for all frames: the region comes from the run as a whole.
  const std::vector<std::uint8_t> alpha =
      skin_tool::AlphaFromRegion(run.frames[0].Width(), run.frames[0].Height(), &*run.region);
  const Animation animation = ReadWebp(out);
  // In a WebP a loop count of 0 means repeat without end.
  EXPECT_EQ(animation.loopCount, 0);
  // Transparent (alpha 0), as the cut-away outline is: not the encoder's opaque white.
  EXPECT_EQ(animation.background, 0u);
  ASSERT_EQ(animation.frames.size(), 12u);
  for (std::size_t k = 0; k < animation.frames.size(); ++k) {
    // Frame k is the window after tick k + 1; each shows for 33 ms.
    EXPECT_TRUE(SameAsWindow(animation.frames[k], run.frames[k + 1], alpha)) << "frame " << k;
    // The decoder gives the time at which a frame ends, so frame 0 has 33 and frame 11 has 12 * 33
    // = 396.
    EXPECT_EQ(animation.frames[k].timestampMs, static_cast<int>(k + 1) * skin_tool::kFrameMs);
  }
}

// Where each stored frame of an animated WebP lies, and for how long it shows.
struct StoredFrame {
  gfx::Rect rect;
  int durationMs = 0;
};

// Reads with the demuxer, not the animation decoder, because only the demuxer shows the rectangles
// and durations as they are stored.
std::vector<StoredFrame> StoredFrames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WebPData data{bytes.data(), bytes.size()};
  std::vector<StoredFrame> frames;
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux == nullptr) {
    ADD_FAILURE() << "not a WebP: " << path;
    return frames;
  }
  WebPIterator it;
  // The demuxer counts frames from 1; asking for frame 0 would give the last one.
  if (WebPDemuxGetFrame(demux, 1, &it)) {
    do {
      frames.push_back({{it.x_offset, it.y_offset, it.width, it.height}, it.duration});
      // Partial rectangles depend on both settings. Without blending a transparent pixel replaces
      // an opaque one instead of letting it show through, and without disposal the rest of the
      // canvas stays as the frame before left it.
      EXPECT_EQ(it.blend_method, WEBP_MUX_NO_BLEND);
      EXPECT_EQ(it.dispose_method, WEBP_MUX_DISPOSE_NONE);
    } while (WebPDemuxNextFrame(&it));
    // The iterator is released before the demuxer it came from is deleted.
    WebPDemuxReleaseIterator(&it);
  }
  WebPDemuxDelete(demux);
  return frames;
}

// A fixed view: only the sprite moves, and only while Right is held.
coretest::AssetSet FixedSetWithHoles() {
  coretest::AssetSet set = SetWithHoles();
  set.layout = coretest::Layout({"0", "0", "8", "6", "3", "0", "xx"});
  return set;
}

TEST(Render, WebpStoresOnlyTheRectangleThatChangedAndLengthensAStillFrame) {
  TempDir dir;
  coretest::WriteAssets(dir, FixedSetWithHoles());
  const std::string out = dir.Path() + "sprite.webp";
  // Right is left out of frame 0 and ends with frame 3, so the file must show a whole first frame,
  // three small changes and a still tail.
  const std::vector<app::KeyHold> keys = skin_tool::ParseFrameKeys("1-3:Right");
  skin_tool::RenderSkin(dir.Path(), out, skin_tool::RenderKind::Webp, 9, keys);

  app::Timeline timeline;
  timeline.keys = keys;
  const app::HeadlessResult run = app::RunHeadless(dir.Path(), 9, timeline);
  const gfx::Bitmap& first = run.frames[1];
  const std::vector<std::uint8_t> alpha = skin_tool::AlphaFromRegion(first.Width(), first.Height(), &*run.region);
  const std::vector<StoredFrame> stored = StoredFrames(out);
  // Frame 0 is the whole window; frames 1 to 3 (Right held) move the sprite
  // 3 pixels each; frames 4 to 8 are frame 3 again and lengthen it.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].rect.left, 0);
  EXPECT_EQ(stored[0].rect.top, 0);
  EXPECT_EQ(stored[0].rect.width, first.Width());
  EXPECT_EQ(stored[0].rect.height, first.Height());
  EXPECT_EQ(stored[0].durationMs, skin_tool::kFrameMs);
  for (std::size_t k = 1; k < stored.size(); ++k) {
    const gfx::Rect& r = stored[k].rect;
    // The sprite (6 x 4) at its old and new places, from an even corner.
    EXPECT_LE(r.width, 6 + 3 + 1) << "frame " << k;
    EXPECT_LE(r.height, 4 + 1) << "frame " << k;
    // The format stores a frame's offsets halved, so an odd corner cannot be written.
    EXPECT_EQ(r.left % 2, 0);
    EXPECT_EQ(r.top % 2, 0);
  }
  // Frame 3 itself and its five repeats, 4 to 8, make 6 * 33 = 198 ms.
  EXPECT_EQ(stored[3].durationMs, skin_tool::kFrameMs * 6);
  // Put together again, each shows the window as the runner drew it.
  const Animation animation = ReadWebp(out);
  ASSERT_EQ(animation.frames.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(SameAsWindow(animation.frames[k], run.frames[k + 1], alpha)) << "frame " << k;
  }
  // The window after the last tick must still look like the last stored frame; otherwise a change
  // was swallowed by the lengthening.
  EXPECT_TRUE(SameAsWindow(animation.frames[3], run.frames[9], alpha));
}

// ChangedRect returns the smallest rectangle round all changed pixels after moving its left and
// top down to even numbers, with the size growing to match.
TEST(Render, ChangedRectHoldsEveryDifferenceFromAnEvenCorner) {
  constexpr int kWidth = 7;
  constexpr int kHeight = 5;
  struct Case {
    std::vector<std::pair<int, int>> changed;
    gfx::Rect want;
  };
  // For a change at (3, 3) the corner moves to (2, 2) and the size becomes 2 x 2 to reach the
  // pixel. For (1, 4) and (5, 0) left goes from 1 to 0, so columns 0 to 5 give a width of 6.
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{{3, 3}}, {2, 2, 2, 2}},
      {{{2, 2}}, {2, 2, 1, 1}},
      {{{6, 4}}, {6, 4, 1, 1}},          // the last pixel
      {{{1, 4}, {5, 0}}, {0, 0, 6, 5}},  // far apart: one rectangle round both
      {{{0, 1}, {6, 1}}, {0, 0, 7, 2}},  // both ends of one row
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> before(kWidth * kHeight, 0xFF102030u);
    std::vector<std::uint32_t> after = before;
    // Flips only the lowest bit of a pixel, so the smallest possible difference has to count.
    for (const auto& [x, y] : c.changed) after[static_cast<std::size_t>(y) * kWidth + x] ^= 1;
    const gfx::Rect got = skin_tool::ChangedRect(before, after, kWidth, kHeight);
    const std::string name = ::testing::PrintToString(c.changed);
    EXPECT_EQ(got.width == 0, c.want.width == 0) << name;
    // With no change only the width of 0 matters; where the empty rectangle lies is left open.
    if (c.want.width == 0) continue;
    EXPECT_EQ(got.left, c.want.left) << name;
    EXPECT_EQ(got.top, c.want.top) << name;
    EXPECT_EQ(got.width, c.want.width) << name;
    EXPECT_EQ(got.height, c.want.height) << name;
  }
}

// The animation written frame by frame, straight into a file, read back by
// libwebp's own demuxer and decoder.
class StreamedWebp {
 public:
  // The size limit can be set lower, so that a test reaches it with one small frame.
  StreamedWebp(int width, int height, std::uint64_t maxFileBytes = skin_tool::kWebpMaxFileBytes)
      : path_(dir_.Path() + "a.webp"),
        file_(std::fopen(path_.c_str(), "w+b")),
        animation_(width, height, file_, path_, maxFileBytes) {}
  // The file is still open here only if Bytes was not called, as in the tests where finishing
  // fails.
  ~StreamedWebp() {
    if (file_ != nullptr) std::fclose(file_);
  }
  skin_tool::AnimatedWebp& Animation() { return animation_; }
  // Finishes the animation and closes the file.
  std::vector<std::uint8_t> Bytes() {
    animation_.Finish();
    EXPECT_EQ(std::fclose(file_), 0);
    // Keeps the destructor from closing the file a second time. The close comes before the
    // reading, so that everything buffered has reached the disk.
    file_ = nullptr;
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const std::string& Path() const { return path_; }

 private:
  // The order of these members matters: each is initialised from those above it, and the folder is
  // removed only after the animation is gone.
  TempDir dir_;
  std::string path_;
  std::FILE* file_;
  skin_tool::AnimatedWebp animation_;
};

// Frame k of a changing picture: a square that wanders and changes colour,
// a row of noise now and then, every few frames one just like the one before.
gfx::Bitmap WanderingFrame(int k, int width, int height) {
  gfx::Bitmap frame(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.SetPixel(x, y, gfx::MakeColour(x * 7, y * 11, 40));
  }
  // For k from 0 to 8 this gives 0, 1, 2, 3, 3, 4, 5, 6, 6: k = 4 repeats 3 and k = 8 repeats 7.
  const int step = k - k / 4;  // every fourth frame repeats the one before
  // The square is 6 wide and kept inside the picture by the remainder, so both sides must be
  // larger than 6; a side of exactly 6 would divide by zero.
  const int left = (step * 5) % (width - 6);
  const int top = (step * 3) % (height - 6);
  for (int y = top; y < top + 6; ++y) {
    for (int x = left; x < left + 6; ++x) frame.SetPixel(x, y, gfx::MakeColour(step * 13, 255 - step, step * 29));
  }
  if (step % 7 == 3) {
    // The noise starts from step alone, so calling this again with the same k gives the same
    // picture. The tests rely on that when they draw the expected frame anew.
    std::uint32_t noise = static_cast<std::uint32_t>(step) * 2654435761u;
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      frame.SetPixel(x, height - 1, noise >> 8);
    }
  }
  return frame;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // The top byte is made unsigned before the shift, since a value of 128 or more shifted by 24
  // does not fit a signed int. The caller makes sure that four bytes are there.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(AnimatedWebpFile, ManyFramesDecodeAsTheyWereGivenWithTheirTimes) {
  // Odd sides, so that rectangles and chunks come in odd sizes.
  constexpr int kWidth = 37;
  constexpr int kHeight = 23;
  constexpr int kFrames = 240;
  std::vector<std::uint8_t> alpha(kWidth * kHeight, 255);
  for (int x = 0; x < 9; ++x) alpha[x] = 0;                  // a cut-away corner
  for (int y = 10; y < 14; ++y) alpha[y * kWidth + 20] = 0;  // and a slit
  StreamedWebp webp(kWidth, kHeight);
  for (int k = 0; k < kFrames; ++k) webp.Animation().AddFrame(WanderingFrame(k, kWidth, kHeight), alpha, 33);
  webp.Bytes();

  const Animation animation = ReadWebp(webp.Path());
  EXPECT_EQ(animation.loopCount, 0);
  EXPECT_EQ(animation.background, 0u);
  // A repeated frame lengthens the one before: the decoder shows each
  // distinct picture once, until the next one's time.
  std::vector<int> distinct;
  // Every multiple of 4 but 0 repeats the frame before it, so 59 of the 240 drop out and 181
  // pictures remain.
  for (int k = 0; k < kFrames; ++k) {
    if (k % 4 != 0 || k == 0) distinct.push_back(k);
  }
  ASSERT_EQ(animation.frames.size(), distinct.size());
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    const int k = distinct[i];
    EXPECT_TRUE(SameAsWindow(animation.frames[i], WanderingFrame(k, kWidth, kHeight), alpha)) << "frame " << k;
    // Picture 3 is followed by its repeat 4 and then by 5, so it ends at 5 * 33 = 165 ms. The last
    // picture, 239, ends with the animation at 240 * 33 = 7920 ms.
    const int shownUntil = i + 1 < distinct.size() ? distinct[i + 1] : kFrames;
    EXPECT_EQ(animation.frames[i].timestampMs, shownUntil * 33) << "frame " << k;
  }
  EXPECT_EQ(StoredFrames(webp.Path()).size(), distinct.size());
}

TEST(AnimatedWebpFile, TheContainerHoldsItsSizeAndEvenChunksToTheEnd) {
  StreamedWebp webp(15, 9);
  const std::vector<std::uint8_t> alpha(15 * 9, 255);
  // Steps of 3 in k pass over the repeats, so all 20 frames differ and each gets its own chunk.
  for (int k = 0; k < 20; ++k) webp.Animation().AddFrame(WanderingFrame(k * 3, 15, 9), alpha, 33);
  const std::vector<std::uint8_t> bytes = webp.Bytes();
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
  EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);  // put in once the last frame is written
  EXPECT_EQ(bytes.size() % 2, 0u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WEBP");
  std::vector<std::string> chunks;
  std::size_t at = 12;
  // Walks from chunk to chunk: a four-letter tag, four bytes of size, then the contents. RIFF pads
  // odd contents with a byte that the size does not count; here the sizes themselves must be even,
  // so adding 8 + size lands on the next tag.
  while (at + 8 <= bytes.size()) {
    chunks.emplace_back(bytes.begin() + at, bytes.begin() + at + 4);
    const std::uint32_t size = Le32(bytes, at + 4);
    EXPECT_EQ(size % 2, 0u) << chunks.back() << " at " << at;
    at += 8 + size;
  }
  // Ending exactly at the file's size shows that no chunk is cut short and nothing trails behind
  // the last.
  EXPECT_EQ(at, bytes.size());
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks[0], "VP8X");
  EXPECT_EQ(chunks[1], "ANIM");
  EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "ANMF"), static_cast<long>(chunks.size() - 2));
  // Canvas 15 x 9, stored less one; animation and alpha flagged.
  EXPECT_EQ(bytes[20] & 0x12, 0x12);
  EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 14);
  EXPECT_EQ(bytes[27] | bytes[28] << 8 | bytes[29] << 16, 8);
}

TEST(AnimatedWebpFile, AStillFrameLongerThanOneDurationGoesOnAsAnotherFrame) {
  StreamedWebp webp(4, 4);
  const std::vector<std::uint8_t> alpha(16, 255);
  // WanderingFrame needs sides larger than 6, so a 10 x 10 picture is drawn and its top left 4 x 4
  // pixels are used.
  const gfx::Bitmap frame = WanderingFrame(0, 4 + 6, 4 + 6);  // any picture
  gfx::Bitmap still(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) still.SetPixel(x, y, frame.PixelAt(x, y));
  }
  // A duration holds 16777215 ms at most (4.6 hours).
  for (int k = 0; k < 3; ++k) webp.Animation().AddFrame(still, alpha, 7'000'000);
  webp.Bytes();
  const Animation animation = ReadWebp(webp.Path());
  // Two additions make 14,000,000 ms, which still fits one duration; the third would make
  // 21,000,000. The same picture is therefore stored again, starting at 14,000,000.
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(animation.frames[0].timestampMs, 14'000'000);
  EXPECT_EQ(animation.frames[1].timestampMs, 21'000'000);
  for (const Decoded& decoded : animation.frames) EXPECT_TRUE(SameAsWindow(decoded, still, alpha));
}

TEST(AnimatedWebpFile, FailuresAreNamedAndNothingPassesTheLimit) {
  const std::vector<std::uint8_t> alpha(32 * 32, 255);
  {
    // The limit is checked before each frame goes out.
    StreamedWebp webp(32, 32, 200);
    // Outside the try on purpose: the first frame is not expected to fail here but in Finish, as
    // its duration is open until a different frame or the end comes.
    webp.Animation().AddFrame(WanderingFrame(3, 32, 32), alpha, 33);
    try {
      webp.Animation().Finish();
      ADD_FAILURE() << "written";
    } catch (const std::exception& failure) {
      // The message speaks of 4 GiB even though this test's limit is 200 bytes.
      EXPECT_NE(std::string(failure.what()).find("a WebP holds at most 4 GiB"), std::string::npos) << failure.what();
    }
    EXPECT_LE(std::filesystem::file_size(webp.Path()), 200u);
  }
  {
    // A file that cannot be written: the failure says so.
    TempDir dir;
    const std::string path = dir.Path() + "read-only.webp";
    std::ofstream(path) << "x";
    // Opened for reading only, so writes through it fail whoever runs the test; removed write
    // permission would not stop root.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    skin_tool::AnimatedWebp animation(32, 32, file, path, skin_tool::kWebpMaxFileBytes);
    // All the calls stand inside the try, since a buffered write may report its failure only at a
    // later one.
    try {
      animation.AddFrame(WanderingFrame(3, 32, 32), alpha, 33);
      animation.AddFrame(WanderingFrame(4, 32, 32), alpha, 33);
      animation.Finish();
      std::fflush(file);
      ADD_FAILURE() << "written";
    } catch (const std::exception& failure) {
      EXPECT_NE(std::string(failure.what()).find("Cannot write file " + path), std::string::npos) << failure.what();
    }
    std::fclose(file);
  }
  {
    // Finishing without a single frame is an error of its own and not an empty animation.
    StreamedWebp webp(8, 8);
    try {
      webp.Animation().Finish();
      ADD_FAILURE() << "written";
    } catch (const std::exception& failure) {
      EXPECT_STREQ(failure.what(), "no frame to write");
    }
  }
}

TEST(Render, GoesOnFromTheStartCheckMadeWithoutReadingTheFilesAgain) {
  TempDir dir;
  coretest::WriteAssets(dir, SetWithHoles());
  const std::string fromFolder = dir.Path() + "folder.png";
  const std::vector<app::KeyHold> keys = skin_tool::ParseFrameKeys("0-2:Right");
  // Rendered first, while the set's files are still there.
  skin_tool::RenderSkin(dir.Path(), fromFolder, skin_tool::RenderKind::Png, 4, keys);

  const skin_tool::CheckedSet checked = skin_tool::ReadAndCheck(dir.Path());
  ASSERT_TRUE(checked.check.startsClean);
  ASSERT_NE(checked.session, nullptr);
  // With the files gone, a second reading could not succeed, so the render below has only the
  // session to draw from.
  for (const char* name : {"teste0.bmp", "teste1.bmp", "teste2.bmp", "teste3.bmp", "teste.def"}) dir.Remove(name);
  const std::string fromCheck = dir.Path() + "check.png";
  skin_tool::OutputFile file(fromCheck);
  // Nothing here calls Commit, so the picture can be read at its path only if RenderSkin has
  // committed the file itself.
  skin_tool::RenderSkin(*checked.session, file, skin_tool::RenderKind::Png, 4, keys, nullptr);
  const Decoded a = ReadPng(fromFolder);
  const Decoded b = ReadPng(fromCheck);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.rgba, b.rgba);
}

// A WebP's limits, named before anything is drawn: its side, and its 4 GiB
// file, which frames of this size could pass.
TEST(Render, WebpLimitsAreNamedBeforeAnyFrame) {
  struct Case {
    int width, height, frames;
    const char* words;  // "" when it fits
  };
  // The largest sides fit as a single frame: 16383 * 16383 * 4 + 64 is about 1 GiB. For 320 x 240
  // a frame counts 307,264 bytes, and (2^32 - 2) / 307,264 rounds down to 13978.
  const Case cases[] = {
      {16383, 16383, 1, ""},
      {16384, 10, 1, "the window is 16384 x 10 pixels, and a WebP is at most 16383 pixels wide and high"},
      {10, 16384, 1, "at most 16383 pixels wide and high"},
      {1400, 1400, 300, ""},
      // (2^32 - 2) / (1000 * 1000 * 4 + 64) frames fit: 1073.
      {1000, 1000, 1073, ""},
      {1000, 1000, 1074,
       "1074 frames of 1000 x 1000 pixels could pass the 4 GiB a WebP file can hold; at this size "
       "--frames 1073 is the most that fits"},
      {320, 240, 100000, "--frames 13978 is the most that fits"},
  };
  for (const Case& c : cases) {
    const std::string problem = skin_tool::WebpLimitProblem(c.width, c.height, c.frames);
    // Fitting sizes need their own check, because searching for an empty string succeeds in any
    // message and would hide a wrong refusal.
    if (std::string(c.words).empty()) {
      EXPECT_EQ(problem, "") << c.width << "x" << c.height << " " << c.frames;
    } else {
      EXPECT_NE(problem.find(c.words), std::string::npos) << problem;
    }
  }
}

TEST(Render, AWebpWiderThanTheLimitIsRefusedBeforeTheFirstFrame) {
  TempDir dir;
  coretest::AssetSet set = coretest::SmallSet();
  // One pixel wider than a WebP can be.
  set.skin = coretest::Solid(16384, 48, gfx::MakeColour(90, 90, 100));
  coretest::WriteAssets(dir, set);
  const skin_tool::CheckedSet checked = skin_tool::ReadAndCheck(dir.Path());
  ASSERT_NE(checked.session, nullptr);
  // The session's tick count is kept to show afterwards that the refusal came before any frame was
  // run.
  const int ticks = checked.session->Ticks();
  {
    // The output file's scope ends before the check below, so that check sees the folder after an
    // uncommitted file has been dropped.
    skin_tool::OutputFile file(dir.Path() + "wide.webp");
    try {
      skin_tool::RenderSkin(*checked.session, file, skin_tool::RenderKind::Webp, 10, {}, nullptr);
      ADD_FAILURE() << "rendered";
    } catch (const std::exception& failure) {
      EXPECT_NE(std::string(failure.what()).find("at most 16383 pixels"), std::string::npos) << failure.what();
    }
  }
  EXPECT_EQ(checked.session->Ticks(), ticks);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "wide.webp"));
}

TEST(Render, FrameKeysCountFromZero) {
  // Frame n is the window after tick n + 1, so frames 0 to 29 become ticks 1 to 30, and the single
  // frame 60 becomes tick 61 as both first and last.
  const std::vector<app::KeyHold> keys = skin_tool::ParseFrameKeys("0-29:Right,30-59:Up,60:F4");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].virtualKey, platform::kVkRight);
  EXPECT_EQ(keys[0].firstTick, 1);
  EXPECT_EQ(keys[0].lastTick, 30);
  EXPECT_EQ(keys[2].virtualKey, platform::kVkF4);
  EXPECT_EQ(keys[2].firstTick, 61);
  EXPECT_EQ(keys[2].lastTick, 61);
  // Each refusal says what is wrong with the item.
  const std::pair<const char*, const char*> bad[] = {
      {"5", "(RANGE:KEY, as 0-29:Right or 30:F4)"},
      {"3-1:Up", "'3-1:Up' (the range runs backwards)"},
      {"x:Up", "('x' is not a number from 0 to 999999999)"},
      {"1:Space", "(unknown key 'Space'; the keys are Left Right Up Down F1 F4)"},
      {"1-2-3:Up", "('2-3' is not a number"},
      {"-1:Up", "('' is not a number"},
      {":Up", "('' is not a number"},
  };
  // A range is split at its first dash: "1-2-3" leaves "2-3" as the second number, and "-1" leaves
  // an empty first one, which is why negative numbers are refused with ''.
  for (const auto& [item, why] : bad) {
    try {
      skin_tool::ParseFrameKeys(item);
      ADD_FAILURE() << item << " was taken";
    } catch (const std::exception& failure) {
      EXPECT_NE(std::string(failure.what()).find(why), std::string::npos) << failure.what();
    }
  }
}

}  // namespace
