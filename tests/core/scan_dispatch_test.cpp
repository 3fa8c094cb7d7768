/*
 * Plays the service's side of a scan: messages about tasks, findings and results are sent to the
 * module, and the scan pages are read to see what arrived. The fixture leaves starting to each
 * test, because one of them sends messages while start-up is held. Messages carry a task number
 * that decides which page they reach. Since a page shows results some time after a message was
 * answered, tests wait for the text of a last message before they read the counts.
 */
#include <doctest/doctest.h>

#include <algorithm>

#include "framework/format.h"
#include "framework/path.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/leaks.h"
#include "tests/support/module_host.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using namespace standin;

struct Dispatch : test::ModuleHost {
  Dispatch() { service.SetScripted(true); }

  // The new page is recognized by the number of visible windows going up. The lookup that follows
  // does not name the task, so a test with two pages has to make sure that it got two different
  // windows.
  HWND OpenPage(uint32_t task = kDefaultTask) {
    const size_t before = test::VisibleWindows().size();
    service.Tell(TaskStarted{task});
    REQUIRE(test::WaitUntil([&] { return test::VisibleWindows().size() > before; }));
    return test::FindWindowHolding(IDC_SCAN_STATUS);
  }
};

bool Shows(HWND page, int id, const CString& text) {
  return test::WaitUntil([&] { return test::TextOf(page, id) == text; });
}

// Works on a copy and leaves the size word inside the record as it was, so that word can claim
// more than is there.
Message CutTo(Message message, size_t size) {
  message.data.resize(size);
  return message;
}

// No text ends from there on.
Message Unterminated(Message message, size_t offset) {
  std::ranges::fill(std::span(message.data).subspan(offset), 'x');
  return message;
}

// The handle is a temporary, so the probe does not itself keep the mutex alive.
bool InstanceMutexExists() {
  return static_cast<bool>(KernelHandle(OpenMutexA(SYNCHRONIZE, FALSE, "Global\\qvavmod_app")));
}

}  // namespace

// The module's greeting to the service is held back, which stops start-up at a known point. The
// same table is then sent twice, before and after readiness.
TEST_CASE_FIXTURE(Dispatch, "scan messages are refused until the sheet is ready") {
  const struct {
    Message message;
    QvmaStatus early;
    // Most rows are accepted once the sheet is ready, even those with no data at all, because
    // acceptance does not mean that a record is usable. The last row stays unknown in both rounds.
    QvmaStatus ready = QVMA_OK;
  } cases[] = {
      {Encode(ScanStart{}), QVMA_E_UNKNOWN_MESSAGE},
      {Encode(ScanStart{.id = MSG_SCAN_STARTED}), QVMA_OK},
      {{MSG_SCAN_STARTED, Words({~0U})}, QVMA_E_UNKNOWN_MESSAGE},
      {Encode(TaskStarted{}), QVMA_E_UNKNOWN_MESSAGE},
      {{MSG_SCAN_INFECTION}, QVMA_E_UNKNOWN_MESSAGE},
      {{MSG_START_SCAN_COMMAND}, QVMA_E_UNKNOWN_MESSAGE},
      {Encode(ReportPath{}), QVMA_OK},
      {{MSG_SERVICE_NOTICE_0D}, QVMA_OK},
      {{MSG_SERVICE_NOTICE_0D, Words({~0U})}, QVMA_E_UNKNOWN_MESSAGE, QVMA_E_UNKNOWN_MESSAGE},
  };
  service.Hold(MSG_UI_HELLO);
  Initialize();
  test::WaitForMessage(service, MSG_UI_HELLO);
  // Even a refused start query gets its reply record of 12 bytes, with no options in it.
  CHECK(Send(Encode(ScanStart{})).data == Words({12, 0, 0}));
  for (const auto& each : cases)
    CHECK_MESSAGE(Send(each.message).status == each.early, each.message.id);
  service.Release();
  WaitUntilReady();
  // None of the early messages may have opened a page, nor been kept and opened one later.
  CHECK(test::VisibleWindows().empty());
  for (const auto& each : cases)
    CHECK_MESSAGE(Send(each.message).status == each.ready, each.message.id);
}

