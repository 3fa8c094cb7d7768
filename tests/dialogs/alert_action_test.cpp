// The alert's action from its request to its result.

#include <process.h>

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/input.h"
#include "tests/support/user.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

// The fixture's Delete and EndTask take this same number by default, so calls below that name no
// task mean this one.
constexpr uint32_t kTask = ScriptedAlerts::kTask;
// The name also makes the path, so two reports of "A" are about one file. Task 0 makes it a
// real-time detection, any other task a report from within that task.
constexpr auto Virus = [](const char* name, uint32_t task = 0, uint32_t result = 0) {
  return ScriptedAlerts::Virus(name, task, result);
};

// The position has to match exactly, so the ticks that a test has delivered must add up to it.
bool WaitForProgress(HWND box, int position) {
  return test::WaitUntil(
      [&] { return SendDlgItemMessageA(box, IDC_MESSAGE_PROGRESS, PBM_GETPOS, 0, 0) == position; });
}

// Sent ticks are handled before this returns; they must not be the ones that open a box.
void Tick(HWND alert, int count) {
  for (int tick = 0; tick < count; ++tick) SendMessageA(alert, WM_TIMER, 1, 0);
}

// Zero is how _beginthreadex reports failure. The parameters have to match the real function, as
// the module calls this through its import.
uintptr_t __cdecl RefuseThread(void*, unsigned, _beginthreadex_proc_type, void*, unsigned,
                               unsigned*) {
  return 0;
}

// The mailboxes have timers of the same id, but far shorter ones.
UINT_PTR WINAPI RefuseWaitTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure) {
  // The period tells the timers apart: one of 1000 ms is refused with 0, SetTimer's sign of
  // failure, and the others are really set.
  return period == 1000 ? 0 : SetTimer(window, id, period, procedure);
}

// It is not reset between tests, so its check for exactly 1 holds while a single test refuses
// dialogs.
std::atomic<int> refusedDialogs = 0;

// A null window is how the real function reports failure. The count shows that the module did try.
HWND WINAPI RefuseDialog(HINSTANCE, const DLGTEMPLATE*, HWND, DLGPROC, LPARAM) {
  ++refusedDialogs;
  return nullptr;
}

}  // namespace

// This runs on the plain ModuleHost, with no scripted answers: the test tells the service no
// outcome and reads it from the box and from the file on disk.
TEST_CASE("each choice is carried out on the file, and its result is shown") {
  const struct {
    Sample sample;
    // The same radio asks for different things by kind: the first one disinfects a virus but
    // quarantines spyware.
    int radio;
    uint32_t action;
    // A part of the text is enough; "ccess" fits both "Access" and "access".
    const char* says;
    bool fileStays;
  } rows[] = {
      {{}, IDC_ALERT_ACTION_1, ACTION_DISINFECT, "has been disinfected", true},
      {{}, IDC_ALERT_ACTION_2, ACTION_DELETE, "has been deleted", false},
      {{}, IDC_ALERT_ACTION_3, ACTION_QUARANTINE, "has been quarantined", false},
      {{.trouble = Trouble::Fails}, IDC_ALERT_ACTION_2, ACTION_DELETE, "action failed", true},
      {{SampleKind::Spyware}, IDC_ALERT_ACTION_1, ACTION_QUARANTINE, "been quarantined", false},
      {{SampleKind::Riskware}, IDC_ALERT_ACTION_2, ACTION_DELETE, "has been deleted", false},
      {{SampleKind::Spyware, "S", Trouble::Fails},
       IDC_ALERT_ACTION_2,
       ACTION_DELETE,
       "ccess",
       true},
  };
  test::ModuleHost host;
  host.Start();
  // Whatever was written while the host started is dropped here, so the check for no writes at the
  // end covers the alerts alone.
  host.policy.ClearLog();
  size_t count = 0;
  // One host serves all the rows, so count is also the number of the request and of the closing
  // message to wait for: the third row waits for the third of each.
  for (const auto& row : rows) {
    ++count;
    CAPTURE(count);
    // The name is the same in each row, also after a row that left its file in place, so a file
    // that was dealt with before has to raise a new alert.
    const CString path = host.AddSample("again.exe", row.sample);
    host.service.ReportRealTime(path);
    test::ChooseAction(test::WaitForAlert(row.sample.name), row.radio);
    test::DismissBox(test::WaitForBox(row.says));
    CHECK(host.WaitForRequest(count).ItemAction() == row.action);
    CHECK(test::Exists(path) == row.fileStays);
    // The next row must not report its file while this alert is still ending.
    test::WaitForMessage(host.service, MSG_SCAN_RESULTS_CLOSED, count);
  }
  CHECK(IsWindowEnabled(host.Sheet()));
  host.Stop();
  // The last scan's statistics stay.
  CHECK(host.policy.Writes().empty());
}

