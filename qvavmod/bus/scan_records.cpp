#include "qvavmod/bus/scan_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "qvavmod/bus/record_reader.h"

namespace {

// Most messages about a task begin with their size, the task and its option flags.
constexpr size_t kTaskAt = 4;
constexpr size_t kOptionsAt = 8;
constexpr size_t kBodyAt = 12;

constexpr size_t kStartOptionsAt = 296;

template <typename Record>
std::optional<Record> IfWhole(const RecordReader& reader, Record record) {
  return reader.Ok() ? std::optional(std::move(record)) : std::nullopt;
}

RecordBytes BodyOf(RecordBytes data) { return data.subspan(std::min(kBodyAt, data.size())); }

// The list ends with an empty text, with its field or with the record.
std::vector<CString> ReadTargets(RecordReader& reader, size_t offset, size_t fieldSize) {
  std::vector<CString> targets;
  const size_t end = std::min(offset + fieldSize, reader.Size());
  while (offset < end) {
    const std::string_view target = reader.TextAt(offset);
    if (target.empty()) break;
    targets.emplace_back(target.substr(0, end - offset));
    offset += target.size() + 1;
  }
  return targets;
}

}  // namespace

uint32_t RawBlock::Get(Word word) const {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[static_cast<size_t>(word)], sizeof value);
  return value;
}

void RawBlock::Set(Word word, uint32_t value) {
  std::memcpy(&bytes[static_cast<size_t>(word)], &value, sizeof value);
}

CString RawBlock::Get(Field field) const {
  const auto rest = std::span(bytes).subspan(static_cast<size_t>(field));
  return std::string(rest.begin(), std::ranges::find(rest, 0));
}

std::optional<ScanStartQuery> DecodeScanStartQuery(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(
      reader,
      ScanStartQuery{.startRecord = data.first(std::min<size_t>(reader.U32At(0), data.size())),
                     .options = reader.U32At(kStartOptionsAt)});
}

std::optional<ScanStartRecord> DecodeScanStart(RecordBytes data) {
  RecordReader reader(data);
  ScanStartRecord record{.taskId = reader.U32At(kTaskAt),
                         .scanKind = reader.U32At(268),
                         .options = reader.U32At(kStartOptionsAt),
                         .targetCount = reader.U32At(1564),
                         .targets = {}};
  if (record.targetCount != 0) record.targets = ReadTargets(reader, 1568, 1024);
  return IfWhole(reader, std::move(record));
}

std::optional<ScanTaskStartRecord> DecodeScanTaskStart(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, ScanTaskStartRecord{.taskId = reader.U32At(kTaskAt),
                                             .options = reader.U32At(kOptionsAt)});
}

std::optional<ScanTaskInfoRecord> DecodeScanTaskInfo(RecordBytes data) {
  RecordReader reader(data);
  const RecordBytes flags = reader.BytesAt(1064, 1);
  return IfWhole(reader, ScanTaskInfoRecord{.targetCount = reader.U32At(4),
                                            .pageTaskId = reader.U32At(12),
                                            .virusAction = reader.U32At(24),
                                            .taskId = reader.U32At(28),
                                            .labelChoice = reader.U32At(36),
                                            .flags = flags.empty() ? uint8_t{0} : flags.front(),
                                            .targets = ReadTargets(reader, 1072, 1016)});
}

std::optional<ScanObjectRecord> DecodeScanObject(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, ScanObjectRecord{.taskId = reader.U32At(kTaskAt),
                                          .options = reader.U32At(kOptionsAt),
                                          .scanned = reader.U32At(16),
                                          .objectName = reader.TextAt(20)});
}

std::optional<ScanFinishedRecord> DecodeScanFinished(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, ScanFinishedRecord{.taskId = reader.U32At(kTaskAt),
                                            .options = reader.U32At(kOptionsAt),
                                            .scanned = reader.U32At(12),
                                            .endStatus = reader.U32At(16)});
}

std::optional<ScanReportPathRecord> DecodeScanReportPath(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader,
                 ScanReportPathRecord{.taskId = reader.U32At(0),
                                      .path = data.size() > kBodyAt ? reader.TextAt(kBodyAt) : ""});
}

std::optional<SpywareItemReport> DecodeSpywareItemReport(RecordBytes data) {
  RecordReader reader(data);
  SpywareItemReport report{.taskId = reader.U32At(kTaskAt), .raw = {}};
  std::ranges::copy(reader.BytesAt(kBodyAt, RawBlock::kSize), report.raw.bytes.begin());
  // The name is the last text of the block, so the others end when it does.
  constexpr auto kNameAt = static_cast<size_t>(RawBlock::Field::Name);
  reader.TextAt(kBodyAt + kNameAt, RawBlock::kSize - kNameAt);
  return IfWhole(reader, report);
}

std::optional<ItemActionStatusRecord> DecodeItemActionStatus(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader,
                 ItemActionStatusRecord{.taskId = reader.U32At(kTaskAt), .code = reader.U32At(16)});
}

std::optional<ItemActionResultRecord> DecodeItemActionResult(RecordBytes data) {
  std::optional<InfectionReport> report = DecodeScanInfection(data);
  if (!report) return std::nullopt;
  RecordReader reader(data);
  return ItemActionResultRecord{.taskId = reader.U32At(kTaskAt),
                                .options = reader.U32At(kOptionsAt),
                                .report = std::move(*report)};
}

std::optional<ScanCommand> DecodeScanCommand(RecordBytes data) {
  RecordReader reader(data);
  const uint32_t type = reader.U32();
  return IfWhole(reader, ScanCommand{.type = type,
                                     .callerProcessId = reader.U32(),
                                     .callerToken = reader.U32(),
                                     .path = type == ScanCommand::kPathType ? reader.Text() : ""});
}

std::optional<ScanStatisticsRecord> DecodeScanStatistics(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, ScanStatisticsRecord{.taskId = reader.U32At(8),
                                              .endCode = reader.U32At(12),
                                              .kind = reader.U32At(16),
                                              .scanned = reader.U32At(20),
                                              .infected = reader.U32At(24),
                                              .handled1 = reader.U32At(28),
                                              .handled2 = reader.U32At(32),
                                              .handled3 = reader.U32At(36),
                                              .handled4 = reader.U32At(48),
                                              .objectName = reader.TextAt(60)});
}

std::optional<ScanStatisticsRecord> DecodeScanProgress(RecordBytes data) {
  std::optional<ScanStatisticsRecord> record = DecodeScanStatistics(BodyOf(data));
  if (record) record->taskId = RecordReader(data).U32At(kTaskAt);
  return record;
}

std::optional<InfectionReport> DecodeInfectionReport(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, InfectionReport{.taskId = reader.U32At(12),
                                         .objectPath = reader.TextAt(276),
                                         .result = reader.U32At(1568),
                                         .reportKind = reader.U32At(1572),
                                         .objectType = reader.U32At(1580),
                                         .infectionName = reader.TextAt(2608),
                                         .secondText = reader.TextAt(2736),
                                         .itemFlags = reader.U32At(4788),
                                         .actionFlags = reader.U32At(4792)});
}

std::optional<InfectionReport> DecodeScanInfection(RecordBytes data) {
  return DecodeInfectionReport(BodyOf(data));
}
