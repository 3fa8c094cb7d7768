// The data of bus messages as plain bytes, and little-endian words and texts within them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "framework/cstring.h"

namespace standin {

using Bytes = std::vector<uint8_t>;

constexpr size_t kWordSize = sizeof(uint32_t);

[[nodiscard]] Bytes Words(std::initializer_list<uint32_t> words);
// With its NUL.
[[nodiscard]] Bytes Text(std::string_view text);
[[nodiscard]] Bytes Join(std::initializer_list<Bytes> pieces);

// What lies outside the bytes reads as zero, or as empty.
[[nodiscard]] uint32_t WordAt(const Bytes& bytes, size_t offset);
[[nodiscard]] CString TextAt(const Bytes& bytes, size_t offset);
// Texts one after another, up to an empty one.
[[nodiscard]] std::vector<CString> TextsAt(const Bytes& bytes, size_t offset);

// These write into zeroed bytes that have the room. A text is cut to fit `room` with its NUL.
void PutWord(Bytes& bytes, size_t offset, uint32_t word);
void PutText(Bytes& bytes, size_t offset, size_t room, std::string_view text);
void PutTexts(Bytes& bytes, size_t offset, size_t room, const std::vector<CString>& texts);

}  // namespace standin