// An action can stay without an answer in two ways: its task ends without a report on the file, or
// the service refuses the request. Both have to end in a box that the user can dismiss.
TEST_CASE("an action that nobody will answer is shown as failed") {
  ScriptedAlerts host;
  host.Delete(host.Raise(Virus("A")));
  // Status 0 names no error, and the end of the task says nothing of the file either.
  host.service.Tell(ActionStatus{kTask, 0});
  host.EndTask();
  test::DismissBox(test::WaitForBox("action failed"));
  host.WaitForEnd();

  // A refused request gets no task. So the choice is made directly below, since Delete would also
  // announce one.
  host.service.AnswerWith(MSG_SCAN_REQUEST, {QVMA_E_FAILED});
  test::ChooseAction(host.Raise(Spyware{}), IDC_ALERT_ACTION_2);
  test::DismissBox(test::WaitForBox("could not be removed"));
  host.WaitForEnd(2);
}

TEST_CASE("a failed spyware action gives the reason that its answer names") {
  const Spyware spyware{};
  const struct {
    uint32_t status;  // Else an action result says that the file is unchanged.
    const char* says;
  } rows[] = {
      {0, "could not be removed completely"},
      {ERROR_ACCESS_DENIED, "denied"},
      {ERROR_FILE_NOT_FOUND, "not found"},
      {ERROR_NOT_ENOUGH_MEMORY, "Close all other programs"},
  };
  // Each row has a host of its own, so kTask can be used afresh and the end to wait for is again
  // the first.
  for (const auto& row : rows) {
    CAPTURE(row.status);
    ScriptedAlerts host;
    host.Delete(host.Raise(spyware));
    // Without an error code the failure comes as a report on the item itself, and the box falls
    // back to its general text. With a code, the text follows from the code.
    if (row.status == 0) {
      host.service.Tell(Infection{.id = MSG_ITEM_ACTION_RESULT,
                                  .task = kTask,
                                  .path = spyware.path,
                                  .result = RESULT_NOT_CHANGED});
    } else {
      host.service.Tell(ActionStatus{kTask, row.status});
    }
    // The box is awaited before the task ends: the answer alone has to bring it.
    test::DismissBox(test::WaitForBox(row.says));
    host.EndTask();
    host.WaitForEnd();
  }
}

// Real-time scanning is no task that ends: what ends task 0 leaves the alert's action to its own.
TEST_CASE("an end of task 0 is no answer to the alert's action") {
  // Three messages can look like an end: a finish marked as an item action, a finish without that
  // mark, and closing statistics.
  const Message ends[] = {
      Encode(ScanFinished{.task = 0, .options = kItemAction}),
      Encode(ScanFinished{.task = 0}),
      Encode(Statistics{.id = MSG_SCAN_STATUS, .task = 0}),
  };
  // Each end is tried before and after the action's own task is announced, which makes six runs,
  // each with a new host.
  for (const bool announced : {false, true}) {
    for (const Message& end : ends) {
      CAPTURE(announced);
      // This is the index of the row. It needs the loop variable to be a reference into the array;
      // a copy would have an unrelated address.
      CAPTURE(&end - ends);
      ScriptedAlerts host;
      HWND alert = host.Raise(Virus("A"));
      test::ChooseAction(alert, IDC_ALERT_ACTION_2);
      host.WaitForRequest();
      if (announced) host.AnnounceAction(kTask);
      host.service.Tell(end);
      // The end has to be taken in before the ticks are delivered, or the wait box would prove
      // nothing about it.
      REQUIRE(test::user::SettleMailboxes(host.Sheet()));
      // The alert still waits, so its wait box comes in its time.
      test::DeliverTicks(alert, 4);
      test::WaitForBox("Please wait");
      // The answer below comes under kTask, so by then that task must have been announced in both
      // orders.
      if (!announced) host.AnnounceAction(kTask);
      host.service.Tell(Virus("A", kTask, RESULT_DELETED));
      test::DismissBox(test::WaitForBox("has been deleted"));
      host.EndTask();
      host.WaitForEnd();
    }
  }
}

