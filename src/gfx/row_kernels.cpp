// The row kernels frames pass through on every tick: 24-bit pixels to display
// pixels and back, 8-bit indices to display pixels, and the copy of display
// pixels. Each has a plain version
// for any processor and, on x86-64, one with SSSE3 byte shuffles, chosen once
// by what the processor offers. The shuffles are intrinsics every x86-64
// compiler has (GCC, Clang, MSVC); GCC and Clang are told per function that
// the code may use them. (AVX2 versions were tried: mixed with the 128-bit
// code around them they ran several times slower, and the large frames, which
// are bound by memory, gained nothing.)
#include <bit>
#include <cstring>

#include "gfx/pixel_codec.h"

#if defined(__x86_64__) || defined(_M_X64)
#define MINIVIEW_X86_64 1
#include <immintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#define MINIVIEW_TARGET_SSSE3
#else
#define MINIVIEW_TARGET_SSSE3 __attribute__((target("ssse3")))
#endif
#endif

namespace gfx::detail {
namespace {

// --- any processor -------------------------------------------------------------

// The loops of four pixels at a time are the packing of pixel_packing.h done
// on whole words; the tails go through it pixel by pixel.
// Four 24-bit pixels are three 32-bit words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
void Rgb24ToDisplayPlain(const std::uint8_t* p, int count, std::uint8_t* out) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= count; i += 4, p += 12) {
      const std::uint32_t w0 = Load32(p), w1 = Load32(p + 4), w2 = Load32(p + 8);
      Store32(out + 4 * i, w0 & kColourBits);
      Store32(out + 4 * i + 4, (w0 >> 24) | ((w1 & 0xFFFFu) << 8));
      Store32(out + 4 * i + 8, (w1 >> 16) | ((w2 & 0xFFu) << 16));
      Store32(out + 4 * i + 12, w2 >> 8);
    }
  }
  for (; i < count; ++i, p += 3) StoreDisplay(out + 4 * i, LoadRgb24(p));
}

void DisplayToRgb24Plain(const std::uint8_t* in, int count, std::uint8_t* p) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= count; i += 4, p += 12) {
      const std::uint32_t c0 = Load32(in + 4 * i) & kColourBits, c1 = Load32(in + 4 * i + 4) & kColourBits;
      const std::uint32_t c2 = Load32(in + 4 * i + 8) & kColourBits, c3 = Load32(in + 4 * i + 12) & kColourBits;
      Store32(p, c0 | (c1 << 24));
      Store32(p + 4, (c1 >> 8) | (c2 << 16));
      Store32(p + 8, (c2 >> 16) | (c3 << 8));
    }
  }
  for (; i < count; ++i, p += 3) StoreRgb24(p, LoadDisplay(in + 4 * i));
}

void CopyDisplayPlain(const std::uint8_t* in, int count, std::uint8_t* out) {
  for (int i = 0; i < count; ++i) StoreDisplay(out + 4 * i, LoadDisplay(in + 4 * i));
}

#if MINIVIEW_X86_64

// Sixteen 24-bit pixels (48 bytes) become sixteen display pixels (64 bytes):
// each 16-byte load holds four whole pixels at a known offset, which one shuffle
// spreads out, the zero fourth bytes coming from the shuffle's "zero" lanes.
MINIVIEW_TARGET_SSSE3 void Rgb24ToDisplaySsse3(const std::uint8_t* p, int count, std::uint8_t* out) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const std::uint8_t* const start = p;
  int i = 0;
  // Each load reads 16 bytes from a group of 12, so a load needs two more
  // pixels after its group.
  for (; i + 18 <= count; i += 16, p += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 36));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), _mm_shuffle_epi8(b, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 32), _mm_shuffle_epi8(c, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 48), _mm_shuffle_epi8(d, spread));
  }
  for (; i + 6 <= count; i += 4, p += 12) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread));
  }
  if (i < count && count >= 6) {
    // The last four pixels from the sixteen bytes that end the run, written
    // again where they overlap the pixels before them.
    const __m128i lastFour = _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const std::uint8_t* end = start + 3 * static_cast<std::size_t>(count);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * (count - 4)),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)), lastFour));
    if (count - i > 4) Rgb24ToDisplayPlain(p, 1, out + 4 * i);
    return;
  }
  Rgb24ToDisplayPlain(p, count - i, out + 4 * i);
}

