// Whose task, whose wait and whose answer it is, while an earlier item's request is still out or a
// report under an action's task names another listed file.

#include <vector>

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/user.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;

Spyware One() { return test::PartOfBar("one.dll"); }
Spyware Two() { return {.task = 0, .path = "C:\\baz\\two.dll", .category = "BazBar"}; }

// Empty for a window that has gone meanwhile.
CString PeekText(HWND window, int controlId) {
  char text[512]{};
  GetDlgItemTextA(window, controlId, text, sizeof text);
  return text;
}

int ProgressOf(HWND box) {
  return static_cast<int>(SendDlgItemMessageA(box, IDC_MESSAGE_PROGRESS, PBM_GETPOS, 0, 0));
}

// Chooses "delete", and announces the task of that request. One that follows a request whose task
// is still to come goes once the doubt about that task has ended.
void DeleteAfterDoubts(ScriptedAlerts& host, HWND alert, uint32_t task = kTask) {
  const size_t before = host.service.Requests().size();
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  // The tick goes once the request is held, however late the alert's OK reaches it, and lets it go
  // once it has been held for the service's time. Only the test's own ticks count meanwhile.
  REQUIRE(test::WaitUntil([&] {
    test::DeliverTicks(alert, 0);
    test::EndDoubts(host);
    return host.service.Requests().size() > before;
  }));
  host.AnnounceAction(task);
}

// One.dll's action is out and the wait box has shown when the user closes that box, then leaves
// the file alone. Eleven minutes `later`, virus B has had its whole action meanwhile. When
// `answered`, the service then says what it has done to one.dll.
void FindLeftFileAgain(bool answered) {
  for (const bool later : {false, true}) {
    CAPTURE(later);
    test::clockAhead = 0;
    ScriptedAlerts host;
    const test::ImportPatch clock("GetTickCount", test::ClockAhead, host.Library());
    HWND alert = host.Raise(One());
    host.Delete(alert);
    test::DeliverTicks(alert, 4);
    HWND wait = test::WaitForBox("Please wait");
    PostMessageA(wait, WM_CLOSE, 0, 0);
    REQUIRE(test::WaitUntilDestroyed(wait));
    test::LeaveAlert(alert);
    host.WaitForEnd();

    size_t ends = 1;
    if (later) {
      test::clockAhead += 11 * 60'000;
      host.Delete(host.Raise(ScriptedAlerts::Virus("B")), kTask + 1);
      host.service.Tell(ScriptedAlerts::Virus("B", kTask + 1, RESULT_DELETED));
      test::DismissBox(test::WaitForBox("has been deleted"));
      host.EndTask(kTask + 1);
      host.WaitForEnd(++ends);
    }
    if (answered) {
      host.service.Tell(test::Answered(One(), kTask, spyware_result::kQuarantined));
    }
    host.service.Tell(One());
    test::LeaveAlert(test::WaitForAlertShowing(One()));
    host.WaitForEnd(ends + 1);
  }
}

// Two.dll's deletion fails: its box says so, that ends the alert, and the file is a new detection
// when it is found again.
void FailToDeleteTwo(ScriptedAlerts& host, size_t ends) {
  host.service.Tell(Two());
  DeleteAfterDoubts(host, test::WaitForAlertShowing(Two()));
  host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
  test::DismissBox(test::WaitForBox("ccess"));
  host.WaitForEnd(ends + 1);
  host.service.Tell(Two());
  test::LeaveAlert(test::WaitForAlertShowing(Two()));
  host.WaitForEnd(ends + 2);
}

