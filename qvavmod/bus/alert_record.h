// The notification record of the product's client libraries, its envelope, and their wire format.
// Plain values: any thread may use its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The wire tells an absent text from an empty one. A text ends at its first NUL.
using AlertText = std::optional<std::string>;

inline constexpr uint16_t kAlertRecordVersion = 42;

struct AlertRecord {
  uint16_t version = kAlertRecordVersion;
  AlertText text1;
  AlertText text2;
  uint16_t value1 = 0;
  uint16_t severity = 0;
  AlertText text3;
  AlertText text4;
  std::vector<AlertText> entries;  // Their number is the `entryCount` of the wire, a u16.
  AlertText text5;
  uint16_t value2 = 0;
  AlertText text6;
  AlertText text7;

  bool operator==(const AlertRecord&) const = default;
};

struct AlertEnvelope {
  std::unique_ptr<AlertRecord> record;
  uint32_t word1 = 0;
  uint32_t word2 = 0;
  AlertText textA;
  AlertText textB;
  AlertText textC;
};

// Without the NUL; 0 for no text.
uint32_t AlertTextLength(const char* text);

// The written size; 0 when there is no record or it cannot be written.
uint32_t AlertRecordSize(const AlertRecord* record);
// Needs a record of the current version whose entries can be counted in a u16.
[[nodiscard]] bool AlertRecordWrite(const AlertRecord* record, std::vector<uint8_t>& buffer);
// Also reads version 34, and gives it the current version. `record` is empty after a failure.
[[nodiscard]] bool AlertRecordRead(std::span<const uint8_t> data,
                                   std::unique_ptr<AlertRecord>& record);
// Refuses a record of another version.
bool AlertRecordFree(std::unique_ptr<AlertRecord>& record);

// A record that cannot be written, or read, is left out; the rest of the envelope still goes.
uint32_t AlertEnvelopeSize(const AlertEnvelope* envelope);
[[nodiscard]] bool AlertEnvelopeWrite(const AlertEnvelope* envelope, std::vector<uint8_t>& buffer);
[[nodiscard]] bool AlertEnvelopeRead(std::span<const uint8_t> data,
                                     std::unique_ptr<AlertEnvelope>& envelope);
bool AlertEnvelopeFree(std::unique_ptr<AlertEnvelope>& envelope);

// The MB_ICON flag for the record's severity.
uint32_t AlertIconType(const AlertRecord& record);
