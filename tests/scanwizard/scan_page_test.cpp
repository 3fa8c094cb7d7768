/*
 * Runs the module's real scan page against a scripted service and compares what stands on the
 * screen, and what goes back to the service, with what is expected. A test tells the service
 * records; the page takes them on its own thread, so the tests wait for a text, a window or a
 * message before they check. Open brings a page to a known state, End waits until it shows a
 * finished scan, and ClosePage removes it before the next one is looked for. Read turns visible
 * controls into one line of text that shows their order too.
 */
#include <map>
#include <set>
#include <vector>

#include "framework/format.h"
#include "framework/path.h"
#include "framework/sync.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/scanwizard/refresh_throttle.h"
#include "tests/support/controls.h"
#include "tests/support/import_patch.h"
#include "tests/support/module_host.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using namespace standin;
using namespace standin::option;

// The visible ones among these controls as they read on the screen: "/" starts a line, and "!"
// stands where one covers another.
CString Read(HWND page, std::initializer_list<int> ids) {
  // Keyed by top and then left, so the map itself puts the controls in reading order, whatever the
  // order of the IDs. It has to be a multimap: in a map, a control at the same corner as another
  // would vanish and the overlap would go unseen.
  std::multimap<std::pair<int, int>, CString> places;
  for (const int id : ids) {
    const CRect rect = test::RectOf(page, id);
    if (test::IsShown(page, id))
      places.emplace(std::pair(rect.top, rect.left), test::TextOf(page, id));
  }
  CString text;
  std::pair<int, int> last;
  for (const auto& [place, words] : places) {
    // Same corner gives " ! ", same top gives a blank, another top gives " / ". Labels at (10, 5)
    // and (25, 5) with a count at (10, 60) read as "Viruses: 0 / Spyware:". Tops are compared
    // exactly, so a count one pixel lower than its label would already start a new line.
    if (!text.IsEmpty()) text += place == last ? " ! " : place.first == last.first ? " " : " / ";
    text += words;
    last = place;
  }
  return text;
}

// The scan pages' refresh timers that run, as the module sets and kills them. Each is set to wait
// for ever, so that the only ticks are those that the test delivers.
CCriticalSection timersLock;
// Holds window and ID together, as several windows may use the same ID. Setting a running timer
// again leaves one entry, just as Windows keeps one timer. The module's threads write here while
// the test's thread reads, hence the lock.
std::set<std::pair<HWND, UINT_PTR>> runningTimers;

// Takes the place of SetTimer in the module's imports. A timer is held if it has the refresh ID
// and its window contains the scan status control; others keep the period they asked for, so the
// rest of the module runs as usual.
UINT_PTR WINAPI HoldTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure) {
  const bool held = id == RefreshThrottle::kTimerId && GetDlgItem(window, IDC_SCAN_STATUS);
  const UINT_PTR set = SetTimer(window, id, held ? USER_TIMER_MAXIMUM : period, procedure);
  const ScopedLock guard(timersLock);
  // A timer that Windows refused to set must not count as running.
  if (set != 0 && held) runningTimers.insert({window, id});
  return set;
}

BOOL WINAPI NoteKillTimer(HWND window, UINT_PTR id) {
  const BOOL killed = KillTimer(window, id);
  const ScopedLock guard(timersLock);
  // Erasing a pair that was never noted does nothing, so timers that were not held can pass
  // through here as well.
  runningTimers.erase({window, id});
  return killed;
}

bool IsTimerRunning(HWND window, UINT_PTR id) {
  const ScopedLock guard(timersLock);
  return runningTimers.contains({window, id});
}

// The real module, with a service that sends only what the test tells it to.
struct ScriptedScan : test::ModuleHost {
  // The service is switched to scripted before the module starts, so that no message of its own
  // can slip in ahead of the test's first record.
  ScriptedScan() {
    service.SetScripted(true);
    Start();
  }

  // Returns when the page has taken the record. Each time another object follows it, so that a
  // page that is open already cannot pass for one that has taken it.
  void Open(const auto& record) {
    service.Tell(record);
    page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
    // The number grows with each call, so the text awaited below cannot be one left by an earlier
    // Open in the same test.
    const CString object = Format("object %d", ++objects);
    service.Tell(ScanObject{.scanned = 0, .path = object});
    WaitForText(IDC_SCAN_CURRENT_OBJECT, object);
  }