// News of activity under virus B's task holds its time-out off, and its failure is shown.
void OutlastTheTimeOut(ScriptedAlerts& host, size_t ends) {
  HWND alert = host.Raise(ScriptedAlerts::Virus("B"));
  DeleteAfterDoubts(host, alert);
  test::DeliverTicks(alert, 25);
  HWND wait = test::WaitForBox("Please wait");
  REQUIRE(test::WaitUntil([&] { return ProgressOf(wait) == 24; }));

  // The prompt closes the wait box by the same road as the activity takes, and so shows its
  // arrival.
  host.service.Tell(ScanObject{.task = kTask});
  host.service.AskForRestart();
  HWND prompt = test::WaitForRestartPrompt();
  REQUIRE(test::WaitUntilDestroyed(wait));
  CheckRadioButton(prompt, IDC_RESTART_NOW, IDC_RESTART_LATER, IDC_RESTART_LATER);
  PostMessageA(prompt, WM_COMMAND, IDOK, 0);
  test::WaitForMessage(host.service, MSG_RESTART_PROMPT_ANSWER);
  // The prompt's OK has also asked the alert to close its wait box: that must not close the next.
  REQUIRE(test::user::SettleMailboxes(host.Sheet()));

  // The wait box shows again at the next tick, and steps at each one after it.
  test::DeliverTicks(alert, 25);
  HWND box = nullptr;
  const auto timedOut = [&] { return PeekText(box, IDC_MESSAGE_TEXT).Contains("did not finish"); };
  REQUIRE(test::WaitUntil([&] {
    box = test::FindBox();
    return ProgressOf(box) == 27 || timedOut();
  }));
  CHECK(!timedOut());
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);

  host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
  test::DismissBox(test::WaitForBox("action failed"));
  host.WaitForEnd(ends + 1);
}

// An alert that shows the first item with its action out, and the second listed behind it.
struct Listed {
  CString kind;
  Message first;
  const char* firstThreat;
  Message firstAnswered;  // Under the first's action task, as are the reports of the second.
  Message second;
  const char* secondThreat;
  Message secondUnchanged;
  Message secondHandled;
  CString secondPath;
};

std::vector<Listed> ListedRows() {
  const Spyware one = One();
  const Spyware two = Two();
  return {
      {.kind = "virus",
       .first = Encode(ScriptedAlerts::Virus("A")),
       .firstThreat = "A",
       .firstAnswered = Encode(ScriptedAlerts::Virus("A", kTask, RESULT_DELETED)),
       .second = Encode(ScriptedAlerts::Virus("B")),
       .secondThreat = "B",
       .secondUnchanged = Encode(ScriptedAlerts::Virus("B", kTask, RESULT_NOT_CHANGED)),
       .secondHandled = Encode(ScriptedAlerts::Virus("B", kTask, RESULT_DELETED)),
       .secondPath = "C:\\Files\\B"},
      {.kind = "spyware",
       .first = Encode(one),
       .firstThreat = "SampleBar",
       .firstAnswered = Encode(test::Answered(one, kTask, spyware_result::kRemoved)),
       .second = Encode(two),
       .secondThreat = "BazBar",
       .secondUnchanged = Encode(test::Answered(two, kTask, spyware_result::kFailed)),
       .secondHandled = Encode(test::Answered(two, kTask, spyware_result::kRemoved)),
       .secondPath = two.path},
  };
}

// The second's run, once the first has had its answer and the user has dismissed it.
HWND ReportSecondUnderFirstsTask(ScriptedAlerts& host, const Listed& row, const Message& report) {
  host.service.Tell(row.first);
  host.Delete(test::WaitForAlert(row.firstThreat));
  host.service.Tell(row.second);
  host.service.Tell(report);
  host.service.Tell(row.firstAnswered);
  test::DismissBox(test::WaitForBox("has been deleted"));
  return test::WaitForAlert(row.secondThreat);
}

}  // namespace

TEST_CASE("a file that is left once its wait box has shown is a new detection when found again") {
  FindLeftFileAgain(/*answered=*/false);
}

TEST_CASE("a file that is left once its wait box has shown, and answered, is found anew") {
  FindLeftFileAgain(/*answered=*/true);
}

TEST_CASE("a left file that had its answer before its task holds no task of a later file") {
  ScriptedAlerts host;
  test::LeaveBeforeItsTask(host, host.Raise(One()));
  host.WaitForEnd();
  // No task is announced for it. Its answer comes under task 0 and shows nothing.
  host.service.Tell(test::Answered(One(), 0, spyware_result::kRemoved));
  FailToDeleteTwo(host, 1);
}

