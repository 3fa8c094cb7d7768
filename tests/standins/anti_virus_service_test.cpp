/*
 * Sends raw requests to the anti-virus service over the bus and checks both the messages that come
 * back and what has become of the files on disk. Request builds the bytes of a scan request, and
 * ActionRequest alters such a request so that it acts on one file. ServiceFixture sends them:
 * Begin returns as soon as the task is accepted, while Run also waits until the service is idle.
 * Both start by clearing the peer's log, so whatever a test needs from an earlier request must be
 * copied out before the next one.
 */
#include <doctest/doctest.h>

#include "framework/path.h"
#include "tests/support/product.h"
#include "tests/support/wait.h"

namespace standin {
namespace {

using Ids = std::vector<uint32_t>;

// Offsets within whole messages.
constexpr size_t kInfectionPath = 12 + 276;
constexpr size_t kInfectionResult = 12 + 1568;
constexpr size_t kInfectionActionFlags = 12 + 4792;
// The two offsets are equal but belong to different messages: this one is read from
// MSG_SCAN_FINISHED, the other from MSG_ITEM_ACTION_STATUS.
constexpr size_t kEndStatus = 16;
constexpr size_t kStatusCode = 16;

// The options go in twice, at 16 and at 36, and ActionRequest relies on that: it replaces the word
// at 16 and leaves the one at 36. The targets have 2000 - 1308 = 692 bytes of room.
Message Request(uint32_t kind, uint32_t options, const std::vector<CString>& targets) {
  Bytes bytes(2000);
  PutWord(bytes, 0, bytes.size());
  PutWord(bytes, 4, kind);
  PutWord(bytes, 16, options);
  PutWord(bytes, 36, options);
  PutWord(bytes, 1304, targets.size());
  PutTexts(bytes, 1308, bytes.size() - 1308, targets);
  return {MSG_SCAN_REQUEST, bytes};
}

Message ActionRequest(uint32_t options, const CString& path, uint32_t page = kDefaultTask) {
  Message request = Request(kind::kTargets, option::kTarget | options, {path});
  PutWord(request.data, 16, kItemAction);
  // The page is the task that the action belongs to. The first test passes the task of its scan,
  // and then finds the deletion in the report of that scan.
  PutWord(request.data, 24, page);
  return request;
}

// A bare peer in the module's place.
struct ServiceFixture : test::Product {
  ServiceFixture() { REQUIRE(module.Start()); }

  uint32_t Begin(const Message& request) {
    // The log is cleared before the send, because the task may already be sending messages by the
    // time its answer arrives.
    module.ClearLog();
    const Answer answer = module.Send(OID_AV_SERVICE, request);
    REQUIRE(answer.status == QVMA_OK);
    return WordAt(answer.data, 4);
  }

  uint32_t Run(const Message& request) {
    const uint32_t task = Begin(request);
    REQUIRE(test::WaitUntil([this] { return service.IsIdle(); }));
    return task;
  }

  [[nodiscard]] Bytes Last(uint32_t id) const {
    // Without this check, back() would be called on an empty list when no such message came.
    REQUIRE(module.Count(id) > 0);
    return module.Received(id).back().data;
  }

