// Reads the fields of a little-endian record that came from outside, never past its end. It does
// not own the bytes. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A read that does not fit fails the reader for good: it and every later read give 0, "" or no
// bytes. So read all the fields, then ask Ok once.
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> record) : record(record) {}

  [[nodiscard]] bool Ok() const { return ok; }
  // For the caller's own checks of what it has read.
  void Fail() { ok = false; }

  size_t Size() const { return record.size(); }

  // Reads at an offset. These leave the position alone.

  uint16_t U16At(size_t offset);
  uint32_t U32At(size_t offset);
  int32_t I32At(size_t offset) { return static_cast<int32_t>(U32At(offset)); }
  std::span<const uint8_t> BytesAt(size_t offset, size_t size);
  // The text's NUL must lie inside the record and among the first `fieldSize` bytes. The rest of
  // the field need not be there. Points into the record, and is never null.
  const char* TextAt(size_t offset, size_t fieldSize = SIZE_MAX);

  // Reads in sequence, from the start of the record.

  uint16_t U16();
  uint32_t U32();
  std::span<const uint8_t> Bytes(size_t size);
  const char* Text();

  size_t Position() const { return position; }

 private:
  std::span<const uint8_t> record;
  size_t position = 0;
  bool ok = true;
};