// The later request waits for the service's time, and its item is let go meanwhile.
TEST_CASE("a held request whose item is let go never goes out") {
  enum class Road { LeftVirus, LeftSpyware, TimedOut };
  for (const Road road : {Road::LeftVirus, Road::LeftSpyware, Road::TimedOut}) {
    CAPTURE(static_cast<int>(road));
    ScriptedAlerts host;
    test::LeaveBeforeItsTask(host, host.Raise(One()));
    host.WaitForEnd();
    HWND alert =
        road == Road::LeftSpyware ? host.Raise(Two()) : host.Raise(ScriptedAlerts::Virus("B"));
    test::ChooseAction(alert, IDC_ALERT_ACTION_2);
    if (road == Road::TimedOut) {
      test::DeliverTicks(alert, test::kTicksToTimeOut);
      test::DismissBox(test::WaitForBox("did not finish"));
      // The service's time ends while the alert still shows the item.
      test::EndDoubts(host);
    }
    test::LeaveAlert(alert);
    host.WaitForEnd(2);

    // Had it stayed, it would go before the next one.
    const Infection next = ScriptedAlerts::Virus("C");
    alert = host.Raise(next);
    test::ChooseAction(alert, IDC_ALERT_ACTION_2);
    test::EndDoubts(host);
    CHECK(host.WaitForRequest(2).ItemPaths() == std::vector{next.path});
    CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);
  }
}

// Left once the service has had its time to announce the task, as after the wait box has shown.
TEST_CASE("a left request whose time is over takes no task of the next file") {
  struct Row {
    DWORD ahead;
    bool failure;  // Else only the task's end comes.
  };
  for (const Row row : {Row{0, true}, Row{5'000, true}, Row{5'000, false}}) {
    CAPTURE(row.ahead);
    CAPTURE(row.failure);
    test::clockAhead = 0;
    ScriptedAlerts host;
    const test::ImportPatch clock("GetTickCount", test::ClockAhead, host.Library());
    test::LeaveBeforeItsTask(host, host.Raise(One()));
    host.WaitForEnd();
    test::clockAhead += row.ahead;
    host.service.Tell(Two());
    DeleteAfterDoubts(host, test::WaitForAlertShowing(Two()));
    if (row.failure) host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
    host.EndTask();
    // The end says that no further answer will come.
    test::DismissBox(test::WaitForBox(row.failure ? "ccess" : "could not be removed"));
    host.WaitForEnd(2);
  }
}

// Long after, what the service says of the file is no answer to the request that was let go.
TEST_CASE("a file that was left long ago is found anew, whatever the report says") {
  for (const uint32_t result : {RESULT_NONE, RESULT_NOT_CHANGED, RESULT_DELETED}) {
    CAPTURE(result);
    test::clockAhead = 0;
    ScriptedAlerts host;
    const test::ImportPatch clock("GetTickCount", test::ClockAhead, host.Library());
    test::LeaveBeforeItsTask(host, host.Raise(ScriptedAlerts::Virus("A")));
    host.WaitForEnd();
    test::clockAhead += 60 * 60'000;
    host.service.Tell(ScriptedAlerts::Virus("A", 0, result));
    test::LeaveAlert(test::WaitForAlert("A"));
    host.WaitForEnd(2);
  }
}

TEST_CASE("a failed deletion is shown in its box, and the file is found anew") {
  ScriptedAlerts host;
  FailToDeleteTwo(host, 0);
}

TEST_CASE("activity under a virus action's task holds its time-out off after a left request") {
  ScriptedAlerts host;
  test::LeaveBeforeItsTask(host, host.Raise(One()));
  host.WaitForEnd();
  OutlastTheTimeOut(host, 1);
}

TEST_CASE("activity under a virus action's task holds its time-out off") {
  ScriptedAlerts host;
  OutlastTheTimeOut(host, 0);
}

TEST_CASE("a listed file that an action's task reports unchanged still gets its choices") {
  for (const Listed& row : ListedRows()) {
    CAPTURE(row.kind);
    ScriptedAlerts host;
    HWND alert = ReportSecondUnderFirstsTask(host, row, row.secondUnchanged);
    test::ChooseAction(alert, IDC_ALERT_ACTION_2);
    CHECK(host.WaitForRequest(2).ItemPaths() == std::vector{row.secondPath});
  }
}

TEST_CASE("a listed file that an action's task reports handled is shown as done") {
  for (const Listed& row : ListedRows()) {
    CAPTURE(row.kind);
    ScriptedAlerts host;
    HWND alert = ReportSecondUnderFirstsTask(host, row, row.secondHandled);
    CHECK(test::TextOf(alert, IDC_ALERT_OUTCOME) == "The item has been deleted.");
    CHECK(!test::IsShown(alert, IDC_ALERT_ACTION_2));
    test::PostClick(alert, IDOK);
    host.WaitForEnd();
    CHECK(test::FindBox() == nullptr);
    CHECK(host.service.Requests().size() == 1);
  }
}
