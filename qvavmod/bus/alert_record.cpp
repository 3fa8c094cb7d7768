#include "qvavmod/bus/alert_record.h"

#include <algorithm>
#include <cstring>

#include "framework/win32.h"
#include "qvavmod/bus/record_reader.h"
#include "qvavmod/bus/record_writer.h"

namespace {

constexpr uint16_t kVersionWithFiveTexts = 34;

constexpr uint16_t kSeverityInformation = 1;
constexpr uint16_t kFirstSeverityOfError = 3;
constexpr uint16_t kLastSeverityOfError = 5;

// On the wire a text is its size with the NUL, 0 when absent, and then its bytes.
void WriteText(RecordWriter& writer, const AlertText& text) {
  if (text) {
    writer.U32(AlertTextLength(text->c_str()) + 1).Text(text->c_str());
  } else {
    writer.U32(0);
  }
}

AlertText ReadText(RecordReader& reader) {
  const auto bytes = reader.Bytes(reader.U32());
  if (bytes.empty()) return std::nullopt;
  if (bytes.back() == 0) return reinterpret_cast<const char*>(bytes.data());
  reader.Fail();
  return std::nullopt;
}

}  // namespace

uint32_t AlertTextLength(const char* text) {
  return text != nullptr ? std::min<size_t>(std::strlen(text), INT32_MAX) : 0;
}

uint32_t AlertRecordSize(const AlertRecord* record) {
  std::vector<uint8_t> buffer;
  return AlertRecordWrite(record, buffer) ? buffer.size() : 0;
}

bool AlertRecordWrite(const AlertRecord* record, std::vector<uint8_t>& buffer) {
  if (record == nullptr || record->version != kAlertRecordVersion) return false;
  if (record->entries.size() > UINT16_MAX) return false;

  RecordWriter writer;
  writer.U16(record->version);
  WriteText(writer, record->text1);
  WriteText(writer, record->text2);
  writer.U16(record->value1).U16(record->severity);
  WriteText(writer, record->text3);
  WriteText(writer, record->text4);
  writer.U16(static_cast<uint16_t>(record->entries.size()));
  for (const AlertText& entry : record->entries) WriteText(writer, entry);
  WriteText(writer, record->text5);
  writer.U16(record->value2);
  WriteText(writer, record->text6);
  WriteText(writer, record->text7);
  buffer = writer.Record();
  return true;
}

bool AlertRecordRead(std::span<const uint8_t> data, std::unique_ptr<AlertRecord>& record) {
  record.reset();
  RecordReader reader(data);
  const uint16_t version = reader.U16();
  if (version != kAlertRecordVersion && version != kVersionWithFiveTexts) return false;

  auto read = std::make_unique<AlertRecord>();
  read->text1 = ReadText(reader);
  read->text2 = ReadText(reader);
  read->value1 = reader.U16();
  read->severity = reader.U16();
  read->text3 = ReadText(reader);
  read->text4 = ReadText(reader);
  const uint16_t entryCount = reader.U16();
  while (read->entries.size() < entryCount && reader.Ok()) {
    read->entries.push_back(ReadText(reader));
  }
  read->text5 = ReadText(reader);
  read->value2 = reader.U16();
  if (version == kAlertRecordVersion) {
    read->text6 = ReadText(reader);
    read->text7 = ReadText(reader);
  }
  if (reader.Ok()) record = std::move(read);
  return reader.Ok();
}

bool AlertRecordFree(std::unique_ptr<AlertRecord>& record) {
  if (!record || record->version != kAlertRecordVersion) return false;
  record.reset();
  return true;
}

uint32_t AlertEnvelopeSize(const AlertEnvelope* envelope) {
  std::vector<uint8_t> buffer;
  return AlertEnvelopeWrite(envelope, buffer) ? buffer.size() : 0;
}

bool AlertEnvelopeWrite(const AlertEnvelope* envelope, std::vector<uint8_t>& buffer) {
  if (envelope == nullptr) return false;
  std::vector<uint8_t> record;
  if (!AlertRecordWrite(envelope->record.get(), record)) record.clear();

  RecordWriter writer;
  writer.U32(record.size()).Bytes(record).U32(envelope->word1).U32(envelope->word2);
  WriteText(writer, envelope->textA);
  WriteText(writer, envelope->textB);
  WriteText(writer, envelope->textC);
  buffer = writer.Record();
  return true;
}

bool AlertEnvelopeRead(std::span<const uint8_t> data, std::unique_ptr<AlertEnvelope>& envelope) {
  envelope.reset();
  RecordReader reader(data);
  auto read = std::make_unique<AlertEnvelope>();
  static_cast<void>(AlertRecordRead(reader.Bytes(reader.U32()), read->record));
  read->word1 = reader.U32();
  read->word2 = reader.U32();
  read->textA = ReadText(reader);
  read->textB = ReadText(reader);
  read->textC = ReadText(reader);
  if (reader.Ok()) envelope = std::move(read);
  return reader.Ok();
}

bool AlertEnvelopeFree(std::unique_ptr<AlertEnvelope>& envelope) {
  if (!envelope) return false;
  envelope.reset();
  return true;
}

uint32_t AlertIconType(const AlertRecord& record) {
  if (record.severity == kSeverityInformation) return MB_ICONINFORMATION;
  const bool isError =
      record.severity >= kFirstSeverityOfError && record.severity <= kLastSeverityOfError;
  return isError ? MB_ICONHAND : MB_ICONEXCLAMATION;
}