  // The button reads "Close" once the page has taken the end of the scan, so the checks after this
  // call see the final state.
  void End(const auto& record) {
    service.Tell(record);
    WaitForText(IDCANCEL, "Close");
  }

  // Needs a scan that has ended: while one runs, the same button asks for a stop instead. Waiting
  // for the window to go matters in loops, where the next search for a scan page could otherwise
  // find this one.
  void ClosePage() {
    test::Click(page, IDCANCEL);
    REQUIRE(test::WaitUntilDestroyed(page));
  }

  void Discard() {
    End(ScanFinished{});
    ClosePage();
  }

  // The result of the wait is dropped on purpose: comparing again in REQUIRE makes a failure print
  // the text that was there instead of a bare false.
  void WaitForText(int id, const CString& text) const {
    (void)test::WaitUntil([&] { return test::TextOf(page, id) == text; });
    REQUIRE(test::TextOf(page, id) == text);
  }

  // Rows that the page hides are left out by Read, so one comparison proves both which rows are
  // shown and what they say.
  [[nodiscard]] CString Rows() const {
    return Read(page, {IDC_SCAN_VIRUS_LABEL, IDC_SCAN_VIRUS_COUNT, IDC_SCAN_VIRUS_HANDLED_LABEL,
                       IDC_SCAN_VIRUS_HANDLED_COUNT, IDC_SCAN_SPYWARE_LABEL, IDC_SCAN_SPYWARE_COUNT,
                       IDC_SCAN_SPYWARE_HANDLED_LABEL, IDC_SCAN_SPYWARE_HANDLED_COUNT,
                       IDC_SCAN_RISKWARE_LABEL, IDC_SCAN_RISKWARE_COUNT,
                       IDC_SCAN_RISKWARE_HANDLED_LABEL, IDC_SCAN_RISKWARE_HANDLED_COUNT,
                       IDC_SCAN_SUSPICIOUS_LABEL, IDC_SCAN_SUSPICIOUS_COUNT});
  }

  [[nodiscard]] CString Steps() const {
    return Read(page, {IDC_SCAN_STEP_2, IDC_SCAN_STEP_3, IDC_SCAN_STEP_4, IDC_SCAN_STEP_5,
                       IDC_SCAN_STEP_6});
  }

