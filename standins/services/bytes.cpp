/*
 * Builds message data piece by piece and reads it back by offset. Readers accept an offset past
 * the end, while writers need bytes that were sized beforehand.
 */
#include "standins/services/bytes.h"

#include <algorithm>
#include <cstring>

#include "framework/multibyte.h"

namespace standin {

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes bytes(words.size() * kWordSize);
  size_t offset = 0;
  for (const uint32_t word : words) {
    PutWord(bytes, offset, word);
    offset += kWordSize;
  }
  return bytes;
}

Bytes Text(std::string_view text) {
  // The extra byte is already zero and serves as the NUL: "ab" gives three bytes.
  Bytes bytes(text.size() + 1);
  std::ranges::copy(text, bytes.begin());
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> pieces) {
  Bytes bytes;
  for (const Bytes& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

uint32_t WordAt(const Bytes& bytes, size_t offset) {
  uint32_t word = 0;
  // A word that is only partly inside reads as zero: of 6 bytes, offset 2 can be read and offset 3
  // cannot.
  if (offset + kWordSize <= bytes.size()) std::memcpy(&word, &bytes[offset], kWordSize);
  return word;
}

CString TextAt(const Bytes& bytes, size_t offset) {
  CString text;
  for (; offset < bytes.size() && bytes[offset] != 0; ++offset) {
    text += static_cast<char>(bytes[offset]);
  }
  return text;
}

std::vector<CString> TextsAt(const Bytes& bytes, size_t offset) {
  std::vector<CString> texts;
  for (CString text = TextAt(bytes, offset); !text.IsEmpty(); text = TextAt(bytes, offset)) {
    offset += static_cast<size_t>(text.GetLength()) + 1;
    texts.push_back(text);
  }
  return texts;
}

void PutWord(Bytes& bytes, size_t offset, uint32_t word) {
  std::memcpy(&bytes.at(offset), &word, kWordSize);
}

void PutText(Bytes& bytes, size_t offset, size_t room, std::string_view text) {
  CopyText(reinterpret_cast<char*>(&bytes.at(offset)), room, text);
}

void PutTexts(Bytes& bytes, size_t offset, size_t room, const std::vector<CString>& texts) {
  // The last byte is never written, so the list still ends with an empty text when cut. With room
  // 8, "abc" takes bytes 0 to 3, "defg" becomes "de" in 4 to 6, and byte 7 stays zero.
  const size_t lastNul = offset + room - 1;
  for (const std::string_view text : texts) {
    if (offset >= lastNul) return;
    PutText(bytes, offset, lastNul - offset, text);
    offset += text.size() + 1;
  }
}

}  // namespace standin