  BusPeer module{UiModuleOid()};
};

TEST_CASE_FIXTURE(ServiceFixture, "a scan is announced, tells what it finds and leaves a report") {
  AddCleanFile("a.txt");
  const CString virus = AddSample("b&b.exe");
  AddSample("sub\\c.dll", {SampleKind::Spyware, "SampleBar"});

  const uint32_t task = Run(Request(7, option::kFullCheck, {"C:\\"}));

  // The clean file gives an object message alone. The virus and the spyware each give an object, a
  // finding and a progress message, and the path of the report comes before the last progress.
  CHECK(module.ReceivedIds() == Ids{MSG_SCAN_START_QUERY, MSG_SCAN_TASK_STARTED, MSG_SCAN_OBJECT,
                                    MSG_SCAN_OBJECT, MSG_SCAN_INFECTION, MSG_SCAN_PROGRESS,
                                    MSG_SCAN_OBJECT, MSG_SPYWARE_ITEM_FOUND, MSG_SCAN_PROGRESS,
                                    MSG_SCAN_REPORT_PATH, MSG_SCAN_PROGRESS, MSG_SCAN_FINISHED});
  CHECK(TextAt(Last(MSG_SCAN_INFECTION), kInfectionPath) == virus);
  CHECK(WordAt(Last(MSG_SCAN_PROGRESS), 12 + 20) == 3);
  // The second count stays at 1 although a spyware item was found as well.
  CHECK(WordAt(Last(MSG_SCAN_PROGRESS), 12 + 24) == 1);
  CHECK(Examine(virus).sample);

  // The path is copied out here because the Run below clears the log.
  const CString report = TextAt(Last(MSG_SCAN_REPORT_PATH), 12);
  Run(ActionRequest(option::kDelete, virus, task));
  CHECK(module.Send(OID_AV_SERVICE, {MSG_SCAN_REPORT_REQUEST, Words({16, task, 0, 0})}).status ==
        QVMA_OK);
  // The row must show the later deletion, and the & of the file name must be escaped for HTML. A
  // report that cannot be read becomes an empty text and fails the check.
  CHECK(CString(test::ReadWholeFile(report).value_or(""))
            .Contains("b&amp;b.exe</td><td>Sample.Virus.A</td><td>Deleted"));
}

TEST_CASE_FIXTURE(ServiceFixture, "each kind of scan finds its own kinds of sample") {
  AddSample("virus.exe");
  AddSample("spy.dll", {SampleKind::Spyware, "Spy"});
  AddSample("risk.exe", {SampleKind::Riskware, "Risk"});
  AddSample("hidden.sys", {SampleKind::Hidden});
  // There is one sample of each sort. Riskware counts as spyware, and only with the extension:
  // kind 1 goes from 0 to 2 spyware items, kind 2 from 1 to 2. Kind 7 finds all four, the hidden
  // file being its second infection.
  const struct {
    uint32_t kind;
    bool extension;
    size_t infections, spyware;
  } cases[] = {{1, false, 1, 0}, {1, true, 1, 2}, {2, false, 0, 1}, {2, true, 0, 2},
               {3, false, 1, 1}, {4, true, 1, 0}, {7, true, 2, 2}};
  for (const auto& each : cases) {
    CAPTURE(each.kind);
    CAPTURE(each.extension);
    installation.SetRiskwareExtension(each.extension);
    Run(Request(each.kind, option::kReport, {}));
    CHECK(module.Count(MSG_SCAN_INFECTION) == each.infections);
    CHECK(module.Count(MSG_SPYWARE_ITEM_FOUND) == each.spyware);
  }
}

TEST_CASE_FIXTURE(ServiceFixture, "an action does to the file what its answer says") {
  // The order of the rows matters: the second rename finds a.exe.renamed taken by the first and
  // gets the suffix .2. Quarantine reports RESULT_DELETED just as deletion does, so only the
  // kQuarantined flag tells the two apart.
  const struct {
    uint32_t options, result;
    bool remains;
    CString movedTo;
  } cases[] = {
      {option::kDisinfect, RESULT_DISINFECTED, true, ""},
      {option::kDelete, RESULT_DELETED, false, ""},
      {option::kRename, RESULT_RENAMED, false, JoinPath(samplesFolder, "a.exe.renamed")},
      {option::kRename, RESULT_RENAMED, false, JoinPath(samplesFolder, "a.exe.renamed.2")},
      {option::kQuarantine, RESULT_DELETED, false, JoinPath(service.QuarantineFolder(), "a.exe")},
  };
  for (const auto& each : cases) {
    CAPTURE(each.options);
    const CString path = AddSample("a.exe");
    Run(ActionRequest(each.options, path));
    CHECK(module.ReceivedIds() ==
          Ids{MSG_SCAN_TASK_STARTED, MSG_SCAN_INFECTION, MSG_SCAN_FINISHED});
    const Bytes answer = Last(MSG_SCAN_INFECTION);
    CHECK(WordAt(answer, kInfectionResult) == each.result);
    CHECK(((WordAt(answer, kInfectionActionFlags) & action_flag::kQuarantined) != 0) ==
          (each.options == option::kQuarantine));
    CHECK(test::Exists(path) == each.remains);
    // This holds for every row, whether the file is gone or has been disinfected in place. A
    // renamed or quarantined file is still a sample at its new path.
    CHECK_FALSE(Examine(path).sample);
    if (!each.movedTo.IsEmpty()) CHECK(Examine(each.movedTo).sample);
  }
}

TEST_CASE_FIXTURE(ServiceFixture, "a spyware action names its file by the report that came back") {
  const CString path = AddSample("spy.dll", {SampleKind::Spyware, "Spy"});
  REQUIRE(service.ReportRealTime(path));
  const Bytes report = Last(MSG_SPYWARE_ITEM_FOUND);

  Message request = Request(kind::kSpyware, kItemAction, {});
  PutWord(request.data, 56, ACTION_QUARANTINE);
  PutWord(request.data, 60, 1);
  // The request names no targets, so the file can be known only from these bytes of the report.
  // They have 2000 - 64 = 1936 bytes of room.
  std::copy(report.begin() + 28, report.end(), request.data.begin() + 64);
  const uint32_t task = Run(request);

  CHECK(WordAt(Last(MSG_SPYWARE_ITEM_FOUND), 4) == task);
  CHECK(WordAt(Last(MSG_SPYWARE_ITEM_FOUND), 16) == spyware_result::kQuarantined);
  CHECK_FALSE(test::Exists(path));
}

TEST_CASE_FIXTURE(ServiceFixture, "files without the marker, and samples that fail, never change") {
  const CString paths[] = {AddCleanFile("clean.txt"),
                           AddSample("a.exe", {.trouble = Trouble::Fails})};
  for (const CString& path : paths) {
    const auto before = test::ReadWholeFile(path);
    for (const uint32_t action :
         {option::kDisinfect, option::kDelete, option::kRename, option::kQuarantine}) {
      Run(ActionRequest(action, path));
      CHECK(WordAt(Last(MSG_ITEM_ACTION_STATUS), kStatusCode) == ERROR_ACCESS_DENIED);
    }
    // A scan that is itself told to delete must spare the file too, not only a request for one
    // action.
    Run(Request(kind::kTargets, option::kDelete, {samplesFolder}));
    CHECK(test::ReadWholeFile(path) == before);
  }
}

TEST_CASE_FIXTURE(ServiceFixture, "a slow action waits, and one that needs a restart prompts") {
  const CString slow = AddSample("slow.exe", {.trouble = Trouble::Slow});
  // Begin and not Run, since the task has to be cancelled while the slow action is still waiting.
  // The cancel names kDefaultTask, the page that ActionRequest fills in by default.
  Begin(ActionRequest(option::kDelete, slow));
  test::WaitForMessage(module, MSG_SCAN_TASK_STARTED);
  module.Send(OID_AV_SERVICE, {MSG_CANCEL_SCAN, Words({8, kDefaultTask})});
  test::WaitForMessage(module, MSG_SCAN_FINISHED);
  CHECK(test::Exists(slow));

  service.SetSlowActionTime(0);
  Run(ActionRequest(option::kDelete, slow));
  CHECK_FALSE(test::Exists(slow));

  Run(ActionRequest(option::kDelete, AddSample("a.exe", {.trouble = Trouble::NeedsRestart})));
  CHECK((WordAt(Last(MSG_SCAN_INFECTION), kInfectionActionFlags) & action_flag::kRestart) != 0);
  CHECK(module.Count(MSG_RESTART_PROMPT) == 1);
}

TEST_CASE_FIXTURE(ServiceFixture, "cancelling one of two scans leaves the other running") {
  REQUIRE(LayOutSamples(samplesFolder));
  // Both scans are held so that neither can finish before the cancel arrives.
  service.HoldScans(2);
  const uint32_t first = Begin(Request(kind::kTargets, option::kReport, {samplesFolder}));
  const uint32_t second = Begin(Request(kind::kTargets, option::kReport, {samplesFolder}));

  module.Send(OID_AV_SERVICE, {MSG_CANCEL_SCAN, Words({8, first})});
  const Bytes cancelled = test::WaitForMessage(module, MSG_SCAN_FINISHED).data;
  CHECK(WordAt(cancelled, 4) == first);
  CHECK(WordAt(cancelled, kEndStatus) == kEndCancelled);

  service.ResumeScans();
  // The log still holds the end of the cancelled scan, so this waits for the second such message.
  const Bytes completed = test::WaitForMessage(module, MSG_SCAN_FINISHED, 2).data;
  CHECK(WordAt(completed, 4) == second);
  CHECK(WordAt(completed, kEndStatus) == kEndCompleted);
}

TEST_CASE_FIXTURE(ServiceFixture, "a target list is scanned and acted on with its own messages") {
  const CString virus = AddSample("a.exe");
  const auto targetList = [](uint32_t actsFor, uint32_t options, const CString& path) {
    // The last word counts the one path, and the single zero byte after the path closes the list.
    return Message{MSG_SCAN_TARGETS, Join({Words({1, 2, actsFor, options, 1}), Text(path), {0}})};
  };

  const uint32_t task = Run(targetList(kNoTask, option::kDiskettes | option::kReport, virus));
  CHECK(module.ReceivedIds() == Ids{MSG_SCAN_TASK_INFO, MSG_INFECTION_FOUND,
                                    MSG_SCAN_PROGRESS_NOTICE, MSG_SCAN_REPORT_PATH,
                                    MSG_SCAN_STATUS});

  Run(targetList(task, option::kTarget | option::kDelete, virus));
  CHECK(module.ReceivedIds() == Ids{MSG_SCAN_TASK_INFO, MSG_INFECTION_FOUND, MSG_SCAN_STATUS});
  CHECK(WordAt(Last(MSG_SCAN_TASK_INFO), 12) == task);
  CHECK_FALSE(test::Exists(virus));

  // The file was deleted by the request before, so a scan of its path now ends as failed.
  Run(targetList(kNoTask, option::kDiskettes, virus));
  CHECK(WordAt(Last(MSG_SCAN_STATUS), 12) == kStatusFailed);
}

}  // namespace
}  // namespace standin