// The figures fit one count of ticks, with the bar two behind it. The box comes at 4; 11 more make
// 15, and the bar shows 13. Activity puts the count back to 4, so 26 more make 30, and the bar
// shows 28. The next tick, the 31st, cancels.
TEST_CASE("a slow virus action gets the wait box, and is cancelled when its task falls silent") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  host.Delete(alert);
  // This second item waits behind the first and is looked for at the end of the test, to show that
  // the time-out did not lose it.
  host.service.Tell(Virus("B"));
  test::DeliverTicks(alert, 4);
  HWND box = test::WaitForBox("Please wait");
  // Closing the wait box does not stop the action: the count goes on, and later ticks bring the
  // box back.
  PostMessageA(box, WM_CLOSE, 0, 0);
  REQUIRE(test::WaitUntilDestroyed(box));
  test::DeliverTicks(alert, 11);
  box = test::WaitForBox("Please wait");
  REQUIRE(WaitForProgress(box, 13));

  // The prompt closes the wait box by the same road as the activity takes, and so shows its
  // arrival.
  host.service.Tell(ScanObject{.task = kTask});
  host.service.AskForRestart();
  HWND prompt = test::WaitForRestartPrompt();
  REQUIRE(test::WaitUntilDestroyed(box));
  test::DeliverTicks(alert, 26);
  REQUIRE(WaitForProgress(test::WaitForBox("Please wait"), 28));
  // At this point more than 31 ticks have been delivered in total, so without the activity the
  // task would have been cancelled already.
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);

  test::DeliverTicks(alert, 1);
  box = test::WaitForBox("did not finish in time");
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 1);
  PostMessageA(prompt, WM_COMMAND, IDOK, 0);
  test::DismissBox(box);
  // After the time-out the choice cannot be sent a second time, and the test goes on by leaving
  // the alert.
  CHECK(!test::IsEnabled(alert, IDOK));
  test::LeaveAlert(alert);

  // The page of task 0 has kept its other item, and takes the same object as a new detection.
  test::LeaveAlert(test::WaitForAlert("B"));
  host.WaitForEnd();
  // Raise returns once an alert with this name shows, so the call is itself the check.
  host.Raise(Virus("A"));
}

TEST_CASE("a spyware action is waited for without limit") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Spyware{});
  host.Delete(alert);
  test::DeliverTicks(alert, 4);
  HWND wait = test::WaitForBox("Please wait");
  // With the 4 from before this makes 44 ticks, well past the 31 at which a virus action is
  // cancelled. The wait box is already open, so these ticks can be sent.
  Tick(alert, 40);
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);
  host.service.Tell(Spyware{.task = kTask, .result = spyware_result::kRemoved});
  HWND result = test::WaitForBox("has been deleted");
  // The result has to replace the wait box, not stand beside it.
  CHECK(!IsWindow(wait));
  // The message is sent, so the alert has dealt with it before the next check. Closing the alert
  // must not take away a result that has not been read.
  SendMessageA(alert, WM_CLOSE, 0, 0);
  CHECK(IsWindow(result));
  test::DismissBox(result);
  host.WaitForEnd();
}

TEST_CASE("without its timer the alert says so, and the action goes out all the same") {
  // The id under which a system message box holds its text; the module's own boxes use other ids.
  constexpr int kSystemBoxText = 0xFFFF;
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  // The patch is set once the alert is open, so it affects the timer for the action, and it lasts
  // to the end of the test.
  const test::ImportPatch noTimer("SetTimer", RefuseWaitTimer, host.Library());
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  HWND box = test::WaitForWindowHolding(kSystemBoxText);
  CHECK(test::TextOf(box, kSystemBoxText).Contains("all the same"));
  PostMessageA(box, WM_CLOSE, 0, 0);
  CHECK(host.WaitForRequest().ItemAction() == ACTION_DELETE);
  // No task is announced in this test, so the answer comes under task 0 and is matched by name.
  host.service.Tell(Virus("A", 0, RESULT_DELETED));
  test::DismissBox(test::WaitForBox("has been deleted"));
  host.WaitForEnd();
}

