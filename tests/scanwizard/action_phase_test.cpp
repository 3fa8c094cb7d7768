// Action phases in the real library, against a service that sends what the test tells it to.
#include <doctest/doctest.h>

#include <algorithm>

#include "framework/path.h"
#include "framework/window.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"
#include "tests/support/wizard.h"

using namespace standin;
using test::Texts;

namespace {

// The tests pick these task numbers themselves, for the answers to the first and the second
// request.
constexpr uint32_t kFirstAction = 50;
constexpr uint32_t kSecondAction = 51;

// The order matters: the task is announced, then its answer comes, then it ends. A task that ends
// with no answer in between counts as failed.
void Play(test::ModuleHost& host, const auto& answer) {
  host.AnnounceAction(answer.task);
  host.service.Tell(answer);
  host.EndAction(answer.task);
}

// The module takes messages in order, so the page of a later scan shows that it has taken all.
void WaitUntilTaken(test::ModuleHost& host) {
  // The count of visible windows also goes into the task number, which keeps it clear of the
  // action tasks and gives a second call in the same test a new one. The wait works only while no
  // other window opens or closes.
  const size_t windows = test::VisibleWindows().size();
  host.service.Tell(TaskStarted{.task = 1000 + windows});
  REQUIRE(test::WaitUntil([&] { return test::VisibleWindows().size() > windows; }));
}

// Leaves the list on screen with nothing sent yet. Unless a test chooses otherwise, Next then asks
// for a.exe first.
test::Wizard ListTwoViruses(test::ModuleHost& host) {
  const test::Wizard wizard =
      test::PlayFullCheck(host, {{.path = "C:\\a.exe"}, {.path = "C:\\b.exe"}});
  wizard.StartItemByItem();
  return wizard;
}

}  // namespace

TEST_CASE("action phase: a row keeps its item and its action, whatever else changes") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  wizard.Choose("a.exe", IDC_SCAN_DELETE);
  wizard.Choose("b.exe", IDC_SCAN_NONE);

  host.service.Tell(Infection{.path = "C:\\late.exe"});
  WaitUntilTaken(host);
  // As with a language that has the same words for both.
  char words[] = "Delete";
  // The cell of b.exe now reads "Delete" while its item still holds None. The request below must
  // name a.exe alone, which shows that actions are taken from the items and not from the cells.
  ListView_SetItemText(wizard.list, wizard.RowOf("b.exe"), 2, words);
  // Zeroed, so it tells of a click on the first column. That turns the order round, and each row
  // has to take its item and action along.
  NMLISTVIEW sort{};
  sort.hdr = {wizard.list, IDC_SCAN_LIST, LVN_COLUMNCLICK};
  Window(wizard.page).Send(WM_NOTIFY, IDC_SCAN_LIST, &sort);
  REQUIRE(wizard.RowOf("b.exe") == 0);

  wizard.Next();
  const ScanRequest request = host.WaitForRequest();
  CHECK(request.ItemPaths() == Texts{"C:\\a.exe"});
  CHECK(request.ItemAction() == ACTION_DELETE);

  // While the phase runs the list is locked.
  Window(wizard.page).Send(WM_NOTIFY, IDC_SCAN_LIST, &sort);
  wizard.Select({"b.exe"});
  // These go straight to the page, past the state of its buttons. The order of the rows, the None
  // of b.exe and the single request show below that none of them had an effect.
  for (const WPARAM command : {ID_ITEM_DELETE, IDC_SCAN_NEXT, IDC_SCAN_BACK}) {
    Window(wizard.page).Send(WM_COMMAND, command);
  }
  Play(host, Infection{.task = kFirstAction, .path = "C:\\a.exe", .result = RESULT_DELETED});
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"b.exe: None", "a.exe: Deleted"});
  // Two although one row reads None: late.exe has no row here but is still counted.
  CHECK(wizard.InfoLine().StartsWith("Items left as they were: 2."));
  CHECK(host.service.Requests().size() == 1);
}

TEST_CASE("action phase: items of one name each get their own answer") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(
      host, {}, {{.path = "", .category = "First"}, {.path = "", .category = "Second"}});
  wizard.StartItemByItem();
  wizard.Next();
  host.WaitForRequest(1);
  // Both paths are empty, so a path cannot tell the items apart. The failure has to land in the
  // first row and the quarantine in the second by their tasks.
  Play(host, ActionStatus{kFirstAction, ERROR_ACCESS_DENIED});
  host.WaitForRequest(2);
  Play(host, Spyware{.task = kSecondAction,
                     .path = "",
                     .category = "Second",
                     .result = spyware_result::kQuarantined});
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"First: Failed...", "Second: Quarantined"});
}

