#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvavmod/bus/record_reader.h"
#include "qvavmod/bus/record_writer.h"

namespace {

const std::vector<uint8_t> kRecord = {1, 2, 3, 4, 'a', 'b', 0, 5, 6};

}  // namespace

TEST_CASE("a record's fields are read in sequence and by offset, up to its last byte") {
  RecordReader reader(kRecord);
  CHECK(reader.U32() == 0x04030201);
  CHECK(reader.U32At(5) == 0x06050062);
  CHECK(std::string(reader.TextAt(4, 3)) == "ab");
  CHECK(std::string(reader.TextAt(4, 260)) == "ab");
  CHECK(std::string(reader.Text()) == "ab");
  CHECK(reader.U16() == 0x0605);
  CHECK(reader.Ok());
}

TEST_CASE("a read that does not fit fails the reader for good") {
  const std::function<void(RecordReader&)> reads[] = {
      [](auto& reader) { reader.U32At(6); },
      [](auto& reader) { reader.U16At(SIZE_MAX); },
      [](auto& reader) { reader.BytesAt(2, SIZE_MAX); },
      [](auto& reader) { reader.TextAt(7); },
      [](auto& reader) { reader.TextAt(9); },
      [](auto& reader) { reader.TextAt(4, 2); },
  };
  for (const auto& read : reads) {
    CAPTURE(&read - reads);
    RecordReader reader(kRecord);
    read(reader);
    CHECK(reader.U32At(0) == 0);
    CHECK(std::string(reader.TextAt(4)).empty());
    CHECK_FALSE(reader.Ok());
  }
}

TEST_CASE("a field that does not fit is not written, not even in part") {
  RecordWriter writer(7);
  writer.U32At(0, 0x04030201).TextAt(4, 3, "ab").U16(0x0605);
  CHECK(writer.Ok());
  CHECK(writer.Record() == kRecord);

  RecordWriter spoilt[] = {writer, writer, writer};
  spoilt[0].TextAt(4, 3, "xyz");
  spoilt[1].TextAt(7, 260, "xy");
  spoilt[2].U32At(SIZE_MAX - 1, 9);
  for (const RecordWriter& each : spoilt) {
    CHECK_FALSE(each.Ok());
    CHECK(each.Record() == kRecord);
  }
}