TEST_CASE_FIXTURE(Dispatch, "a start query opens the page, whatever its size word claims") {
  Start();
  Message query =
      Encode(ScanStart{.kind = kind::kTargets,
                       .options = option::kTarget | option::kBootSectors | option::kReport,
                       .targets{"c:\\Data"}});
  // The record ends with the zero of its text: 1568 + 8 = 1576 bytes. The size word is then set
  // far higher, and the true length has to be what counts.
  query = CutTo(query, 1568 + sizeof "c:\\Data");
  PutWord(query.data, 0, 0x7FFFFFFF);
  // The reply hands the options of the query back in its second word.
  CHECK(service.Tell(query).data ==
        Words({12, option::kTarget | option::kBootSectors | option::kReport, 0}));
  CHECK(Shows(test::WaitForWindowHolding(IDC_SCAN_STATUS), IDC_SCAN_TARGET, "C:\\Data"));
}

TEST_CASE_FIXTURE(Dispatch, "a short or unterminated record changes nothing") {
  Start();
  HWND page = OpenPage();
  // The figures are not zero, so a damaged record that was taken after all would show up in the
  // counts.
  const Statistics totals{.scanned = 900, .infected = 9};
  const Statistics status{.id = MSG_SCAN_STATUS, .scanned = 900, .infected = 9};
  const Message suspected = Encode(AsSuspected({}));
  // Several records name task 8, which has no page, so accepting one of them could open a second
  // window. Each is answered with QVMA_OK and must be dropped without a trace.
  const Message broken[] = {
      CutTo(Encode(ScanStart{.task = 8}), 299),
      CutTo(Encode(ScanStart{.id = MSG_SCAN_STARTED, .task = 8}), 1567),
      Unterminated(Encode(ScanStart{.task = 8}), 1568),
      CutTo(Encode(TaskStarted{8}), 11),
      CutTo(Encode(TaskInfo{8}), 1064),
      Unterminated(Encode(TaskInfo{8}), 1072),
      CutTo(Encode(totals), 72),
      Unterminated(Encode(totals), 72),
      Unterminated(Encode(status), 60),
      CutTo(suspected, 4807),
      Unterminated(suspected, 12 + 2736),
      CutTo(Encode(AsRealTime({})), 4795),
      CutTo(Encode(Infection{.id = MSG_ITEM_ACTION_RESULT}), 8),
      CutTo(Encode(Spyware{}), 1251),
      Unterminated(Encode(Spyware{}), 212),
      CutTo(Encode(ActionStatus{}), 19),
      CutTo(Encode(ScanFinished{}), 19),
      Unterminated(Encode(ScanObject{.scanned = 900}), 20),
  };
  for (const Message& message : broken) CHECK(service.Tell(message).status == QVMA_OK);

  // This one ends right after its text, and is whole.
  service.Tell(CutTo(Encode(Statistics{.kind = 0, .path = "end"}), 72 + sizeof "end"));
  // Messages are handled in order, so once this text shows, the damaged ones before it are done
  // with and the zeros below are final.
  REQUIRE(Shows(page, IDC_SCAN_CURRENT_OBJECT, "end"));
  for (const int id : {IDC_SCAN_SCANNED_COUNT, IDC_SCAN_SKIPPED_COUNT, IDC_SCAN_VIRUS_COUNT,
                       IDC_SCAN_SPYWARE_COUNT, IDC_SCAN_SUSPICIOUS_COUNT}) {
    CHECK_MESSAGE(test::TextOf(page, id) == "0", id);
  }
  // A cut finish record must not have ended the scan.
  CHECK(test::TextOf(page, IDCANCEL) != "Close");
  CHECK(test::VisibleWindows().size() == 1);
}

