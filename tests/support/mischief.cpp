/*
 * Draws awkward numbers and texts and damages byte records, with every random choice taken from
 * one seeded engine. Damage repeats DamageOnce, which asks ChooseOffset for a place and then cuts,
 * inserts or overwrites around it. Since the calls share the engine's state, adding or moving a
 * draw changes what follows for the same seed.
 */
#include "tests/support/mischief.h"

#include <algorithm>
#include <span>

namespace test {
namespace {

using standin::Bytes;

constexpr uint32_t kEdges[] = {0x7F,       0x80,       0xFF,       0x100,      0x7FFF,
                               0x8000,     0xFFFF,     0x10000,    0x3FFFFFFF, 0x7FFFFFFE,
                               0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};

// clang-format off
constexpr std::string_view kPieces[] = {
    "%s", "%n", "%d", "%%", "%", "%999999999s", "%-0*.*f", "%1!s!", "%I64x",
    "%LINK%", "%VIRUSNAME%", "%VIRUSTYPE%",
    "\\", "\\\\", "\\\\?\\", "C:", "C:\\", "A:\\", "..\\", "/", "?", "*", ":", ";", "|", "NUL",
    "[", "]", "[zip a.exe]", " ", ".", "...", "&", " & ", "\"", "'", "\r\n", "\n", "\t", " // ",
    "<", ">", "</", "/>", "<!--", "<![CDATA[", "<?", "<!DOCTYPE [", "&amp;", "&#", "&#xFFFFFFFFF;",
    "<FAMILY name=\"", "<BUNDLEDWITH>", "</FAMILY>", "=",
    "\x95\x5C", "\x81", "\xFF", "\x01",
    "0", "-1", "2147483648", "99999999999999999999", "9999-99-99", "1970-01-01", "1.3.6.1.",
    "a", "http://", "hidden file", "riskware", "cookie", "tracking cookie", "Trojan"};
// clang-format on

// Around the sizes of the buffers and fields that a text may meet.
constexpr uint32_t kLongSizes[] = {19, 32, 64, 128, 256, 260, 512, 1024, 2048, 5000};

}  // namespace

uint32_t Mischief::Number() {
  switch (Below(4)) {
    case 0: return Below(10);
    case 1: return Among(kEdges);
    // Both values are drawn before one is picked. Three draws ANDed leave each bit set with a
    // chance of 1 in 8, so about 4 of the 32 are set.
    case 2: return OneOf<uint32_t>({1U << Below(32), engine() & engine() & engine()});
    default: return engine();
  }
}

std::string Mischief::Text() {
  std::string text;
  for (uint32_t count = Below(7); count > 0; --count) text += Among(kPieces);
  if (!text.empty() && OneIn(5)) {
    // The sum runs from 3 below a listed size to 1 above it, so 260 gives 257 to 261. The doubling
    // needs the non-empty text checked above, or it would never end.
    const size_t size = Among(kLongSizes) + Below(5) - 3;
    while (text.size() < size) text += text;
    text.resize(size);
  }
  return text;
}

std::string Mischief::TextOr(std::string_view usual) {
  switch (Below(4)) {
    case 0: return Text();
    case 1: return std::string(usual).insert(Below(usual.size() + 1), Text());
    default: return std::string(usual);
  }
}

void Mischief::Damage(Bytes& bytes) {
  do {
    DamageOnce(bytes);
  } while (OneIn(3));
}

std::string Mischief::Damaged(std::string_view text) {
  Bytes bytes(text.begin(), text.end());
  Damage(bytes);
  return {bytes.begin(), bytes.end()};
}

// A record is mostly padding, so this looks for its head, its tail and the fields between.
size_t Mischief::ChooseOffset(const Bytes& bytes) {
  constexpr size_t kEndSize = 64;
  // Needs at least one byte, which DamageOnce sees to, as Below(0) would divide by zero. With 200
  // bytes and nearEnd 10, the next line gives 10 or 189.
  const size_t nearEnd = Below(std::min(bytes.size(), kEndSize));
  if (OneIn(3)) return OneOf({nearEnd, bytes.size() - 1 - nearEnd});
  const auto anywhere = bytes.begin() + static_cast<ptrdiff_t>(Below(bytes.size()));
  const auto field = std::find_if(anywhere, bytes.end(), [](uint8_t byte) { return byte != 0; });
  return (field != bytes.end() ? field : anywhere) - bytes.begin();
}

void Mischief::DamageOnce(Bytes& bytes) {
  if (bytes.empty()) bytes.resize(1 + Below(16));
  const size_t offset = ChooseOffset(bytes);
  const auto place = bytes.begin() + static_cast<ptrdiff_t>(offset);
  // The offset is below the size, so rest holds at least one byte. Resizing or inserting can
  // invalidate place and rest, so neither may be used after that.
  const std::span<uint8_t> rest(place, bytes.end());
  const auto overwrite = [](std::span<uint8_t> field, const auto& with) {
    std::copy_n(with.begin(), std::min(field.size(), with.size()), field.begin());
  };
  switch (Below(8)) {
    case 0: bytes.resize(offset); break;
    case 1: *place ^= 1U << Below(8); break;
    case 2: overwrite(rest, Text()); break;
    case 3: {
      const std::string text = Text();
      bytes.insert(place, text.begin(), text.end());
      break;
    }
    case 4: {
      // The text runs on into the next fields, or to the end of the record.
      const auto run = rest.first(OneIn(2) ? rest.size() : Below(rest.size()));
      std::ranges::replace(run, uint8_t{0}, OneOf<uint8_t>({'A', '%', '\\', 0x95, 0xFF}));
      break;
    }
    // With std::ref the draws advance the shared engine; a copy would leave it behind, and later
    // draws would repeat these values.
    case 5: std::ranges::generate(rest.first(Below(rest.size())), std::ref(engine)); break;
    default:
      // Rounding down starts the number at a multiple of the word size; overwrite clips it where
      // the record ends.
      overwrite(std::span(bytes).subspan(offset - offset % standin::kWordSize),
                standin::Words({Number()}));
  }
}

}  // namespace test
