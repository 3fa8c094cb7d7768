/*
 * Checks a bitmap in memory that consists of a header, a colour table and pixels, and splits it
 * into these parts. The header is copied and checked first, then the sizes of the table and the
 * pixels are derived from it and compared with the bytes at hand, and the table is copied after
 * that.
 */
#include "qvavmod/gui/packed_dib.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Also keeps the int arithmetic of CountPixelBytes in range: at most 16384 * 32 bits in a row, and
// 16384 * 16384 words in all.
constexpr LONG kMaxSide = 16384;
constexpr WORD kMaxPaletteBits = 8;
constexpr size_t kColourMaskBytes = 3 * sizeof(DWORD);

static_assert(offsetof(PackedDib, colours) == offsetof(BITMAPINFO, bmiColors));

bool IsKnownFormat(const BITMAPINFOHEADER& header) {
  const WORD bits = header.biBitCount;
  switch (header.biCompression) {
    case BI_RGB:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_BITFIELDS: return bits == 16 || bits == 32;
    // Run-length coding exists just for bitmaps stored from the bottom up, which have a positive
    // height.
    case BI_RLE4: return bits == 4 && header.biHeight > 0;
    case BI_RLE8: return bits == 8 && header.biHeight > 0;
    default: return false;
  }
}

bool IsConsistent(const BITMAPINFOHEADER& header) {
  // A negative height means rows from the top down. Its lower bound also keeps std::abs away from
  // the smallest LONG, which has no positive counterpart.
  return header.biSize >= sizeof header && header.biPlanes == 1 && header.biWidth > 0 &&
         header.biWidth <= kMaxSide && header.biHeight != 0 && header.biHeight >= -kMaxSide &&
         header.biHeight <= kMaxSide && IsKnownFormat(header);
}

size_t CountPixelBytes(const BITMAPINFOHEADER& header) {
  if (header.biCompression == BI_RLE4 || header.biCompression == BI_RLE8) return header.biSizeImage;
  constexpr int kBitsPerWord = 32;
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
  const int wordsPerRow = (header.biWidth * header.biBitCount + kBitsPerWord - 1) / kBitsPerWord;
  return static_cast<size_t>(wordsPerRow * std::abs(header.biHeight)) * sizeof(uint32_t);
}

}  // namespace

std::optional<PackedDib> ReadPackedDib(std::span<const std::byte> bytes) {
  PackedDib dib{};
  BITMAPINFOHEADER& header = dib.header;
  if (bytes.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (!IsConsistent(header) || header.biSize > bytes.size()) return std::nullopt;

  // Colour masks are always behind the basic header: in a longer one, or in the table's place.
  const bool hasMasks = header.biCompression == BI_BITFIELDS;
  dib.colourCount = header.biBitCount <= kMaxPaletteBits ? size_t{1} << header.biBitCount : 0;
  const size_t tableStart = hasMasks ? sizeof header : header.biSize;
  const size_t tableBytes = hasMasks ? kColourMaskBytes : dib.colourCount * sizeof(RGBQUAD);
  // A basic header of 40 bytes with masks puts the pixels at 52. One of 124 bytes already holds
  // the masks, and the pixels start at 124.
  const size_t pixelStart = std::max<size_t>(header.biSize, tableStart + tableBytes);
  const size_t pixelBytes = CountPixelBytes(header);
  // The start is checked before it is subtracted, so the difference cannot wrap around. It also
  // bounds the table, which ends at or before the pixels.
  if (pixelBytes == 0 || pixelStart > bytes.size() || pixelBytes > bytes.size() - pixelStart) {
    return std::nullopt;
  }

  std::memcpy(dib.colours, bytes.data() + tableStart, tableBytes);
  // A view into the caller's bytes, which must outlive the result.
  dib.pixels = bytes.subspan(pixelStart, pixelBytes);
  // The copied header now describes the result: a basic header with the colours right behind it. A
  // count of 0 means the full table for the bit depth.
  header.biSize = sizeof header;
  header.biSizeImage = pixelBytes;
  header.biClrUsed = 0;
  return dib;
}