// Four display pixels (16 bytes) become twelve bytes of 24-bit pixels, stored
// as eight and four so that nothing past the run is written.
MINIVIEW_TARGET_SSSE3 void DisplayToRgb24Ssse3(const std::uint8_t* in, int count, std::uint8_t* p) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int i = 0;
  for (; i + 8 <= count; i += 8, p += 24) {
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)), pack);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i + 16)), pack);
    // a's twelve bytes, then b's: 8 + 4 + 4 + 8 bytes.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), a);
    const std::uint32_t aHigh = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(a, 8)));
    const std::uint32_t bLow = static_cast<std::uint32_t>(_mm_cvtsi128_si32(b));
    std::memcpy(p + 8, &aHigh, 4);
    std::memcpy(p + 12, &bLow, 4);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), _mm_srli_si128(b, 4));
  }
  for (; i + 4 <= count; i += 4, p += 12) {
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)), pack);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), a);
    const std::uint32_t high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(a, 8)));
    std::memcpy(p + 8, &high, 4);
  }
  DisplayToRgb24Plain(in + 4 * i, count - i, p);
}

MINIVIEW_TARGET_SSSE3 void CopyDisplaySsse3(const std::uint8_t* in, int count, std::uint8_t* out) {
  const __m128i colour = _mm_set1_epi32(static_cast<int>(kColourBits));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_and_si128(a, colour));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), _mm_and_si128(b, colour));
  }
  CopyDisplayPlain(in + 4 * i, count - i, out + 4 * i);
}

bool HasSsse3() {
#if defined(_MSC_VER) && !defined(__clang__)
  int info[4];
  __cpuid(info, 1);
  return (info[2] & (1 << 9)) != 0;
#else
  return __builtin_cpu_supports("ssse3");
#endif
}

#endif

struct Kernels {
  void (*rgb24ToDisplay)(const std::uint8_t*, int, std::uint8_t*);
  void (*displayToRgb24)(const std::uint8_t*, int, std::uint8_t*);
  void (*copyDisplay)(const std::uint8_t*, int, std::uint8_t*);
};

// The kernels of one level, when the processor offers it.
bool KernelsFor(RowKernels level, Kernels& out) {
  switch (level) {
    case RowKernels::Ssse3:
#if MINIVIEW_X86_64
      if (!HasSsse3()) return false;
      out = {&Rgb24ToDisplaySsse3, &DisplayToRgb24Ssse3, &CopyDisplaySsse3};
      return true;
#else
      return false;
#endif
    case RowKernels::Plain: out = {&Rgb24ToDisplayPlain, &DisplayToRgb24Plain, &CopyDisplayPlain}; return true;
  }
  return false;
}

Kernels ChooseKernels() {
  Kernels kernels{};
  for (RowKernels level : {RowKernels::Ssse3, RowKernels::Plain})
    if (KernelsFor(level, kernels)) break;
  return kernels;
}

Kernels& TheKernels() {
  static Kernels kernels = ChooseKernels();
  return kernels;
}

}  // namespace

bool UseRowKernelsForTesting(RowKernels level) {
  Kernels kernels{};
  if (!KernelsFor(level, kernels)) return false;
  TheKernels() = kernels;
  return true;
}

IndexColours IndexColoursOf(const Bitmap& bitmap) {
  IndexColours colours{};
  for (unsigned i = 0; i < colours.size(); ++i) colours[i] = TableColour(bitmap.Palette(), i);
  return colours;
}

void IndexedToDisplayRow(const std::uint8_t* indices, int count, const IndexColours& colours, std::uint8_t* dst) {
  // Four colours a store: frames onto an 8-bit screen picture measured a
  // third cheaper than with one store a pixel.
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint32_t four[4] = {colours[indices[i]], colours[indices[i + 1]], colours[indices[i + 2]],
                                   colours[indices[i + 3]]};
    std::memcpy(dst + 4 * i, four, sizeof four);
  }
  for (; i < count; ++i) StoreDisplay(dst + 4 * i, colours[indices[i]]);
}

void Rgb24ToDisplayRow(const std::uint8_t* src, int count, std::uint8_t* dst) {
  TheKernels().rgb24ToDisplay(src, count, dst);
}
void DisplayToRgb24Row(const std::uint8_t* src, int count, std::uint8_t* dst) {
  TheKernels().displayToRgb24(src, count, dst);
}
void CopyDisplayRow(const std::uint8_t* src, int count, std::uint8_t* dst) {
  TheKernels().copyDisplay(src, count, dst);
}

}  // namespace gfx::detail
