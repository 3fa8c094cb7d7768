/*
 * Checks every read in BytesAt, which also keeps the failure flag; numbers are then copied out of
 * the bytes it gives, and texts are pointed at in place. The sequential reads call the offset
 * reads at `position` and move it on by what was read.
 */
#include "qvavmod/bus/record_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// A failed read arrives as an empty span and so gives 0. The memcpy allows any alignment.
template <typename Number>
Number ToNumber(std::span<const uint8_t> bytes) {
  Number number = 0;
  if (bytes.size() == sizeof number) std::memcpy(&number, bytes.data(), sizeof number);
  return number;
}

}  // namespace

uint16_t RecordReader::U16At(size_t offset) {
  return ToNumber<uint16_t>(BytesAt(offset, sizeof(uint16_t)));
}

uint32_t RecordReader::U32At(size_t offset) {
  return ToNumber<uint32_t>(BytesAt(offset, sizeof(uint32_t)));
}

std::span<const uint8_t> RecordReader::BytesAt(size_t offset, size_t size) {
  // Subtracting after the first check cannot wrap, as `offset + size` could.
  ok = ok && offset <= record.size() && size <= record.size() - offset;
  return ok ? record.subspan(offset, size) : std::span<const uint8_t>();
}

const char* RecordReader::TextAt(size_t offset, size_t fieldSize) {
  const size_t left = record.size() - std::min(offset, record.size());
  const auto field = BytesAt(offset, std::min(fieldSize, left));
  // After a failed BytesAt the field is empty, no NUL is found, and `ok` stays false.
  ok = std::ranges::find(field, 0) != field.end();
  return ok ? reinterpret_cast<const char*>(field.data()) : "";
}

uint16_t RecordReader::U16() { return ToNumber<uint16_t>(Bytes(sizeof(uint16_t))); }

uint32_t RecordReader::U32() { return ToNumber<uint32_t>(Bytes(sizeof(uint32_t))); }

std::span<const uint8_t> RecordReader::Bytes(size_t size) {
  const auto bytes = BytesAt(position, size);
  position += bytes.size();
  return bytes;
}

const char* RecordReader::Text() {
  const char* const text = TextAt(position);
  if (ok) position += std::strlen(text) + 1;
  return text;
}