// The body runs once for each innermost subcase, four times in all. Each run opens a different box
// over a running action and then sends the same successful answer.
TEST_CASE("an answer takes the place of an open box, and no question is left") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  host.Delete(alert);
  HWND box = nullptr;
  // Stays at the action's task, except in the subcase that sends the answer from outside it.
  uint32_t answerTask = kTask;
  SUBCASE("the confirmation") {
    PostMessageA(alert, WM_CLOSE, 0, 0);
    box = test::WaitForBox("leave it");
  }
  SUBCASE("the time-out") {
    test::DeliverTicks(alert, 31);
    box = test::WaitForBox("did not finish");
    // Empty on purpose: it gives the default answerTask a run of its own. With the other subcase
    // alone, the time-out would be tried only with task 0.
    SUBCASE("answered by the task") {}
    SUBCASE("answered outside it") { answerTask = 0; }
  }
  SUBCASE("an earlier result") {
    host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
    box = test::WaitForBox("action failed");
  }
  host.service.Tell(Virus("A", answerTask, RESULT_DELETED));
  // The same window is expected, with new text, so the user does not get two boxes on top of each
  // other.
  CHECK(test::WaitForBox("has been deleted") == box);
  // A question that was open had two buttons. What is left must be a plain message with OK.
  CHECK(!test::IsShown(box, IDC_MESSAGE_FIRST_BUTTON));
  CHECK(test::TextOf(box, IDC_MESSAGE_SECOND_BUTTON) == "OK");
  test::DismissBox(box);
  host.WaitForEnd();
}

TEST_CASE("only Yes leaves an item alone, and the keyboard reaches every state") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  // The focus on OK shows that the alert has taken the refusal in and is ready for another choice.
  const auto waitForChoice = [&] {
    return test::WaitUntil([&] { return test::FocusOf(alert) == test::Control(alert, IDOK); });
  };
  test::ChooseAction(alert, IDC_ALERT_ACTION_4);
  test::DismissBox(test::WaitForBox("leave it"));
  REQUIRE(waitForChoice());
  test::ChooseAction(alert, IDC_ALERT_ACTION_4);
  // The key goes to whichever window is active, so the box must be active before Escape is
  // pressed.
  REQUIRE(test::Activate(test::WaitForBox("leave it")));
  test::PressKey(VK_ESCAPE);
  REQUIRE(test::WaitUntil([&] { return test::FindBox() == nullptr; }));
  REQUIRE(waitForChoice());

  host.Delete(alert);
  test::DeliverTicks(alert, 0);
  // Escape on the alert itself, with its action still running, asks the same question. Yes then
  // ends the alert although no answer has come.
  test::PressKey(VK_ESCAPE);
  test::ConfirmBox(test::WaitForBox("leave it"));
  host.WaitForEnd();
}

TEST_CASE("doing nothing is confirmed when the virus could be disinfected or deleted") {
  // The bits for disinfection and deletion decide. Renaming or quarantine alone does not bring the
  // question.
  const struct {
    uint32_t actionFlags;
    bool asks;
  } rows[] = {
      {action_flag::kMayDelete, true},      {action_flag::kMayDisinfect, true},
      {action_flag::kMayDoAll, true},       {action_flag::kMayRename, false},
      {action_flag::kMayQuarantine, false},
  };
  ScriptedAlerts host;
  size_t count = 0;
  for (const auto& row : rows) {
    ++count;
    CAPTURE(count);
    // Each row needs a new name, V1 to V5, to count as a new detection on the shared host.
    Infection virus = ScriptedAlerts::Virus(Format("V%d", static_cast<int>(count)));
    virus.actionFlags = row.actionFlags;
    test::ChooseAction(host.Raise(virus), IDC_ALERT_ACTION_4);
    if (row.asks) test::ConfirmBox(test::WaitForBox("leave it"));
    // For a row without a question this is the proof: a box still waiting for an answer would hold
    // up the end.
    host.WaitForEnd(count);
  }
  CHECK(host.service.Requests().empty());
}

