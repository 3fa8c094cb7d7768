// Reads a device-independent bitmap whose header, colour table and pixels follow each other. The
// bytes may be anything. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "framework/win32.h"

struct PackedDib {
  static constexpr size_t kMaxColours = 256;

  // These two together are a BITMAPINFO.
  BITMAPINFOHEADER header;
  RGBQUAD colours[kMaxColours];

  // Zero above 8 bits for each pixel.
  size_t colourCount;
  // A part of the bytes that were read, long enough for all that the header promises.
  std::span<const std::byte> pixels;
};

// Nothing for a bitmap that is cut short or inconsistent. The colour table must be a full one.
[[nodiscard]] std::optional<PackedDib> ReadPackedDib(std::span<const std::byte> bytes);