TEST_CASE("action phase: without an answer nothing reads as handled") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  // Doctest runs the whole test once for each subcase, so the checks after them hold for both ways
  // of getting no answer.
  SUBCASE("the request is not taken") {
    // Here b.exe keeps its own action, yet it ends as None and not as failed: a refused request
    // ends the phase before its turn.
    host.service.AnswerWith(MSG_SCAN_REQUEST, {QVMA_E_FAILED});
    wizard.Next();
  }
  SUBCASE("its task ends in silence") {
    wizard.Choose("b.exe", IDC_SCAN_NONE);
    wizard.Next();
    host.WaitForRequest();
    host.AnnounceAction(kFirstAction);
    host.EndAction(kFirstAction);
  }
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"a.exe: Failed...", "b.exe: None"});
  CHECK(wizard.InfoLine().StartsWith("Actions that failed: 1."));
  // The summary counts a failed item and one left alone alike, hence 2.
  wizard.Next();
  CHECK(wizard.CounterLine().StartsWith("Items that were not cleaned: 2."));
}

TEST_CASE("action phase: the task of a stopped phase ends late") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  wizard.Next();
  host.WaitForRequest();
  test::Click(wizard.page, IDCANCEL);
  // The request for a.exe is out and its outcome open, so it reads Unknown. The turn of b.exe had
  // not come, so it reads None.
  CHECK(wizard.Rows() == Texts{"a.exe: Unknown", "b.exe: None"});
  const Infection disinfected{
      .task = kFirstAction, .path = "C:\\a.exe", .result = RESULT_DISINFECTED};

  SUBCASE("its row and the tally follow, and the page still closes") {
    Play(host, disinfected);
    WaitUntilTaken(host);
    CHECK(wizard.Rows() == Texts{"a.exe: Disinfected", "b.exe: None"});
    CHECK(wizard.InfoLine().StartsWith("Items left as they were: 1."));
    // With no phase running, the button that stopped the phase now closes the page.
    test::Click(wizard.page, IDCANCEL);
    CHECK(test::WaitUntilDestroyed(wizard.page));
    CHECK(host.service.Requests().size() == 1);
  }
  SUBCASE("the next phase waits for it, and takes nothing of it for its own") {
    wizard.Back();
    wizard.Choose("a.exe", IDC_SCAN_DELETE);
    wizard.Next();
    // Still one request: the new phase may not send anything while the old task is open.
    CHECK(host.service.Requests().size() == 1);
    // After a late success a.exe is done, and b.exe goes next although a deletion was chosen for
    // a.exe. After a late failure a.exe goes out again.
    CString next = "C:\\b.exe";
    SUBCASE("after a success") { Play(host, disinfected); }
    SUBCASE("after a failure") {
      Play(host, ActionStatus{kFirstAction, ERROR_CANCELLED});
      next = "C:\\a.exe";
    }
    WaitUntilTaken(host);
    CHECK(host.WaitForRequest(2).ItemPaths() == Texts{next});
    CHECK(host.service.Requests().size() == 2);
    // Next stays disabled because the second request is still open. Had the end of the old task
    // been taken for its answer, the phase would have moved on.
    CHECK_FALSE(test::IsEnabled(wizard.page, IDC_SCAN_NEXT));
  }
  const auto endSilently = [&] {
    host.AnnounceAction(kFirstAction);
    host.EndAction(kFirstAction);
  };
  SUBCASE("without an answer, and it has failed") {
    endSilently();
    WaitUntilTaken(host);
    CHECK(wizard.Rows() == Texts{"a.exe: Failed...", "b.exe: None"});
  }
  SUBCASE("or never, and Stop ends the wait for it for good") {
    // The first Stop left the task open, and this one gives up waiting for it. The next phase
    // therefore sends b.exe at once, though the old task has not ended.
    wizard.StopAgainWhileWaiting();
    wizard.Back();
    wizard.Choose("a.exe", IDC_SCAN_NONE);
    wizard.Next();
    CHECK(host.WaitForRequest(2).ItemPaths() == Texts{"C:\\b.exe"});
    Play(host, Infection{.task = kSecondAction, .path = "C:\\b.exe", .result = RESULT_DISINFECTED});
    wizard.WaitForPhase();
    CHECK(wizard.Rows() == Texts{"a.exe: None", "b.exe: Disinfected"});

    // Even after it was given up, and with None chosen since, the old task still reports what
    // happened to the file, and the row has to show it.
    Play(host, disinfected);
    WaitUntilTaken(host);
    CHECK(wizard.Rows() == Texts{"a.exe: Disinfected", "b.exe: Disinfected"});
  }
}