TEST_CASE("items that were handled already are shown, and go with OK or Close") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Spyware{.category = "One", .result = spyware_result::kRemoved});
  host.service.Tell(Spyware{.task = 0, .path = "C:\\two", .category = "Two", .handled = true});
  // No alert is awaited for the tracking cookie. The end has to follow the alert for "Two"
  // directly, so the cookie must not raise one.
  host.service.Tell(Spyware{.task = 0, .type = "Cookie", .category = "Tracking Cookie"});
  // What was done stands in place of the choices, which would do nothing.
  CHECK(test::TextOf(alert, IDC_ALERT_OUTCOME) == "The item has been deleted.");
  CHECK(!test::IsShown(alert, IDC_ALERT_ACTION_1));
  test::PostClick(alert, IDOK);
  alert = test::WaitForAlert("Two");
  CHECK(test::TextOf(alert, IDC_ALERT_OUTCOME).Contains("has been quarantined. It can"));
  CHECK(!test::IsShown(alert, IDC_ALERT_ACTION_1));
  PostMessageA(alert, WM_CLOSE, 0, 0);
  host.WaitForEnd();
  CHECK(host.service.Requests().empty());
}

TEST_CASE("a burst of detections during an action is shown one by one, each once") {
  constexpr int kBurst = 12;
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  host.Delete(alert);
  // The second round repeats each report. Repeats of "A" concern the alert that is open, and those
  // of the others concern items already waiting, so neither may add an alert.
  for (int round = 0; round < 2; ++round) {
    host.service.Tell(Virus("A"));
    for (int index = 0; index < kBurst; ++index) {
      host.service.Tell(ScriptedAlerts::Virus(Format("N%d", index)));
    }
  }
  // Outside the task, its name makes this the answer. The next report is of a file that is back.
  host.service.Tell(Virus("A", 0, RESULT_DELETED));
  host.service.Tell(Virus("A"));
  test::DismissBox(test::WaitForBox("has been deleted"));

  // The order is that of first arrival, N0 to N11, followed by "A", whose last report came after
  // its answer.
  for (int index = 0; index < kBurst; ++index) {
    test::LeaveAlert(test::WaitForAlert(Format("N%d", index)));
  }
  test::LeaveAlert(test::WaitForAlert("A"));
  host.WaitForEnd();
  // A repeat that had been queued would show up here as one more alert.
  CHECK(test::FindAlert() == nullptr);
}

TEST_CASE("what comes late for an earlier item leaves the run of the next alone") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  host.service.Tell(Virus("B"));
  // The alert is left after its request has gone out but before any task is announced, so that
  // task is still owed when "B" makes its choice.
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  host.WaitForRequest();
  test::LeaveAlert(alert);
  alert = test::WaitForAlert("B");
  test::ChooseAction(alert, IDC_ALERT_ACTION_1);

  // The task of the item that was left comes in its time, and lets the next request go.
  host.AnnounceAction(kTask);
  host.service.Tell(ActionStatus{kTask, kCodeRestartNeeded});
  host.service.Tell(Virus("A", kTask, RESULT_DELETED));
  host.EndTask();
  host.WaitForRequest(2);
  // The second request gets its own task number, 502, so that its answer can be told from those of
  // 501.
  host.AnnounceAction(kTask + 1);
  host.service.Tell(Virus("B", kTask + 1, RESULT_DISINFECTED));
  HWND box = test::WaitForBox("has been disinfected");
  // The need to restart was reported under the first task and must not slip into the result for
  // "B".
  CHECK(!test::TextOf(box, IDC_MESSAGE_TEXT).Contains("Restart"));
  test::DismissBox(box);
  host.WaitForEnd();
  CHECK(test::FindAlert() == nullptr);
}

TEST_CASE("under the task of an alert's action, a report of another waiting file is that file's") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  host.service.Tell(Virus("B"));
  host.Delete(alert);
  // The task is that of "A", but the name is that of "B". Taken as the answer, it would show
  // "disinfected" instead of the "deleted" awaited below.
  host.service.Tell(Virus("B", kTask, RESULT_DISINFECTED));
  host.service.Tell(Virus("A", kTask, RESULT_DELETED));
  host.EndTask();
  test::DismissBox(test::WaitForBox("has been deleted"));
  // Handled already, so it goes with OK and asks for nothing.
  test::PostClick(test::WaitForAlert("B"), IDOK);
  host.WaitForEnd();
  // The one request is the deletion of "A".
  CHECK(host.service.Requests().size() == 1);
}

