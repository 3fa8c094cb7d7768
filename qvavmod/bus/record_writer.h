// Lays out a little-endian record for the bus. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class RecordWriter {
 public:
  // Starts with `size` zero bytes, for a record whose fields have fixed offsets.
  explicit RecordWriter(size_t size = 0) : record(size) {}

  // Writes at the end.

  RecordWriter& U16(uint16_t value);
  RecordWriter& U32(uint32_t value);
  RecordWriter& Bytes(std::span<const uint8_t> bytes);
  // The text and a NUL.
  RecordWriter& Text(std::string_view text);

  // Writes over what is there. One that does not fit writes nothing and fails the writer for good.

  RecordWriter& U32At(size_t offset, uint32_t value);
  RecordWriter& BytesAt(size_t offset, std::span<const uint8_t> bytes);
  // The text with its NUL must fit the field. It is never cut: a cut path names another file.
  RecordWriter& TextAt(size_t offset, size_t fieldSize, std::string_view text);

  [[nodiscard]] bool Ok() const { return ok; }

  const uint8_t* Data() const { return record.data(); }
  uint32_t Size() const { return record.size(); }
  const std::vector<uint8_t>& Record() const { return record; }

 private:
  std::vector<uint8_t> record;
  bool ok = true;
};
