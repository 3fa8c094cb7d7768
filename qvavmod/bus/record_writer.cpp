/*
 * Builds a record in one growing vector: the appending calls end in Bytes or push_back, the
 * overwriting ones in BytesAt, which never makes the record longer. Calls return the writer so
 * that they can be chained, and Ok tells afterwards whether an overwrite failed.
 */
#include "qvavmod/bus/record_writer.h"

#include <algorithm>

namespace {

template <typename Value>
std::span<const uint8_t> BytesOf(const Value* values, size_t count = 1) {
  return {reinterpret_cast<const uint8_t*>(values), count * sizeof(Value)};
}

}  // namespace

RecordWriter& RecordWriter::U16(uint16_t value) { return Bytes(BytesOf(&value)); }

RecordWriter& RecordWriter::U32(uint32_t value) { return Bytes(BytesOf(&value)); }

RecordWriter& RecordWriter::Bytes(std::span<const uint8_t> bytes) {
  record.insert(record.end(), bytes.begin(), bytes.end());
  return *this;
}

RecordWriter& RecordWriter::Text(std::string_view text) {
  Bytes(BytesOf(text.data(), text.size()));
  record.push_back(0);
  return *this;
}

RecordWriter& RecordWriter::U32At(size_t offset, uint32_t value) {
  return BytesAt(offset, BytesOf(&value));
}

RecordWriter& RecordWriter::BytesAt(size_t offset, std::span<const uint8_t> bytes) {
  // The subtraction comes after the offset check, so it cannot wrap.
  if (offset <= record.size() && bytes.size() <= record.size() - offset) {
    std::ranges::copy(bytes, record.data() + offset);
  } else {
    ok = false;
  }
  return *this;
}

RecordWriter& RecordWriter::TextAt(size_t offset, size_t fieldSize, std::string_view text) {
  // The strict comparison leaves room for the NUL: a field of 4 takes "abc" but not "abcd". Bytes
  // of the field behind the NUL stay as they were.
  if (text.size() < fieldSize) return BytesAt(offset, RecordWriter().Text(text).Record());
  ok = false;
  return *this;
}