  // Reads the window's own system menu without resetting it. GetMenuState gives -1 for an item
  // that is not there, which has the MF_GRAYED bit set, so a missing Close item counts as one that
  // cannot be used.
  [[nodiscard]] bool CanClose() const {
    return (GetMenuState(GetSystemMenu(page, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) == 0;
  }

  // Null until Open or the test itself finds a page, and stale once that page is destroyed.
  HWND page = nullptr;
  int objects = 0;
};

}  // namespace

TEST_CASE_FIXTURE(ScriptedScan, "each kind of scan has its own labels, rows and steps") {
  // Only the end of the target is compared, because the drives named before it depend on the
  // computer that runs the test.
  struct Case {
    uint32_t options;
    bool extension;
    const char* type;
    const char* targetEnd;
    const char* rows;
    const char* steps;
  };
  // The steps are numbered without gaps: a full check has "5. Suspicious items" with the riskware
  // extension and "4. Suspicious items" without it. The second count of a row depends on the
  // action: kSpyware alone gives "Reported: 0", and adding kSpywareReport takes that count away.
  // Hidden items bring a row for suspicious items with hard disks or on their own, but not with
  // selected targets.
  constexpr Case kCases[] = {
      {kFullCheck, true, "Full computer check", "\\  + System + Hidden items",
       "Viruses: 0 / Spyware: 0 / Riskware: 0 / Suspicious items: 0",
       "2. Viruses / 3. Spyware / 4. Riskware / 5. Suspicious items / Finish"},
      {kFullCheck, false, "Full computer check", "\\  + System + Hidden items",
       "Viruses: 0 / Spyware: 0 / Suspicious items: 0",
       "2. Viruses / 3. Spyware / 4. Suspicious items / Finish"},
      {kHardDisks | kSpyware | kQuarantine | kSpywareDelete | kSpywareQuarantine, false,
       "Full computer check", "\\  + System", "Viruses: 0 Quarantined: 0 / Spyware: 0 Deleted: 0",
       "2. Viruses / 3. Spyware / Finish"},
      {kHardDisks | kHidden | kDisinfect | kSpywareQuarantine, true, "Scan hard disks", ":\\ ",
       "Viruses: 0 Disinfected: 0 / Spyware: 0 Quarantined: 0 / Riskware: 0 Quarantined: 0 / "
       "Suspicious items: 0",
       "2. Viruses / 3. Spyware / 4. Suspicious items / Finish"},
      {kHardDisks | kHidden | kRename, false, "Scan hard disks", ":\\ ",
       "Viruses: 0 Renamed: 0 / Suspicious items: 0", "2. Viruses / 3. Suspicious items / Finish"},
      {kSpyware, true, "Scan for spyware and riskware", "System",
       "Spyware: 0 Reported: 0 / Riskware: 0 Reported: 0", "2. Spyware / 3. Riskware / Finish"},
      {kSpyware | kSpywareReport, false, "Scan for spyware", "System", "Spyware: 0",
       "2. Spyware / Finish"},
      {kTarget | kHidden | kDelete | kSpywareReport, true, "Scan selected targets", "",
       "Viruses: 0 Deleted: 0 / Spyware: 0 / Riskware: 0",
       "2. Viruses / 3. Spyware / 4. Riskware / Finish"},
      {kTarget, false, "Scan selected targets", "", "Viruses: 0 Reported: 0",
       "2. Viruses / Finish"},
      {kHidden | kReport | kSpywareReport, true, "Scan for rootkits and malware", "Hidden items",
       "Viruses: 0 / Spyware: 0 / Riskware: 0 / Suspicious items: 0",
       "2. Viruses / 3. Spyware / 4. Riskware / 5. Suspicious items / Finish"},
      {kHidden | kReport, false, "Scan for rootkits", "Hidden items",
       "Viruses: 0 / Suspicious items: 0", "2. Viruses / 3. Suspicious items / Finish"},
  };
  for (const Case& row : kCases) {
    CAPTURE(&row - kCases);
    // Comes before the records, since the rows are laid out when the page takes them.
    installation.SetRiskwareExtension(row.extension);
    // Twice, since a second set-up must not move the rows again.
    service.Tell(TaskStarted{.options = row.options});
    Open(TaskStarted{.options = row.options});
    CHECK(test::TextOf(page, IDC_SCAN_TYPE) == row.type);
    CHECK(std::string_view(test::TextOf(page, IDC_SCAN_TARGET)).ends_with(row.targetEnd));
    CHECK(Rows() == row.rows);
    CHECK(Steps() == row.steps);
    // Each row of the table needs a new page; on the old one the labels of the last scan could
    // pass for those of this one.
    Discard();
  }
}

TEST_CASE_FIXTURE(ScriptedScan, "policy chooses the custom labels and hides the rootkit part") {
  // The policy has to be in place before the page is set up. With hard disks and hidden items the
  // table above expects a row for suspicious items; here kRootkitDisplay at 0 takes it away.
  policy.Set(policy::kScanLabel, 0);
  policy.Set(policy::kRootkitDisplay, 0);
  installation.SetRiskwareExtension(false);
  Open(TaskStarted{.options = kHardDisks | kHidden | kReport});
  CHECK(test::TextOf(page, IDC_SCAN_TYPE) == "Scan hard disks (custom settings)");
  CHECK(Rows() == "Viruses: 0");
}

TEST_CASE_FIXTURE(ScriptedScan, "a scan announced with its targets shows them") {
  SUBCASE("by a start message, of which only the first counts") {
    service.Tell(ScanStart{.id = MSG_SCAN_STARTED,
                           .kind = kind::kTargets,
                           .options = kDelete | kSpywareDelete | kSpywareQuarantine,
                           .targets = {"c:\\one", "d:\\two"}});
    // Differs from the first message in kind and has no targets, so if it were taken, the target,
    // the rows and the steps below would all change.
    Open(ScanStart{.id = MSG_SCAN_STARTED, .kind = kind::kSpyware});
    // The drive letters are shown as capitals although the message has them small, and a blank
    // separates the targets.
    CHECK(test::TextOf(page, IDC_SCAN_TARGET) == "C:\\one D:\\two");
    // With both spyware actions set, a start message shows quarantine, while a TaskStarted record
    // with the same two flags shows "Deleted" in the table above. Riskware follows the action for
    // spyware.
    CHECK(Rows() ==
          "Viruses: 0 Deleted: 0 / Spyware: 0 Quarantined: 0 / Riskware: 0 Quarantined: 0");
    CHECK(Steps() == "2. Viruses / 3. Spyware / 4. Riskware / Finish");
  }
  SUBCASE("by a task record, with a path too long for the line") {
    Open(TaskInfo{.virusAction = ACTION_RENAME,
                  .targets = {"a:\\" + std::string(200, 'w') + "\\name.txt"}});
    // How many characters fit depends on the font, so only the two ends are checked: the path is
    // cut in the middle and keeps its drive and its file name.
    const CString target = test::TextOf(page, IDC_SCAN_TARGET);
    CHECK(target.StartsWith("A:\\w"));
    CHECK(target.Contains("...\\name.txt"));
    CHECK(Rows() == "Viruses: 0 Renamed: 0");
    CHECK(Steps() == "2. Viruses / Finish");
  }
}

TEST_CASE_FIXTURE(ScriptedScan, "labels marked as unset are set by the next object") {
  Open(TaskInfo{});
  // Puts the mark on the label by hand, from outside the page, to bring about the state in which
  // an object's options are used to set the labels.
  SetDlgItemTextA(page, IDC_SCAN_VIRUS_HANDLED_LABEL, "<noloc>");
  service.Tell(ScanObject{.options = kHardDisks | kDelete, .path = "next"});
  WaitForText(IDC_SCAN_CURRENT_OBJECT, "next");
  CHECK(test::TextOf(page, IDC_SCAN_TYPE) == "Full computer check");
  // Labels set in this way have no colon after "Deleted", unlike those set when a scan starts.
  CHECK(Rows() == "Viruses: 0 Deleted 0");
}

TEST_CASE_FIXTURE(ScriptedScan, "the counters end up with the last values, and policy gets them") {
  constexpr uint32_t kOptions = kHardDisks | kSpyware | kHidden | kDelete | kSpywareDelete;
  // A button under the pointer would change its look between two pictures.
  SetCursorPos(0, 0);
  Open(TaskStarted{.options = kOptions});
  service.Tell(AsSuspected({}));
  service.Tell(Spyware{.result = spyware_result::kRemoved});
  service.Tell(Spyware{});
  service.Tell(Spyware{.result = spyware_result::kFailed});
  // The type is matched without regard to case: this record and the one with "riskware" in a later
  // test both count as riskware.
  service.Tell(Spyware{.type = "Riskware", .handled = true});
  service.Tell(Statistics{.scanned = 40, .infected = 6, .handled2 = 3});
  // Each object carries the running count and not an increment. The last one, 300, is added to the
  // 40 of the statistics, which gives the 340 awaited below.
  for (uint32_t count = 1; count <= 300; ++count) service.Tell(ScanObject{.scanned = count});

  WaitForText(IDC_SCAN_SCANNED_COUNT, "340");
  // The statistics report 6 infected, and one of those is the suspected item with a row of its
  // own, so 5 viruses remain.
  CHECK(Rows() ==
        "Viruses: 5 Deleted: 3 / Spyware: 2 Deleted: 1 / Riskware: 1 Deleted: 1 / "
        "Suspicious items: 1");

  // No old digit or path is left under the new: painting it all again changes nothing. The page's
  // thread paints in its own time, so the same picture is awaited.
  const test::Picture live = test::PictureOf(page);
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  CHECK(test::WaitUntil([&] { return test::PictureOf(page) == live; }));

  End(ScanFinished{.options = kOptions, .scanned = 301});
  // The final record's 301 replaces the 300 of the last object and is not added to it: 40 + 301 =
  // 341.
  CHECK(test::TextOf(page, IDC_SCAN_SCANNED_COUNT) == "341");
  CHECK(test::TextOf(page, IDC_SCAN_CURRENT_OBJECT) == "");
  // The 5 equals the virus count on the page. It is awaited because the policy may be written
  // after the button has changed to "Close".
  CHECK(
      test::WaitUntil([&] { return policy.GetInt(CString(policy::kScanStatistics) + ".3") == 5; }));
}

TEST_CASE_FIXTURE(ScriptedScan, "a page that has shown the last counts of its scan ticks no more") {
  // Both patches must be in place before the first record, or the page could set its timer unseen.
  const test::ImportPatch setTimer("SetTimer", HoldTimer, Library());
  const test::ImportPatch killTimer("KillTimer", NoteKillTimer, Library());
  constexpr UINT_PTR kRefresh = RefreshThrottle::kTimerId;
  service.Tell(TaskStarted{});
  // Open is not used, since it waits for an object's text, which could be held back for as long as
  // the timer never fires.
  page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  REQUIRE(test::WaitUntil([&] { return IsTimerRunning(page, kRefresh); }));
  // Held back by the timer that runs, and written by the scan's end.
  for (uint32_t count = 1; count <= 20; ++count) service.Tell(ScanObject{.scanned = count});
  End(ScanFinished{.scanned = 30});
  CHECK(test::TextOf(page, IDC_SCAN_SCANNED_COUNT) == "30");

  // A tick or two may come before the page sees that nothing has changed since.
  for (int tick = 0; tick < 2; ++tick) SendMessageA(page, WM_TIMER, kRefresh, 0);
  // SendMessage returns after the page has handled the tick, so the timer's state can be checked
  // at once without waiting.
  CHECK_FALSE(IsTimerRunning(page, kRefresh));
  CHECK(IsWindowVisible(page));
}

TEST_CASE_FIXTURE(ScriptedScan, "a scan ends with the right words, and the choice or the report") {
  // A true choice means that the user still has to decide: the page then shows the choices and
  // Next under "1. Scan". Otherwise it offers the report under "Finish".
  struct Case {
    std::vector<Message> messages;
    const char* status;
    bool choice;
  };
  const Message virus = Encode(Infection{});
  const Message totals = Encode(Statistics{.infected = 1});
  const Message info = Encode(TaskInfo{});
  const Message started = Encode(TaskStarted{});
  const auto finished = [](uint32_t options, uint32_t status) {
    return Encode(ScanFinished{.options = options, .status = status});
  };
  const auto status = [](uint32_t infected, uint32_t code = 0) {
    return Encode(Statistics{.id = MSG_SCAN_STATUS, .status = code, .infected = infected});
  };
  // Scans end in two ways here: TaskStarted with ScanFinished, and TaskInfo with a status message.
  // An infection reported earlier outweighs a status that counts none: virus followed by status(0)
  // still ends with malware found. Of the failed scans, the one for spyware alone has its own
  // words.
  const Case cases[] = {
      {{started, finished(kFullCheck, kEndCompleted)},
       "The scan is complete. No malware was found.",
       false},
      {{started, virus, totals, finished(kFullCheck, kEndCompleted)},
       "The scan is complete. Malware was found and may still be on the computer.",
       true},
      {{started, virus, totals, finished(kHardDisks | kDelete, kEndCompleted)},
       "The scan is complete. Malware was found. The report shows what was done with it.",
       false},
      {{started, Encode(Spyware{.type = "riskware"}), finished(kFullCheck, kEndCompleted)},
       "The scan is complete. Riskware was found. Review it to decide whether to keep it.",
       true},
      {{started, finished(kFullCheck, kEndCancelled)},
       "The scan was stopped. No malware was found.",
       false},
      {{started, finished(kFullCheck, kEndFailed)}, "The scan could not be completed.", false},
      {{started, finished(kSpyware, kEndFailed)},
       "The spyware scan could not be completed.",
       false},
      {{started, finished(kTarget, kEndFailed)}, "The scan could not be completed.", false},
      {{info, status(0)}, "The scan is complete. No malware was found.", false},
      {{info, status(0, kStatusFailed)}, "The scan could not be completed.", false},
      {{info, virus, status(1)},
       "The scan is complete. Malware was found and may still be on the computer.",
       true},
      {{info, virus, status(0)},
       "The scan is complete. Malware was found and may still be on the computer.",
       true},
      {{info, virus, status(1, kStatusFailed)},
       "The scan could not be completed. Malware was found and may still be on the computer.",
       true},
      {{info, virus, status(0, kStatusFailed)},
       "The scan could not be completed. Malware was found and may still be on the computer.",
       true},
      {{Encode(TaskInfo{.virusAction = ACTION_DELETE}), virus, status(1)},
       "The scan is complete. Malware was found. The report shows what was done with it.",
       false},
  };
  for (const Case& row : cases) {
    CAPTURE(&row - cases);
    // The messages go out without a pause, so the page may still be working through them when its
    // window is found. The wait for "Close" is what makes the checks below reliable.
    for (const Message& message : row.messages) service.Tell(message);
    page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
    WaitForText(IDCANCEL, "Close");
    CHECK(test::TextOf(page, IDC_SCAN_STATUS) == row.status);
    CHECK(test::IsShown(page, IDC_SCAN_NEXT) == row.choice);
    CHECK(test::IsChecked(page, IDC_SCAN_CHOICE_AUTOMATIC) == row.choice);
    CHECK(test::IsShown(page, IDC_SCAN_MARKER_1) == row.choice);
    CHECK(test::IsShown(page, IDC_SCAN_SHOW_REPORT) != row.choice);
    CHECK(test::TextOf(page, IDC_SCAN_TITLE) == (row.choice ? "1. Scan" : "Finish"));
    ClosePage();
  }
}

TEST_CASE_FIXTURE(ScriptedScan, "a stopped scan still tells what it found") {
  Open(TaskStarted{});
  service.Tell(ScanObject{.scanned = 12});
  WaitForText(IDC_SCAN_SCANNED_COUNT, "12");
  test::Click(page, IDCANCEL);
  CHECK(test::WaitForMessage(service, MSG_CANCEL_SCAN).data == Bytes{8, 0, 0, 0, 7, 0, 0, 0});
  // While the stop is under way neither the button nor the system menu can be used, so a second
  // click cannot send a second request.
  CHECK_FALSE(test::IsEnabled(page, IDCANCEL));
  CHECK_FALSE(CanClose());

  // What arrives between the request and the end of the task still has to be counted.
  service.Tell(Infection{});
  service.Tell(Statistics{.infected = 1});
  End(ScanFinished{.status = kEndCancelled});
  CHECK(test::TextOf(page, IDC_SCAN_STATUS) ==
        "The scan was stopped. Malware was found and may still be on the computer.");
  CHECK(test::TextOf(page, IDC_SCAN_VIRUS_COUNT) == "1");
  // The final record sets no count, and the page keeps the 12 of the last object.
  CHECK(test::TextOf(page, IDC_SCAN_SCANNED_COUNT) == "12");
  CHECK(CanClose());

  ClosePage();
  CHECK(test::WaitForMessage(service, MSG_SCAN_RESULTS_CLOSED).data ==
        Words({16, kDefaultTask, 0, 0}));
  // Closing the page after the end uses the same button but must not ask for another stop.
  CHECK(service.Count(MSG_CANCEL_SCAN) == 1);
}

TEST_CASE_FIXTURE(ScriptedScan, "a page closed in mid-scan stops its task and goes at the end") {
  Open(TaskInfo{});
  // The service keeps nothing of what it reports outside a task's message.
  service.Tell(Infection{.id = MSG_INFECTION_FOUND});
  // SendMessage returns when the page has dealt with WM_CLOSE, so a page still visible below has
  // put off its closing until the task ends.
  SendMessageA(page, WM_CLOSE, 0, 0);
  CHECK(test::WaitForMessage(service, MSG_STOP_SCAN_TASK).data == Bytes{7, 0, 0, 0});
  CHECK(IsWindowVisible(page));

  service.Tell(Statistics{.id = MSG_SCAN_STATUS});
  CHECK(test::WaitUntilDestroyed(page));
  CHECK(test::WaitForMessage(service, MSG_SCAN_PAGE_CLOSED).data == Words({kDefaultTask, 1}));
  // The results were never shown, so the page reports its own closing and not that of the results.
  CHECK(service.Count(MSG_SCAN_RESULTS_CLOSED) == 0);
}

TEST_CASE_FIXTURE(ScriptedScan, "a stop that has no effect leaves the page usable") {
  Open(TaskStarted{});
  SUBCASE("when it cannot be delivered") {
    // The request fails at once, so the page is checked without waiting. The next click on the
    // same button then closes it, although no end of the scan was ever told.
    service.AnswerWith(MSG_CANCEL_SCAN, {QVMA_E_TIMEOUT});
    test::Click(page, IDCANCEL);
    CHECK(CanClose());
    ClosePage();
  }
  SUBCASE("when the task never ends") {
    test::Click(page, IDCANCEL);
    REQUIRE_FALSE(CanClose());
    // No record follows the stop, so nothing but the passing of time can make the page usable
    // again.
    test::user::LetTimePass();
    // The page's thread enables both within one message, which only another thread can see half
    // done; the user's input waits for the end of that message.
    CHECK(test::WaitUntil([this] { return CanClose() && test::IsEnabled(page, IDCANCEL); }));
    ClosePage();
  }
  SUBCASE("when the task starts after it") {
    test::Click(page, IDCANCEL);
    // The first request was meant for the task before. The new start has to enable the button
    // again, and a second click has to send a second request.
    Open(TaskStarted{});
    REQUIRE(test::WaitUntil([&] { return test::IsEnabled(page, IDCANCEL); }));
    test::Click(page, IDCANCEL);
    test::WaitForMessage(service, MSG_CANCEL_SCAN, 2);
  }
}

TEST_CASE_FIXTURE(ScriptedScan, "a task that is announced again does not draw over the wizard") {
  Open(TaskStarted{});
  service.Tell(Infection{});
  End(ScanFinished{});
  test::Click(page, IDC_SCAN_CHOICE_ITEM_BY_ITEM);
  test::Click(page, IDC_SCAN_NEXT);
  REQUIRE(test::IsShown(page, IDC_SCAN_LIST));

  // Open works even with the wizard in front, because WaitForText reads a control's text whether
  // it is shown or not. Rows leaves hidden controls out, so a row brought back by the second start
  // would appear in the next check.
  Open(TaskStarted{});
  CHECK(Rows() == "");
  CHECK(test::IsEnabled(page, IDC_SCAN_STEP_2));
}

TEST_CASE_FIXTURE(ScriptedScan, "Show Report asks for the report and opens it") {
  const test::ShellSpy shell(Library());
  Open(TaskStarted{});
  End(ScanFinished{});
  CString expected = JoinPath(installation.Folder(), "QVAV_REP.HTM");
  SUBCASE("from the path that the service names while it answers") {
    expected = "C:\\Reports\\seven.htm";
    // Sends the path from inside the handling of the request, so it reaches the module while the
    // page still waits for the answer. The function gives no answer of its own.
    service.SetOverride([this, expected](const Message& message) -> std::optional<Answer> {
      if (message.id == MSG_SCAN_REPORT_REQUEST) service.Tell(ReportPath{.path = expected});
      return std::nullopt;
    });
  }
  SUBCASE("from the usual file when the service does not answer") {
    service.AnswerWith(MSG_SCAN_REPORT_REQUEST, {QVMA_E_TIMEOUT});
  }
  test::Click(page, IDC_SCAN_SHOW_REPORT);
  REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
  CHECK(shell.Requests().front().target == expected);
  CHECK(shell.Requests().front().owner == page);
  // Counted after the report was opened, which shows that a timeout does not lead to a second
  // request.
  CHECK(service.Count(MSG_SCAN_REPORT_REQUEST) == 1);
}

TEST_CASE_FIXTURE(ScriptedScan, "Help on a running scan opens the scan's topic") {
  Open(TaskStarted{});
  test::Click(page, IDHELP);
  CHECK(WaitForLaunch(kHelpViewer).Contains("IDHELP_DIA_SCW_SCAN"));
}
