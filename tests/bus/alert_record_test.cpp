/*
 * Hand-written bytes pin down the layout of alert records and of the envelopes that carry them.
 * The tests read the bytes, write the result again and compare, then feed in truncated and altered
 * copies that must be refused.
 */
#include "qvavmod/bus/alert_record.h"

#include <doctest/doctest.h>

#include <algorithm>

#include "standins/services/bytes.h"

using standin::Bytes;
using standin::Join;
using standin::Words;

namespace {

// What versions 34 and 42 have in common.
const Bytes kFields = Join({
    {2, 0, 0, 0, 'a', 0},                    // text1
    {0, 0, 0, 0},                            // text2, absent
    {0x34, 0x12, 3, 0},                      // value1, severity
    {1, 0, 0, 0, 0},                         // text3, empty
    {3, 0, 0, 0, 'b', 'c', 0},               // text4
    {2, 0, 2, 0, 0, 0, 'd', 0, 0, 0, 0, 0},  // two entries, the second absent
    {2, 0, 0, 0, 'e', 0},                    // text5
    {0x78, 0x56},                            // value2
});
const Bytes kVersion34 = Join({{34, 0}, kFields});
const Bytes kVersion42 = Join({{42, 0}, kFields, {2, 0, 0, 0, 'f', 0}, {2, 0, 0, 0, 'g', 0}});
// An absent text is a zero length, while an empty one has length 1, because the length counts the
// terminator. The second and third texts here cover both.
const AlertRecord kRecord = {42, "a", {}, 0x1234, 3, "", "bc", {"d", {}}, "e", 0x5678, "f", "g"};

// The record's size comes first, so a reader can step over a record that it cannot decode.
Bytes Envelope(const Bytes& record) {
  return Join({Words({record.size()}),
               record,
               Words({7, 8}),
               {2, 0, 0, 0, 'x', 0},
               Words({0}),
               {2, 0, 0, 0, 'z', 0}});
}

}  // namespace

TEST_CASE("an alert record is written and read as these bytes") {
  Bytes written;
  CHECK(AlertRecordWrite(&kRecord, written));
  CHECK(written == kVersion42);
  CHECK(AlertRecordSize(&kRecord) == kVersion42.size());

  std::unique_ptr<AlertRecord> read;
  REQUIRE(AlertRecordRead(kVersion42, read));
  CHECK(*read == kRecord);

  REQUIRE(AlertRecordRead(kVersion34, read));
  CHECK(AlertRecordWrite(read.get(), written));
  // Reading raises an older record to version 42: the two texts that version 34 lacks are written
  // as absent, a zero word apiece.
  CHECK(written == Join({{42, 0}, kFields, Words({0, 0})}));
}

TEST_CASE("an alert record of another version, or with too many entries, is not written") {
  auto record = std::make_unique<AlertRecord>();
  record->version = 34;
  CHECK(AlertRecordSize(record.get()) == 0);
  // The refused release leaves the record with its owner, which the next lines go on using.
  CHECK_FALSE(AlertRecordFree(record));
  record->version = 42;
  // The entry count takes two bytes, so 0x10000 is one more than it can hold.
  record->entries.resize(0x10000);
  CHECK(AlertRecordSize(record.get()) == 0);
  CHECK(AlertRecordFree(record));
  CHECK(AlertRecordSize(record.get()) == 0);
}

TEST_CASE("an envelope carries its words and texts whatever becomes of its record") {
  const struct {
    Bytes record;
    Bytes rewritten;
  } cases[] = {
      {kVersion42, kVersion42},
      {kVersion34, Join({{42, 0}, kFields, Words({0, 0})})},
      {{}, {}},
      {{42, 0, 9}, {}},
  };
  for (const auto& each : cases) {
    CAPTURE(&each - cases);
    std::unique_ptr<AlertEnvelope> envelope;
    REQUIRE(AlertEnvelopeRead(Envelope(each.record), envelope));
    CHECK(envelope->word1 == 7);
    CHECK(envelope->textA == "x");
    Bytes written;
    CHECK(AlertEnvelopeWrite(envelope.get(), written));
    CHECK(written == Envelope(each.rewritten));
    CHECK(AlertEnvelopeSize(envelope.get()) == written.size());
  }
}

TEST_CASE("a truncated or lying alert record or envelope is refused") {
  std::unique_ptr<AlertRecord> record;
  for (size_t size = 0; size < kVersion42.size(); ++size) {
    CHECK_FALSE(AlertRecordRead({kVersion42.data(), size}, record));
  }
  const struct {
    size_t offset;
    // In order: an unknown version, a text length beyond the data, a text whose terminator is
    // overwritten, and an entry count of 65535 where two entries follow.
    Bytes bytes;
  } lies[] = {{0, {41}}, {2, {255, 255, 255, 255}}, {7, {'!'}}, {28, {255, 255}}};
  for (const auto& lie : lies) {
    CAPTURE(lie.offset);
    Bytes data = kVersion42;
    std::ranges::copy(lie.bytes, data.begin() + lie.offset);
    CHECK_FALSE(AlertRecordRead(data, record));
    CHECK_FALSE(record);
  }

  std::unique_ptr<AlertEnvelope> envelope;
  Bytes data = Envelope(kVersion42);
  for (size_t size = 0; size < data.size(); ++size) {
    CHECK_FALSE(AlertEnvelopeRead({data.data(), size}, envelope));
  }
  // Added to the four bytes of the size word, this size wraps to 0 in 32 bits, so a bounds check
  // by plain addition would accept it.
  standin::PutWord(data, 0, 0xFFFFFFFC);
  CHECK_FALSE(AlertEnvelopeRead(data, envelope));
  CHECK_FALSE(envelope);
}

TEST_CASE("an alert's severity picks its icon") {
  const uint32_t icons[] = {0x30, 0x40, 0x30, 0x10, 0x10, 0x10, 0x30};
  for (AlertRecord record; record.severity < std::size(icons); ++record.severity) {
    CHECK(AlertIconType(record) == icons[record.severity]);
  }
}
