#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvavmod/bus/record_reader.h"
#include "qvavmod/bus/record_writer.h"
#include "qvavmod/bus/scan_records.h"
#include "sdk/qvavmsg.h"
#include "standins/services/scan_records.h"
#include "tests/sdk/records.h"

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

// A service that knows only the C header lays out the records at its offsets. The module finds
// every field there, and the bytes are those that the stand-in service lays out by its own offsets.
TEST_CASE("the records that a service lays out with the C header alone are read field by field") {
  const char* const targets[] = {"C:\\Files", "D:\\"};
  const CTaskInfo info = {.task = 12,
                          .pageTask = 7,
                          .virusAction = QVAV_ACTION_QUARANTINE,
                          .labelChoice = 1,
                          .targetKinds = QVAV_OPTION_TARGETS,
                          .targets = targets,
                          .targetCount = 2};
  std::vector<uint8_t> bytes(QVAV_SCAN_TASK_INFO_SIZE);
  REQUIRE(LayOutTaskInfo(&info, bytes.data()));
  const ScanTaskInfoRecord task = DecodeScanTaskInfo(bytes).value();
  CHECK(task.taskId == info.task);
  CHECK(task.pageTaskId == info.pageTask);
  CHECK(task.virusAction == info.virusAction);
  CHECK(task.labelChoice == info.labelChoice);
  CHECK(task.flags == info.targetKinds);
  CHECK(task.targetCount == 2);
  CHECK(task.targets == std::vector<CString>{targets[0], targets[1]});
  CHECK(bytes == standin::Encode(standin::TaskInfo{.task = info.task,
                                                   .actsFor = info.pageTask,
                                                   .virusAction = info.virusAction,
                                                   .labelChoice = info.labelChoice,
                                                   .flags = info.targetKinds,
                                                   .targets = {targets[0], targets[1]}})
                     .data);

  const CInfection infection = {
      .task = QVAV_TASK_REAL_TIME,
      .path = "C:\\Files\\infected.exe",
      .result = QVAV_RESULT_DELETED,
      .kind = QVAV_REPORT_KIND_SKIPPED,
      .objectType = QVAV_OBJECT_TYPE_FIRST_DRIVE + 1,
      .name = "Sample.Virus.A",
      .secondText = "a second text",
      .itemFlags = QVAV_ITEM_FLAG_NO_DISINFECTION | QVAV_ITEM_KIND_UNTOUCHABLE
                                                        << QVAV_ITEM_KIND_SHIFT,
      .actionFlags = QVAV_ACTION_FLAG_PRESET_QUARANTINE | QVAV_ACTION_FLAG_ALLOW_QUARANTINE |
                     QVAV_ACTION_FLAG_ALLOW_DELETE | QVAV_ACTION_FLAG_RESTART_NEEDED};
  bytes.assign(QVAV_INFECTION_REPORT_SIZE, 0);
  REQUIRE(LayOutInfectionReport(&infection, bytes.data()));
  const InfectionReport report = DecodeInfectionReport(bytes).value();
  CHECK(report.taskId == infection.task);
  CHECK(report.objectPath == infection.path);
  CHECK(report.result == infection.result);
  CHECK(report.reportKind == infection.kind);
  CHECK(report.objectType == infection.objectType);
  CHECK(report.infectionName == infection.name);
  CHECK(report.secondText == infection.secondText);
  CHECK(report.itemFlags == infection.itemFlags);
  CHECK(report.actionFlags == infection.actionFlags);
  CHECK(bytes == standin::Encode(standin::Infection{.id = standin::MSG_INFECTION_FOUND,
                                                    .task = infection.task,
                                                    .path = infection.path,
                                                    .name = infection.name,
                                                    .detail = infection.secondText,
                                                    .result = infection.result,
                                                    .reportKind = infection.kind,
                                                    .objectType = infection.objectType,
                                                    .itemFlags = infection.itemFlags,
                                                    .actionFlags = infection.actionFlags})
                     .data);
}

// The same for the messages that begin with the head of a task, whose bodies the service lays out
// after it, and the stand-in by words in sequence.
TEST_CASE(
    "the task messages that a service lays out with the C header alone are read field by field") {
  const CScanFinished finished = {.task = 12,
                                  .options = QVAV_OPTION_ITEM_ACTION,
                                  .scanned = 40,
                                  .endCode = QVAV_SCAN_END_STOPPED};
  std::vector<uint8_t> bytes(QVAV_SCAN_FINISHED_SIZE);
  REQUIRE(LayOutScanFinished(&finished, bytes.data()));
  const ScanFinishedRecord end = DecodeScanFinished(bytes).value();
  CHECK(end.taskId == finished.task);
  CHECK(end.options == finished.options);
  CHECK(end.scanned == finished.scanned);
  CHECK(end.endStatus == finished.endCode);
  CHECK(bytes == standin::Encode(standin::ScanFinished{.task = finished.task,
                                                       .options = finished.options,
                                                       .scanned = finished.scanned,
                                                       .status = finished.endCode})
                     .data);

  const CActionStatus status = {
      .task = 13, .options = QVAV_OPTION_ITEM_ACTION, .code = QVAV_ERROR_RESTART_NEEDED};
  bytes.assign(QVAV_ITEM_ACTION_STATUS_SIZE, 0);
  REQUIRE(LayOutActionStatus(&status, bytes.data()));
  const ItemActionStatusRecord action = DecodeItemActionStatus(bytes).value();
  CHECK(action.taskId == status.task);
  CHECK(action.code == status.code);
  CHECK(bytes ==
        standin::Encode(standin::ActionStatus{.task = status.task, .code = status.code}).data);

  const standin::Message stand = standin::Encode(standin::ScanObject{
      .task = 14, .options = QVAV_OPTION_TARGETS, .scanned = 3, .path = "C:\\Files\\a.txt"});
  const CScanObject object = {
      .task = 14, .options = QVAV_OPTION_TARGETS, .scanned = 3, .name = "C:\\Files\\a.txt"};
  bytes.assign(stand.data.size(), 0);
  REQUIRE(LayOutScanObject(&object, bytes.data(), bytes.size()));
  const ScanObjectRecord scanned = DecodeScanObject(bytes).value();
  CHECK(scanned.taskId == object.task);
  CHECK(scanned.options == object.options);
  CHECK(scanned.scanned == object.scanned);
  CHECK(scanned.objectName == object.name);
  CHECK(bytes == stand.data);
}