TEST_CASE("action phase: a stopped request that needs a restart still asks for it") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  wizard.Choose("b.exe", IDC_SCAN_NONE);
  wizard.Next();
  host.WaitForRequest();
  test::Click(wizard.page, IDCANCEL);
  wizard.Back();

  SUBCASE("when its item is left alone since") {
    wizard.Choose("a.exe", IDC_SCAN_NONE);
    wizard.Choose("b.exe", IDC_SCAN_DELETE);
    wizard.Next();
    // The answer belongs to the stopped request, and it comes when a.exe is set to None and the
    // new phase is waiting for it.
    Play(host, ActionStatus{kFirstAction, kCodeRestartNeeded});
    CHECK(host.WaitForRequest(2).ItemPaths() == Texts{"C:\\b.exe"});
    Play(host, Infection{.task = kSecondAction, .path = "C:\\b.exe", .result = RESULT_DELETED});
    wizard.WaitForPhase();
  }
  SUBCASE("and the action chosen since still goes out") {
    wizard.Choose("a.exe", IDC_SCAN_DELETE);
    wizard.Choose("b.exe", IDC_SCAN_NONE);
    wizard.Next();
    SUBCASE("told by a status") { Play(host, ActionStatus{kFirstAction, kCodeRestartNeeded}); }
    SUBCASE("told by a report of no change") {
      Play(host, Infection{.task = kFirstAction,
                           .path = "C:\\a.exe",
                           .result = RESULT_NOT_CHANGED,
                           .actionFlags = action_flag::kMayDoAll | action_flag::kRestart});
    }
    // A need for a restart is not a deletion, so a.exe goes out again with the action chosen
    // since.
    const ScanRequest request = host.WaitForRequest(2);
    CHECK(request.ItemPaths() == Texts{"C:\\a.exe"});
    CHECK(request.ItemAction() == ACTION_DELETE);
    Play(host, Infection{.task = kSecondAction, .path = "C:\\a.exe", .result = RESULT_DELETED});
    wizard.WaitForPhase();
    CHECK(wizard.Rows() == Texts{"a.exe: Deleted", "b.exe: None"});
  }
  // All branches end here: the restart that the old task asked for is offered even if the item was
  // left alone or deleted later.
  test::WaitForWindowHolding(IDC_RESTART_LATER);
}

TEST_CASE("action phase: the end of one item's task does not end the scan") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  const CString scanned = CString(policy::kScanStatistics) + ".1";
  // Once the statistics of the scan's end are saved.
  host.SettlePolicy();
  // No count is -1, so the value shows whether anything was saved. It must still be there after
  // the first item's task and be replaced after the phase.
  host.policy.Set(scanned, -1);
  wizard.Next();
  host.WaitForRequest();
  Play(host, Infection{.task = kFirstAction, .path = "C:\\a.exe", .result = RESULT_DISINFECTED});
  host.WaitForRequest(2);
  CHECK(test::TextOf(wizard.page, IDCANCEL) == "Stop");
  // Without this, a save still on its way would escape the check that follows.
  host.SettlePolicy();
  CHECK(host.policy.GetInt(scanned) == -1);

  Play(host, Infection{.task = kSecondAction, .path = "C:\\b.exe", .result = RESULT_DISINFECTED});
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"a.exe: Disinfected", "b.exe: Disinfected"});
  // The policy worker saves them after the phase has ended.
  CHECK(test::WaitUntil([&] { return host.policy.GetInt(scanned) != -1; }));
}

