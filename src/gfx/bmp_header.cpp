#include "gfx/bmp_header.h"

#include "base/failure.h"

namespace gfx {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::size_t kMasksSize = 12;

// Where each field lies: in the file header (from the start of the file) and
// in the two information headers (from the start of that header, which
// begins with its own size).
namespace file_header {
constexpr std::size_t kPixelOffset = 10;  // u32: where the rows begin
}  // namespace file_header
namespace core_header {
constexpr std::size_t kWidth = 4;          // u16
constexpr std::size_t kHeight = 6;         // u16
constexpr std::size_t kPlanes = 8;         // u16
constexpr std::size_t kBitsPerPixel = 10;  // u16
}  // namespace core_header
namespace info_header {
constexpr std::size_t kWidth = 4;          // i32
constexpr std::size_t kHeight = 8;         // i32, negative for rows top-down
constexpr std::size_t kPlanes = 12;        // u16
constexpr std::size_t kBitsPerPixel = 14;  // u16
constexpr std::size_t kCompression = 16;   // u32
constexpr std::size_t kColoursUsed = 32;   // u32: colour table entries, 0 for all of them
}  // namespace info_header

// The two layouts of the information header: the old core header (16-bit
// sizes, no compression field, 3-byte table entries) and the information
// header of 40 bytes, or more in its later versions, which begin the same.
enum class HeaderKind { Core, Info };

// The compression field's codes, as the file stores them.
enum class CompressionCode : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

[[noreturn]] void NotValid() { throw base::Failure(base::kBitmapNotValid); }
[[noreturn]] void ReadError() { throw base::Failure(base::kStreamReadError); }

// Callers check the length first; these only assemble little-endian values.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// Plain, RLE8 at 8 bits, RLE4 at 4 bits and bit fields at 16 or 32 bits; any
// other pairing (JPEG, PNG, the OS/2 Huffman and RLE24 codes, alpha bit fields)
// is a kind of file we do not read.
BmpCompression CompressionFor(std::uint32_t code, int bits) {
  switch (static_cast<CompressionCode>(code)) {
    case CompressionCode::Rgb: return BmpCompression::None;
    case CompressionCode::Rle8:
      if (bits == 8) return BmpCompression::Rle8;
      break;
    case CompressionCode::Rle4:
      if (bits == 4) return BmpCompression::Rle4;
      break;
    case CompressionCode::BitFields:
      if (bits == 16 || bits == 32) return BmpCompression::BitFields;
      break;
    default: break;
  }
  NotValid();
}

bool AcceptedBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

BmpHeader ReadBmpHeader(std::span<const std::uint8_t> bytes) {
  const std::uint64_t size = bytes.size();
  if (size < kFileHeaderSize) ReadError();
  if (bytes[0] != 'B' || bytes[1] != 'M') NotValid();
  const std::uint32_t declaredOffset = U32(bytes, file_header::kPixelOffset);

  if (size < kFileHeaderSize + 4) ReadError();
  const std::uint32_t headerSize = U32(bytes, kFileHeaderSize);
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) NotValid();
  const HeaderKind kind = headerSize == kCoreHeaderSize ? HeaderKind::Core : HeaderKind::Info;
  // A file that ends inside its information header.
  if (size < kFileHeaderSize + std::uint64_t{headerSize}) ReadError();

  BmpHeader h;
  const std::size_t at = kFileHeaderSize;
  int planes = 0;
  std::uint32_t compressionCode = static_cast<std::uint32_t>(CompressionCode::Rgb);
  std::uint32_t coloursUsed = 0;
  std::size_t entrySize = 4;
  if (kind == HeaderKind::Core) {
    h.width = U16(bytes, at + core_header::kWidth);
    h.height = U16(bytes, at + core_header::kHeight);
    planes = U16(bytes, at + core_header::kPlanes);
    h.bitsPerPixel = U16(bytes, at + core_header::kBitsPerPixel);
    entrySize = 3;
  } else {
    h.width = I32(bytes, at + info_header::kWidth);
    h.height = I32(bytes, at + info_header::kHeight);
    planes = U16(bytes, at + info_header::kPlanes);
    h.bitsPerPixel = U16(bytes, at + info_header::kBitsPerPixel);
    compressionCode = U32(bytes, at + info_header::kCompression);
    coloursUsed = U32(bytes, at + info_header::kColoursUsed);
  }
  if (planes != 1) NotValid();
  if (!AcceptedBitCount(h.bitsPerPixel)) NotValid();
  h.compression = CompressionFor(compressionCode, h.bitsPerPixel);
  // A width of 0 reads as an empty picture; a negative one has no meaning.
  if (h.width < 0) NotValid();
  if (h.height < 0) {
    // Run-length data is laid out bottom-up only.
    if (h.compression == BmpCompression::Rle8 || h.compression == BmpCompression::Rle4) NotValid();
    h.topDown = true;
    h.height = -h.height;  // int64: INT32_MIN negates safely
  }

  std::uint64_t tableAt = kFileHeaderSize + std::uint64_t{headerSize};
  if (h.compression == BmpCompression::BitFields) {
    // After a 40-byte header the masks follow it; larger headers hold them.
    const std::uint64_t masksAt = kFileHeaderSize + kInfoHeaderSize;
    if (size < masksAt + kMasksSize) ReadError();
    // Red, green and blue, one u32 each.
    h.masks = {U32(bytes, masksAt), U32(bytes, masksAt + 4), U32(bytes, masksAt + 8)};
    if (tableAt < masksAt + kMasksSize) tableAt = masksAt + kMasksSize;
  }

  std::uint64_t entries = coloursUsed;
  if (entries == 0 && h.bitsPerPixel <= 8) entries = std::uint64_t{1} << h.bitsPerPixel;
  // Checked against the file before anything is allocated, so an absurd count
  // costs nothing.
  if (entries > (size - tableAt) / entrySize) ReadError();
  h.colourTable.reserve(static_cast<std::size_t>(entries));
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::size_t e = static_cast<std::size_t>(tableAt + i * entrySize);
    h.colourTable.push_back(MakeColour(bytes[e + 2], bytes[e + 1], bytes[e]));
  }
  const std::uint64_t tableEnd = tableAt + entries * entrySize;

  // The rows normally follow the table; the file header's offset is honoured
  // when it points past the table (a gap some writers leave) and into the file.
  h.pixelOffset = static_cast<std::size_t>(tableEnd);
  if (declaredOffset >= tableEnd && declaredOffset < size) h.pixelOffset = declaredOffset;
  return h;
}

}  // namespace gfx
