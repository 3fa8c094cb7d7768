/*
 * Turns plain records into the bytes of one message and, for a spyware item alone, reads them
 * back. The offsets at the top fix the layouts: an encoder makes a block of full size and puts
 * words and texts in their places. Short messages about a task go through TaskMessage instead,
 * which puts a size word and the task in front. For Statistics and Infection the record's id
 * decides whether the block travels bare or inside such a frame, so the id must be set before
 * encoding. Nothing is kept between calls.
 */
#include "standins/services/scan_records.h"

namespace standin {
namespace {

// A text with a fixed place and a fixed room in bytes. Where such a field comes last, End() is the
// size of the whole record: 1568 + 1024 makes a ScanStart 2592 bytes long.
struct TextField {
  size_t offset;
  size_t room;

  [[nodiscard]] constexpr size_t End() const { return offset + room; }
};

namespace start {
constexpr size_t kSize = 0;
constexpr size_t kTask = 4;
constexpr size_t kKind = 268;
constexpr size_t kOptions = 296;
constexpr size_t kTargetCount = 1564;
constexpr TextField kTargets{1568, 1024};
}  // namespace start

namespace info {
constexpr size_t kTargetCount = 4;
constexpr size_t kActsFor = 12;
constexpr size_t kVirusAction = 24;
constexpr size_t kTask = 28;
constexpr size_t kLabelChoice = 36;
constexpr size_t kFlags = 1064;
constexpr TextField kTargets{1072, 1016};
}  // namespace info

namespace statistics {
constexpr size_t kTask = 8;
constexpr size_t kStatus = 12;
constexpr size_t kKind = 16;
constexpr size_t kScanned = 20;
constexpr size_t kInfected = 24;
constexpr size_t kHandled1 = 28;
constexpr size_t kHandled2 = 32;
constexpr size_t kHandled3 = 36;
// Does not follow on from the third count, which ends at 40; the bytes from there to 48 are not
// filled in.
constexpr size_t kHandled4 = 48;
constexpr TextField kPath{60, 1024};
}  // namespace statistics

namespace infection {
constexpr size_t kTask = 12;
constexpr TextField kPath{276, 1292};
constexpr size_t kResult = 1568;
constexpr size_t kReportKind = 1572;
constexpr size_t kObjectType = 1580;
constexpr TextField kName{2608, 128};
constexpr TextField kDetail{2736, 2052};
constexpr size_t kItemFlags = 4788;
constexpr size_t kActionFlags = 4792;
// This record ends with a word and not with a text, so its size is written out: 4792 + 4.
constexpr size_t kSize = 4796;
}  // namespace infection

namespace spyware {
constexpr size_t kTask = 4;
constexpr size_t kFindingTask = 12;
constexpr size_t kResult = 16;
constexpr size_t kHandled = 20;
constexpr size_t kFlags = 32;
constexpr TextField kType{48, 32};
constexpr TextField kExclusionNote{80, 32};
constexpr TextField kCategory{112, 64};
constexpr size_t kScore = 176;
constexpr TextField kExclusionKey{180, 32};
constexpr TextField kPath{212, 1040};
}  // namespace spyware

constexpr size_t kPathRoom = 1024;

void Put(Bytes& bytes, TextField field, std::string_view text) {
  PutText(bytes, field.offset, field.room, text);
}

// Gives the path its full room, so that the size of the message does not depend on the length of
// the path.
Bytes PathField(std::string_view path) {
  Bytes bytes(kPathRoom);
  PutText(bytes, 0, kPathRoom, path);
  return bytes;
}

// A size word, the task, more words and a tail: the form of most messages about a task.
Message TaskMessage(uint32_t id, uint32_t task, const Bytes& words, const Bytes& tail = {}) {
  // The size is known only after joining, so a zero holds its place until then. It counts itself
  // too: a TaskStarted is three words and says 12.
  Bytes bytes = Join({Words({0, task}), words, tail});
  PutWord(bytes, 0, bytes.size());
  return {id, std::move(bytes)};
}

}  // namespace

// Serves both the query and the start, which differ in nothing but the id.
Message Encode(const ScanStart& record) {
  Bytes bytes(start::kTargets.End());
  PutWord(bytes, start::kSize, bytes.size());
  PutWord(bytes, start::kTask, record.task);
  PutWord(bytes, start::kKind, record.kind);
  PutWord(bytes, start::kOptions, record.options);
  PutWord(bytes, start::kTargetCount, record.targets.size());
  PutTexts(bytes, start::kTargets.offset, start::kTargets.room, record.targets);
  return {record.id, std::move(bytes)};
}

Message Encode(const TaskStarted& record) {
  return TaskMessage(MSG_SCAN_TASK_STARTED, record.task, Words({record.options}));
}

// Unlike ScanStart, this block is given no size word. The one byte of flags is widened to a word.
Message Encode(const TaskInfo& record) {
  Bytes bytes(info::kTargets.End());
  PutWord(bytes, info::kTargetCount, record.targets.size());
  PutWord(bytes, info::kActsFor, record.actsFor);
  PutWord(bytes, info::kVirusAction, record.virusAction);
  PutWord(bytes, info::kTask, record.task);
  PutWord(bytes, info::kLabelChoice, record.labelChoice);
  PutWord(bytes, info::kFlags, record.flags);
  PutTexts(bytes, info::kTargets.offset, info::kTargets.room, record.targets);
  return {MSG_SCAN_TASK_INFO, std::move(bytes)};
}

// Five words come first, so the path begins at byte 20 and the message has 20 + 1024 = 1044 bytes.
Message Encode(const ScanObject& record) {
  return TaskMessage(MSG_SCAN_OBJECT, record.task, Words({record.options, 0, record.scanned}),
                     PathField(record.path));
}

Message Encode(const Statistics& record) {
  Bytes bytes(statistics::kPath.End());
  PutWord(bytes, statistics::kTask, record.task);
  PutWord(bytes, statistics::kStatus, record.status);
  PutWord(bytes, statistics::kKind, record.kind);
  PutWord(bytes, statistics::kScanned, record.scanned);
  PutWord(bytes, statistics::kInfected, record.infected);
  PutWord(bytes, statistics::kHandled1, record.handled1);
  PutWord(bytes, statistics::kHandled2, record.handled2);
  PutWord(bytes, statistics::kHandled3, record.handled3);
  PutWord(bytes, statistics::kHandled4, record.handled4);
  Put(bytes, statistics::kPath, record.path);
  // Progress alone is framed: size, task and a zero word come before the block, which moves its
  // offsets on by 12. The task is then found twice, at 4 and at 12 + 8 = 20. The notice and the
  // status go out bare.
  if (record.id != MSG_SCAN_PROGRESS) return {record.id, std::move(bytes)};
  return TaskMessage(record.id, record.task, Words({0}), bytes);
}

Message Encode(const Infection& record) {
  Bytes bytes(infection::kSize);
  PutWord(bytes, infection::kTask, record.task);
  Put(bytes, infection::kPath, record.path);
  PutWord(bytes, infection::kResult, record.result);
  PutWord(bytes, infection::kReportKind, record.reportKind);
  PutWord(bytes, infection::kObjectType, record.objectType);
  Put(bytes, infection::kName, record.name);
  Put(bytes, infection::kDetail, record.detail);
  PutWord(bytes, infection::kItemFlags, record.itemFlags);
  PutWord(bytes, infection::kActionFlags, record.actionFlags);
  if (record.id == MSG_INFECTION_FOUND) return {record.id, std::move(bytes)};
  // The third word of the frame tells an answer to an item action from a scan's own finding, which
  // repeats the task there. For MSG_SCAN_INFECTION `ofItemAction` has no effect.
  const bool isAnswer = record.id == MSG_ITEM_ACTION_RESULT && record.ofItemAction;
  return TaskMessage(record.id, record.task, Words({isAnswer ? kItemAction : record.task}), bytes);
}

Message Encode(const Spyware& record) {
  Bytes bytes(spyware::kPath.End());
  PutWord(bytes, spyware::kTask, record.task);
  // The record names its task in two places, and both get the same id.
  PutWord(bytes, spyware::kFindingTask, record.task);
  PutWord(bytes, spyware::kResult, record.result);
  PutWord(bytes, spyware::kHandled, record.handled ? 1 : 0);
  PutWord(bytes, spyware::kFlags, record.flags);
  Put(bytes, spyware::kType, record.type);
  Put(bytes, spyware::kExclusionNote, record.exclusionNote);
  Put(bytes, spyware::kCategory, record.category);
  // A negative score survives the trip, as DecodeSpywareItem casts the word back to int.
  PutWord(bytes, spyware::kScore, static_cast<uint32_t>(record.score));
  Put(bytes, spyware::kExclusionKey, record.exclusionKey);
  Put(bytes, spyware::kPath, record.path);
  return {MSG_SPYWARE_ITEM_FOUND, std::move(bytes)};
}

// The code is the fifth word, at byte 16, after the mark of an item action and a zero.
Message Encode(const ActionStatus& record) {
  return TaskMessage(MSG_ITEM_ACTION_STATUS, record.task, Words({kItemAction, 0, record.code}));
}

Message Encode(const ScanFinished& record) {
  return TaskMessage(MSG_SCAN_FINISHED, record.task,
                     Words({record.options, record.scanned, record.status}));
}

// No size word here: the task comes first, and the length varies with the path.
Message Encode(const ReportPath& record) {
  return {MSG_SCAN_REPORT_PATH, Join({Words({record.task, 0, 0}), Text(record.path)})};
}

Message Encode(const UpdateResult& record) {
  return {MSG_UPDATE_RESULT, Words({record.code, record.detail})};
}

Message Encode(const ScanCommand& record) {
  return {MSG_START_SCAN_COMMAND,
          Join({Words({record.type, record.processId, record.token}), Text(record.path)})};
}

// Works on its own copy, so the caller's record stays as it was. The item flags are added to, but
// the action flags are replaced, which drops any preset action: the default 0x1E200 becomes
// 0x1E020.
Infection AsSuspected(Infection infection) {
  infection.name = "hidden file";
  infection.detail = "Hidden file";
  infection.itemFlags |= item_flag::kHidden;
  infection.actionFlags = action_flag::kMayDoAll | action_flag::kSuspected;
  return infection;
}

// The new id also changes the form, since Encode sends MSG_INFECTION_FOUND without a frame.
Infection AsRealTime(Infection infection) {
  infection.id = MSG_INFECTION_FOUND;
  infection.task = kRealTimeTask;
  return infection;
}

// Reads at the offsets that Encode(Spyware) writes to. Task, result and handled keep the defaults
// of the struct, so the task is kDefaultTask here and says nothing about where the item came from.
Spyware DecodeSpywareItem(const Bytes& report) {
  return {.path = TextAt(report, spyware::kPath.offset),
          .type = TextAt(report, spyware::kType.offset),
          .category = TextAt(report, spyware::kCategory.offset),
          .flags = WordAt(report, spyware::kFlags),
          .score = static_cast<int>(WordAt(report, spyware::kScore)),
          .exclusionKey = TextAt(report, spyware::kExclusionKey.offset),
          .exclusionNote = TextAt(report, spyware::kExclusionNote.offset)};
}

}  // namespace standin