TEST_CASE("action phase: a result that answers no request shows in the row of the file it names") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  wizard.Next();
  REQUIRE(host.WaitForRequest().ItemPaths() == Texts{"C:\\a.exe"});
  // Kept to compare with later: the stray result for b.exe must not change what the row of a.exe
  // shows while its request is open.
  const CString awaited = wizard.Rows().at(0);
  Infection deleted{.id = MSG_ITEM_ACTION_RESULT, .path = "C:\\b.exe", .result = RESULT_DELETED};
  SUBCASE("under the page's task, whose requests are for other files") {}
  // It is neither a renamed a.exe nor a detection of its own.
  SUBCASE("under the task of a.exe's request, as a result") { deleted.task = kFirstAction; }
  SUBCASE("under the task of a.exe's request, as a detection") {
    deleted.id = MSG_SCAN_INFECTION;
    deleted.task = kFirstAction;
  }
  // The task of a.exe is announced once in each branch: before the stray result if that comes
  // under it, otherwise just before its own answer.
  const bool underItsTask = deleted.task == kFirstAction;
  if (underItsTask) host.AnnounceAction(kFirstAction);
  host.service.Tell(deleted);
  WaitUntilTaken(host);
  CHECK(wizard.Rows() == Texts{awaited, "b.exe: Deleted"});

  if (!underItsTask) host.AnnounceAction(kFirstAction);
  host.service.Tell(
      Infection{.task = kFirstAction, .path = "C:\\a.exe", .result = RESULT_DISINFECTED});
  host.EndAction(kFirstAction);
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"a.exe: Disinfected", "b.exe: Deleted"});
  // The stray result settled b.exe, so the phase ends without a request for it.
  CHECK(host.service.Requests().size() == 1);
}

TEST_CASE("action phase: a report under an item's task of a name that no row has is that item's") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  wizard.Choose("b.exe", IDC_SCAN_NONE);
  wizard.Next();
  REQUIRE(host.WaitForRequest().ItemPaths() == Texts{"C:\\a.exe"});
  // No row holds a.vir, so the task decides and the report goes to a.exe. In the test above b.exe
  // had a row of its own, and there the name decided.
  Play(host, Infection{.task = kFirstAction, .path = "C:\\a.vir", .result = RESULT_RENAMED});
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"a.exe: Renamed", "b.exe: None"});
}

TEST_CASE("action phase: a virus that the service reports quarantined as spyware is quarantined") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(
      host, {{.path = "C:\\a.exe",
              .actionFlags = action_flag::kMayDoAll | action_flag::kPresetQuarantine}});
  wizard.StartItemByItem();
  wizard.Next();
  CHECK(host.WaitForRequest().ItemAction() == ACTION_QUARANTINE);
  // Found as a virus, answered as spyware: the report still has to reach the row, and its
  // quarantine has to count as what was asked for.
  Play(host,
       Spyware{.task = kFirstAction, .path = "C:\\a.exe", .result = spyware_result::kQuarantined});
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == Texts{"a.exe: Quarantined"});
  CHECK(wizard.InfoLine().StartsWith("All items in this step have been handled."));
}

TEST_CASE("action phase: a stopped automatic phase whose task ends in silence has failed") {
  test::ModuleHost host;
  const test::Wizard wizard =
      test::PlayFullCheck(host, {{.path = "C:\\a.exe"}, {.path = "C:\\b.exe"}});
  wizard.StartAutomatically();
  // Taken from the request, so the test does not depend on which file the automatic phase starts
  // with.
  const CString stopped = FileNameOf(host.WaitForRequest().ItemPaths().at(0));
  test::Click(wizard.page, IDCANCEL);
  host.AnnounceAction(kFirstAction);
  host.EndAction(kFirstAction);
  WaitUntilTaken(host);
  const Texts rows = wizard.Rows();
  CHECK(std::ranges::count(rows, stopped + ": Failed...") == 1);
  wizard.Next();
  wizard.WaitForFinish();
  // One item failed and Stop kept the other from being tried; both count as not cleaned.
  CHECK(wizard.CounterLine().StartsWith("Items that were not cleaned: 2."));
  CHECK(host.service.Requests().size() == 1);
}

TEST_CASE("action phase: the details of an item that waits for its turn tell of no failure") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  wizard.Next();
  host.WaitForRequest();
  wizard.Select({"b.exe"});
  // Posted and not sent, so the test goes on even if the command returns only when the details are
  // closed.
  Window(wizard.page).Post(WM_COMMAND, ID_ITEM_DETAILS);
  HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  CHECK(test::TextOf(details, IDC_PROPERTIES_FILE) == "b.exe");
  CHECK_FALSE(test::IsShown(details, IDC_PROPERTIES_RESULT));
  CHECK_FALSE(test::IsShown(details, IDC_PROPERTIES_REASON));
}

