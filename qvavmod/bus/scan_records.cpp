/*
 * Turns the bytes of the service's messages into structs. A decoder typically puts a RecordReader
 * over the message, reads its fields without checking them one by one, and lets IfWhole turn the
 * reader's one failure flag into an empty result. Where a record comes behind a task's header,
 * BodyOf cuts the header off and the decoder of the bare record does the rest.
 */
#include "qvavmod/bus/scan_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "qvavmod/bus/record_reader.h"

namespace {

// Most messages about a task begin with their size, the task and its option flags.
constexpr size_t kTaskAt = QVAV_TASK_MESSAGE_OFFSET_TASK;
constexpr size_t kOptionsAt = QVAV_TASK_MESSAGE_OFFSET_OPTIONS;
constexpr size_t kBodyAt = QVAV_TASK_MESSAGE_OFFSET_BODY;

// The block is the last part of the report, so reading all of it also proves that the report is
// complete.
static_assert(QVAV_SPYWARE_REPORT_SIZE == QVAV_SPYWARE_REPORT_OFFSET_BLOCK + RawBlock::kSize);

// The lists of targets reach to the end of their records.
constexpr size_t kStartTargetsRoom = QVAV_SCAN_START_SIZE - QVAV_SCAN_START_OFFSET_TARGETS;
constexpr size_t kTaskTargetsRoom = QVAV_SCAN_TASK_INFO_SIZE - QVAV_SCAN_TASK_INFO_OFFSET_TARGETS;
// These sizes bound ReadTargets, so a change of the layout stops the build here instead of quietly
// moving the bound.
static_assert(kStartTargetsRoom == 1024 && kTaskTargetsRoom == 1016);
// The last words of the infection report end it.
static_assert(QVAV_INFECTION_REPORT_OFFSET_ACTION_FLAGS + sizeof(uint32_t) ==
              QVAV_INFECTION_REPORT_SIZE);

// The record comes as an argument, so all its reads are done before the body asks Ok. That is why
// callers can name the reader and read from it in the same call. Asking Ok at the call site,
// beside the reads, would lose this order.
template <typename Record>
std::optional<Record> IfWhole(const RecordReader& reader, Record record) {
  return reader.Ok() ? std::optional(std::move(record)) : std::nullopt;
}

// A message shorter than the header gives an empty body, on which the first read fails; subspan
// itself must not be asked to start past the end.
RecordBytes BodyOf(RecordBytes data) { return data.subspan(std::min(kBodyAt, data.size())); }

// The list ends with an empty text, with its field or with the record.
std::vector<CString> ReadTargets(RecordReader& reader, size_t offset, size_t fieldSize) {
  // A list of "C:" and "D:" takes 3 bytes for each with its NUL: the texts are read at 0 and 3,
  // and the empty text at 6 ends the list.
  std::vector<CString> targets;
  // A record that ends before the list gives an `end` at or below `offset`, so the list is empty
  // and the reader does not fail.
  const size_t end = std::min(offset + fieldSize, reader.Size());
  while (offset < end) {
    // The NUL is looked for up to the end of the record, not of the field. Without one the reader
    // fails and gives an empty text; the loop then stops, and IfWhole later drops the record.
    const std::string_view target = reader.TextAt(offset);
    if (target.empty()) break;
    // Cuts a text that runs over the field. One of 15 characters that starts 10 bytes before `end`
    // is kept as its first 10, and the next `offset` is past `end`.
    targets.emplace_back(target.substr(0, end - offset));
    offset += target.size() + 1;
  }
  return targets;
}

}  // namespace

// A Word's value is its byte offset in the block. The bytes have no alignment of their own, so the
// word is copied out, not read through a pointer.
uint32_t RawBlock::Get(Word word) const {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[static_cast<size_t>(word)], sizeof value);
  return value;
}

void RawBlock::Set(Word word, uint32_t value) {
  std::memcpy(&bytes[static_cast<size_t>(word)], &value, sizeof value);
}

// Works without a NUL too: the search then stops at the end of the block and the text is all that
// is left.
CString RawBlock::Get(Field field) const {
  const auto rest = std::span(bytes).subspan(static_cast<size_t>(field));
  return std::string(rest.begin(), std::ranges::find(rest, 0));
}

// The first word is the size that the start record claims. It is held to what really came: a claim
// of 2000 in a message of 1500 bytes gives 1500. The options are read from the whole message, so
// they must be there even when the claim is smaller.
std::optional<ScanStartQuery> DecodeScanStartQuery(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(
      reader,
      ScanStartQuery{.startRecord = data.first(std::min<size_t>(reader.U32At(0), data.size())),
                     .options = reader.U32At(QVAV_SCAN_START_OFFSET_OPTIONS)});
}