TEST_CASE("an action task that is announced after its alert has gone holds up no later alert") {
  ScriptedAlerts host;
  HWND alert = host.Raise(Virus("A"));
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  host.WaitForRequest();
  test::LeaveAlert(alert);
  host.WaitForEnd();
  // The task may be announced in either of two forms, and each is tried in its own run, after the
  // alert that asked for it has ended.
  SUBCASE("as an item action") { host.AnnounceAction(kTask); }
  SUBCASE("as the targets of the real-time page") {
    host.service.Tell(TaskInfo{.task = kTask, .actsFor = 0});
  }
  // If the late task still held the page, this alert would not show and the wait would fail.
  host.Raise(Virus("B"));
}

// Under task 0 an answer is known by its name, also before its task is announced. An item that
// has taken its answer and gone holds that task no longer; one that was left waiting still does,
// but the task is no alert's.
TEST_CASE("an answer that comes before its task, then the task, hold up no later alert") {
  // Two subcases and two passes of the loop give four combinations.
  bool asTargets = false;
  SUBCASE("announced as an item action") {}
  SUBCASE("announced as the targets of the real-time page") { asTargets = true; }
  for (const bool leaves : {false, true}) {
    CAPTURE(leaves);
    ScriptedAlerts host;
    if (leaves) {
      HWND alert = host.Raise(Spyware{});
      test::ChooseAction(alert, IDC_ALERT_ACTION_2);
      host.WaitForRequest();
      test::LeaveAlert(alert);
      host.service.Tell(Spyware{.task = 0, .result = spyware_result::kRemoved});
    } else {
      test::ChooseAction(host.Raise(Virus("A")), IDC_ALERT_ACTION_2);
      host.WaitForRequest();
      host.service.Tell(Virus("A", 0, RESULT_DELETED));
      test::DismissBox(test::WaitForBox("has been deleted"));
    }
    host.WaitForEnd();
    if (asTargets) {
      host.service.Tell(TaskInfo{.task = kTask, .actsFor = 0});
    } else {
      host.AnnounceAction(kTask);
    }
    // "B" is raised while the announced task is still running, and "C" below after it has ended;
    // neither may be held up.
    test::LeaveAlert(host.Raise(Virus("B")));
    host.EndTask();
    host.WaitForEnd(2);
    host.Raise(Virus("C"));
  }
}

TEST_CASE("a detection that arrives as the alert ends gets its alert") {
  ScriptedAlerts host;
  Infection virus = Virus("N0");
  // With no action allowed there is nothing to confirm, so OK ends the alert at once.
  virus.actionFlags = 0;
  HWND alert = host.Raise(virus);
  for (int round = 1; round <= 20; ++round) {
    virus.name = virus.path = Format("N%d", round);
    // The click is posted, so the next report races the closing alert. Odd rounds report straight
    // away; even rounds wait until the window is gone, which tries the moment just after it.
    PostMessageA(alert, WM_COMMAND, IDOK, 0);
    while (round % 2 == 0 && IsWindow(alert)) Sleep(0);
    alert = host.Raise(virus);
  }
}

TEST_CASE("an alert that cannot be shown is made up for at the next detection") {
  ScriptedAlerts host;
  {
    // The inner block limits the patch: once it closes, dialogs can be created again.
    const test::ImportPatch noDialog("CreateDialogIndirectParamA", RefuseDialog, host.Library());
    host.service.Tell(Virus("A"));
    // The end has to be announced even though no alert was shown, or the service would go on
    // waiting for it.
    host.WaitForEnd();
    CHECK(refusedDialogs == 1);
  }
  // The item that could not be shown and this new report are one file and make one alert: after it
  // is left, "B" comes next.
  host.Raise(Virus("A"));
  host.service.Tell(Virus("B"));
  test::LeaveAlert(test::WaitForAlert("A"));

  // Without a thread for it, the result is shown all the same.
  host.Delete(test::WaitForAlert("B"));
  const test::ImportPatch noThread("_beginthreadex", RefuseThread, host.Library());
  host.service.Tell(Virus("B", kTask, RESULT_DELETED));
  test::DismissBox(test::WaitForBox("has been deleted"));
  // The first end was that of the alert that could not be shown.
  host.WaitForEnd(2);
}