TEST_CASE("action phase: the late failure of a stopped request leaves what was chosen since") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(host, {}, {{.category = "Spy"}});
  wizard.StartItemByItem();
  wizard.Next();
  host.WaitForRequest();
  test::Click(wizard.page, IDCANCEL);
  wizard.Back();

  SUBCASE("an exclusion") {
    // For spyware this button stands for an exclusion. It needs no request, and the late failure
    // of the old one must not turn the row into a failed one.
    wizard.Choose("Spy", IDC_SCAN_RENAME);
    wizard.Next();
    Play(host, ActionStatus{kFirstAction, ERROR_CANCELLED});
    wizard.WaitForPhase();
    CHECK(wizard.Rows() == Texts{"Spy: Excluded"});
  }
  SUBCASE("another action") {
    wizard.Choose("Spy", IDC_SCAN_DELETE);
    wizard.Next();
    // The failure comes under the first task, so it may not use up the deletion chosen since,
    // which still goes out as the second request.
    Play(host, Spyware{.task = kFirstAction, .category = "Spy", .result = spyware_result::kFailed});
    CHECK(host.WaitForRequest(2).ItemAction() == ACTION_DELETE);
  }
}

TEST_CASE("action phase: the task of a request that was given up does not block the choice") {
  test::ModuleHost host;
  const test::Wizard wizard = ListTwoViruses(host);
  // The first round stops a running request, the second the wait for its task, which is then given
  // up.
  for (int stop = 0; stop < 2; ++stop) {
    wizard.Next();
    test::Click(wizard.page, IDCANCEL);
    wizard.Back();
  }
  wizard.Back();
  // The task starts only now, after it was given up. It must not lock the page: Next still has to
  // lead back to the list with its two rows.
  host.AnnounceAction(kFirstAction);
  WaitUntilTaken(host);
  wizard.Next();
  CHECK(wizard.Rows().size() == 2);
}

TEST_CASE("action phase: the summary counts a detection that comes after the last phase") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(host, {Infection{}});
  wizard.StartAutomatically();
  host.WaitForRequest();
  Play(host, Infection{.task = kFirstAction, .result = RESULT_DISINFECTED});
  wizard.WaitForFinish();
  host.service.Tell(Infection{.path = "C:\\late.exe"});
  WaitUntilTaken(host);
  // The only item of the check was disinfected, so the one counted here is late.exe.
  CHECK(wizard.CounterLine().StartsWith("Items that were not cleaned: 1."));
}

TEST_CASE("action phase: what Stop has held back does not go out with the next step") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(
      host, {AsSuspected({.path = "C:\\veil.sys"})},
      {{.path = "C:\\b.dll", .category = "Second"}, {.path = "C:\\a.dll", .category = "First"}});
  wizard.StartAutomatically();
  host.WaitForRequest();
  test::Click(wizard.page, IDCANCEL);
  Play(host, ActionStatus{kFirstAction, ERROR_CANCELLED});
  WaitUntilTaken(host);
  // First was asked for and failed. Second keeps None, as Stop held its action back.
  CHECK(wizard.Rows() == Texts{"First: Failed...", "Second: None"});

  wizard.Next();
  CHECK(wizard.Rows() == Texts{"veil.sys: None"});
  wizard.Apply();
  wizard.Next();
  wizard.WaitForFinish();
  // The one request is that for First. Neither Second nor veil.sys, which reads None, went out
  // when the next step was applied.
  CHECK(host.service.Requests().size() == 1);
}

TEST_CASE("action phase: thousands of items without an action are passed over") {
  constexpr int kItems = 5000;
  test::ModuleHost host;
  std::vector<Infection> infections;
  for (int number = 0; number < kItems; ++number) {
    // With no flags set an item allows no action, so the automatic phase has nothing to send for
    // it. Passing over 5000 in a row by one nested call for each could exhaust the stack.
    infections.push_back({.path = Format("C:\\%d.exe", number), .actionFlags = 0});
  }
  const test::Wizard wizard = test::PlayFullCheck(host, infections);
  wizard.StartAutomatically();
  wizard.WaitForFinish();
  CHECK(wizard.CounterLine().StartsWith("Items that were not cleaned: 5000."));
  CHECK(host.service.Requests().empty());
}