TEST_CASE_FIXTURE(Dispatch,
                  "two scans at once keep apart, and hold the mutex until both have gone") {
  Start();
  CHECK_FALSE(InstanceMutexExists());
  HWND first = OpenPage(1);
  HWND second = OpenPage(2);
  REQUIRE(first != second);
  service.Tell(Spyware{.task = 2});
  service.Tell(Infection{.task = 1, .reportKind = kReportSkipped});
  service.Tell(ScanObject{.task = 2, .scanned = 22});
  service.Tell(ScanFinished{.task = 1, .scanned = 11});
  // Each wait is for the last message sent to that page, so the counts read afterwards are
  // complete.
  CHECK(Shows(first, IDCANCEL, "Close"));
  CHECK(Shows(second, IDC_SCAN_SCANNED_COUNT, "22"));
  const auto counts = [](HWND page) {
    return std::vector{test::TextOf(page, IDC_SCAN_SCANNED_COUNT),
                       test::TextOf(page, IDC_SCAN_SKIPPED_COUNT),
                       test::TextOf(page, IDC_SCAN_SPYWARE_COUNT)};
  };
  CHECK(counts(first) == std::vector<CString>{"11", "1", "0"});
  CHECK(counts(second) == std::vector<CString>{"22", "0", "1"});

  test::Click(first, IDCANCEL);
  REQUIRE(test::WaitUntilDestroyed(first));
  CHECK(InstanceMutexExists());
  // What still comes for the closed page goes nowhere.
  service.Tell(Spyware{.task = 1});
  // The total moves to 23 while the spyware count stays at 1, so the detection for the closed page
  // did not land on this one.
  service.Tell(ScanFinished{.task = 2, .scanned = 23});
  REQUIRE(Shows(second, IDCANCEL, "Close"));
  CHECK(counts(second) == std::vector<CString>{"23", "0", "1"});
  test::Click(second, IDCANCEL);
  // There is no wait here: the mutex has to be gone by the time the click returns.
  CHECK_FALSE(InstanceMutexExists());
}

TEST_CASE_FIXTURE(Dispatch, "a burst of 50,000 posted messages loses no detection") {
  Start();
  HWND page = OpenPage();
  const CString module = UiModuleOid();
  // Of every ten messages one is spyware and one is suspected, which makes 5,000 of each; the
  // other 40,000 report progress. By default a Windows message queue takes 10,000 posted messages,
  // a fifth of this burst.
  for (uint32_t count = 1; count <= 50'000; ++count) {
    const CString path = Format("C:\\%u", count);
    service.Post(module, count % 10 == 0   ? Encode(Spyware{.path = path})
                         : count % 10 == 5 ? Encode(AsSuspected({.path = path}))
                                           : Encode(ScanObject{.scanned = count, .path = path}));
  }
  service.Post(module, Encode(ScanFinished{.scanned = 50'000}));
  REQUIRE(Shows(page, IDCANCEL, "Close"));
  CHECK(test::TextOf(page, IDC_SCAN_SPYWARE_COUNT) == "5000");
  CHECK(test::TextOf(page, IDC_SCAN_SUSPICIOUS_COUNT) == "5000");
}

TEST_CASE_FIXTURE(test::ModuleHost, "shut-down stops a running scan and leaves nothing behind") {
  AddSample("a.exe");
  // The scan finds its sample but cannot finish, so shut-down meets it while it is running.
  service.HoldScans();
  const auto scanAndStop = [this] {
    Start();
    ScanPath(samplesFolder);
    HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
    REQUIRE(Shows(page, IDC_SCAN_VIRUS_COUNT, "1"));
    Stop();
    CHECK_FALSE(IsWindow(page));
    CHECK_FALSE(InstanceMutexExists());
    // The service may still be busy after the module has stopped, and handles open at that moment
    // would be counted as leaks.
    REQUIRE(test::WaitUntil([this] { return service.IsIdle(); }));
  };
  // The first round lets things that are set up once settle before leaks are measured. The two
  // counts are checked before the scan is repeated, as that would raise them.
  scanAndStop();
  CHECK(service.Count(MSG_CANCEL_SCAN) == 1);
  CHECK(service.Count(MSG_SCAN_RESULTS_CLOSED) == 1);
  const test::Resources leaks = test::LeaksOf(scanAndStop);
  CHECK(leaks.kernelHandles == 0);
  CHECK(leaks.gdiObjects == 0);
}