std::optional<ScanStartRecord> DecodeScanStart(RecordBytes data) {
  RecordReader reader(data);
  ScanStartRecord record{.taskId = reader.U32At(QVAV_SCAN_START_OFFSET_TASK),
                         .scanKind = reader.U32At(QVAV_SCAN_START_OFFSET_KIND),
                         .options = reader.U32At(QVAV_SCAN_START_OFFSET_OPTIONS),
                         .targetCount = reader.U32At(QVAV_SCAN_START_OFFSET_TARGET_COUNT),
                         .targets = {}};
  // With a count of 0 the list is not looked at, so leftover bytes there cannot fail the record.
  // The count is not compared with the list; use `targets.size()` to walk it.
  if (record.targetCount != 0) {
    record.targets = ReadTargets(reader, QVAV_SCAN_START_OFFSET_TARGETS, kStartTargetsRoom);
  }
  return IfWhole(reader, std::move(record));
}

std::optional<ScanTaskStartRecord> DecodeScanTaskStart(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, ScanTaskStartRecord{.taskId = reader.U32At(kTaskAt),
                                             .options = reader.U32At(kOptionsAt)});
}

std::optional<ScanTaskInfoRecord> DecodeScanTaskInfo(RecordBytes data) {
  RecordReader reader(data);
  // One byte has no read of its own. The span is empty when the record is too short, and front()
  // must not be called on it then.
  const RecordBytes flags = reader.BytesAt(QVAV_SCAN_TASK_INFO_OFFSET_TARGET_KINDS, 1);
  return IfWhole(reader, ScanTaskInfoRecord{
                             .targetCount = reader.U32At(QVAV_SCAN_TASK_INFO_OFFSET_TARGET_COUNT),
                             .pageTaskId = reader.U32At(QVAV_SCAN_TASK_INFO_OFFSET_PAGE_TASK),
                             .virusAction = reader.U32At(QVAV_SCAN_TASK_INFO_OFFSET_VIRUS_ACTION),
                             .taskId = reader.U32At(QVAV_SCAN_TASK_INFO_OFFSET_TASK),
                             .labelChoice = reader.U32At(QVAV_SCAN_TASK_INFO_OFFSET_LABEL_CHOICE),
                             .flags = flags.empty() ? uint8_t{0} : flags.front(),
                             .targets = ReadTargets(reader, QVAV_SCAN_TASK_INFO_OFFSET_TARGETS,
                                                    kTaskTargetsRoom)});
}

std::optional<ScanObjectRecord> DecodeScanObject(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader,
                 ScanObjectRecord{.taskId = reader.U32At(kTaskAt),
                                  .options = reader.U32At(kOptionsAt),
                                  .scanned = reader.U32At(QVAV_SCAN_OBJECT_OFFSET_SCANNED),
                                  .objectName = reader.TextAt(QVAV_SCAN_OBJECT_OFFSET_NAME)});
}

std::optional<ScanFinishedRecord> DecodeScanFinished(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader,
                 ScanFinishedRecord{.taskId = reader.U32At(kTaskAt),
                                    .options = reader.U32At(kOptionsAt),
                                    .scanned = reader.U32At(QVAV_SCAN_FINISHED_OFFSET_SCANNED),
                                    .endStatus = reader.U32At(QVAV_SCAN_FINISHED_OFFSET_END_CODE)});
}

// The path may be missing: a message that ends at or before it gives an empty path, not a failure.
// Once there is a byte of it, it must end in a NUL.
std::optional<ScanReportPathRecord> DecodeScanReportPath(RecordBytes data) {
  constexpr size_t kPathAt = QVAV_SCAN_REPORT_PATH_OFFSET_PATH;
  RecordReader reader(data);
  return IfWhole(reader,
                 ScanReportPathRecord{.taskId = reader.U32At(QVAV_SCAN_REPORT_PATH_OFFSET_TASK),
                                      .path = data.size() > kPathAt ? reader.TextAt(kPathAt) : ""});
}

std::optional<SpywareItemReport> DecodeSpywareItemReport(RecordBytes data) {
  RecordReader reader(data);
  SpywareItemReport report{.taskId = reader.U32At(QVAV_SPYWARE_REPORT_OFFSET_TASK), .raw = {}};
  // A report that is too short copies nothing and leaves the block zeroed; IfWhole then rejects
  // it.
  std::ranges::copy(reader.BytesAt(QVAV_SPYWARE_REPORT_OFFSET_BLOCK, RawBlock::kSize),
                    report.raw.bytes.begin());
  // The name is the last text of the block, so the others end when it does.
  constexpr auto kNameAt = static_cast<size_t>(RawBlock::Field::Name);
  // Called only for its effect on the reader, which fails when the name has no NUL. It has to come
  // before IfWhole.
  reader.TextAt(QVAV_SPYWARE_REPORT_OFFSET_BLOCK + kNameAt, RawBlock::kSize - kNameAt);
  return IfWhole(reader, report);
}

std::optional<ItemActionStatusRecord> DecodeItemActionStatus(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader,
                 ItemActionStatusRecord{.taskId = reader.U32At(kTaskAt),
                                        .code = reader.U32At(QVAV_ITEM_ACTION_STATUS_OFFSET_CODE)});
}

// The outer task and options come from the header, while `report` keeps the task that its own
// record names.
std::optional<ItemActionResultRecord> DecodeItemActionResult(RecordBytes data) {
  std::optional<InfectionReport> report = DecodeScanInfection(data);
  if (!report) return std::nullopt;
  // This reader needs no Ok: the report was read from behind the header, so the header is there.
  RecordReader reader(data);
  return ItemActionResultRecord{.taskId = reader.U32At(kTaskAt),
                                .options = reader.U32At(kOptionsAt),
                                .report = std::move(*report)};
}

std::optional<ScanCommand> DecodeScanCommand(RecordBytes data) {
  // The fields are read in sequence, so the reader's steps of 4 bytes must land on these offsets.
  static_assert(QVAV_SCAN_COMMAND_OFFSET_TYPE == 0 && QVAV_SCAN_COMMAND_OFFSET_PROCESS_ID == 4 &&
                QVAV_SCAN_COMMAND_OFFSET_TOKEN == 8 && QVAV_SCAN_COMMAND_OFFSET_PATHS == 12);
  RecordReader reader(data);
  const uint32_t type = reader.U32();
  // The braces are evaluated from left to right, so the initializers must stay in the order of the
  // message. For other types the bytes from 12 on are ignored.
  return IfWhole(reader, ScanCommand{.type = type,
                                     .callerProcessId = reader.U32(),
                                     .callerToken = reader.U32(),
                                     .path = type == ScanCommand::kPathType ? reader.Text() : ""});
}

std::optional<ScanStatisticsRecord> DecodeScanStatistics(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(reader, ScanStatisticsRecord{
                             .taskId = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_TASK),
                             .endCode = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_END_CODE),
                             .kind = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_KIND),
                             .scanned = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_SCANNED),
                             .infected = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_INFECTED),
                             .handled1 = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_HANDLED1),
                             .handled2 = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_HANDLED2),
                             .handled3 = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_HANDLED3),
                             .handled4 = reader.U32At(QVAV_SCAN_STATISTICS_OFFSET_HANDLED4),
                             .objectName = reader.TextAt(QVAV_SCAN_STATISTICS_OFFSET_OBJECT_NAME)});
}

std::optional<ScanStatisticsRecord> DecodeScanProgress(RecordBytes data) {
  std::optional<ScanStatisticsRecord> record = DecodeScanStatistics(BodyOf(data));
  // The header's task replaces the one in the statistics. Decoding the body has already shown that
  // the header is complete.
  if (record) record->taskId = RecordReader(data).U32At(kTaskAt);
  return record;
}

// The action flags end the record, so reading them fails a message shorter than
// QVAV_INFECTION_REPORT_SIZE, even if its texts are whole.
std::optional<InfectionReport> DecodeInfectionReport(RecordBytes data) {
  RecordReader reader(data);
  return IfWhole(
      reader,
      InfectionReport{.taskId = reader.U32At(QVAV_INFECTION_REPORT_OFFSET_TASK),
                      .objectPath = reader.TextAt(QVAV_INFECTION_REPORT_OFFSET_PATH),
                      .result = reader.U32At(QVAV_INFECTION_REPORT_OFFSET_RESULT),
                      .reportKind = reader.U32At(QVAV_INFECTION_REPORT_OFFSET_KIND),
                      .objectType = reader.U32At(QVAV_INFECTION_REPORT_OFFSET_OBJECT_TYPE),
                      .infectionName = reader.TextAt(QVAV_INFECTION_REPORT_OFFSET_NAME),
                      .secondText = reader.TextAt(QVAV_INFECTION_REPORT_OFFSET_SECOND_TEXT),
                      .itemFlags = reader.U32At(QVAV_INFECTION_REPORT_OFFSET_ITEM_FLAGS),
                      .actionFlags = reader.U32At(QVAV_INFECTION_REPORT_OFFSET_ACTION_FLAGS)});
}

std::optional<InfectionReport> DecodeScanInfection(RecordBytes data) {
  return DecodeInfectionReport(BodyOf(data));
}
