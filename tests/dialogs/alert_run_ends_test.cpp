// How a run of the alert ends when the service's news comes in an order of its own: the restart
// prompt before the status that needs it, an item that is dealt with before its run, and the
// time-out while the question whether to leave the item is open.

#include <vector>

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/screen.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;

const CString kRestart = "Restart the computer to complete the action.";

void AnswerPrompt(const ScriptedAlerts& host, int radioId, size_t nth) {
  HWND prompt = test::WaitForRestartPrompt();
  CheckRadioButton(prompt, IDC_RESTART_NOW, IDC_RESTART_LATER, radioId);
  PostMessageA(prompt, WM_COMMAND, IDOK, 0);
  test::WaitForMessage(host.service, MSG_RESTART_PROMPT_ANSWER, nth);
  REQUIRE(test::WaitUntilDestroyed(prompt));
}

bool ShowsAnyChoice(HWND alert) {
  for (const int radio :
       {IDC_ALERT_ACTION_1, IDC_ALERT_ACTION_2, IDC_ALERT_ACTION_3, IDC_ALERT_ACTION_4}) {
    if (test::IsShown(alert, radio)) return true;
  }
  return false;
}

// The run shows what was done instead of choices, and OK or Close ends it without a word.
void CheckDoneRun(HWND alert, const CString& says, bool byOk) {
  CHECK(!ShowsAnyChoice(alert));
  CHECK(test::IsShown(alert, IDC_ALERT_OUTCOME));
  CHECK(test::TextOf(alert, IDC_ALERT_OUTCOME) == says);
  CHECK(test::IsEnabled(alert, IDOK));
  if (byOk) {
    test::PostClick(alert, IDOK);
  } else {
    PostMessageA(alert, WM_CLOSE, 0, 0);
  }
  REQUIRE(test::WaitUntilDestroyed(alert));
  CHECK(test::FindBox() == nullptr);
}

}  // namespace

TEST_CASE("a restart prompt that comes before its status leaves the result to be shown") {
  enum class Prompt { AfterStatus, BeforeStatus };
  const struct {
    Prompt prompt;
    int answer;
    bool reported;  // The task also reports the file deleted, after the status.
  } rows[] = {
      {Prompt::BeforeStatus, IDC_RESTART_LATER, false},
      {Prompt::BeforeStatus, IDC_RESTART_NOW, false},
      {Prompt::BeforeStatus, IDC_RESTART_LATER, true},
      {Prompt::BeforeStatus, IDC_RESTART_NOW, true},
      // As the service usually asks: the prompt takes the place of the result box.
      {Prompt::AfterStatus, IDC_RESTART_LATER, false},
      {Prompt::AfterStatus, IDC_RESTART_NOW, true},
  };
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    ScriptedAlerts host;
    HWND alert = host.Raise(ScriptedAlerts::Virus("A"));
    host.service.Tell(ScriptedAlerts::Virus("B"));
    size_t prompts = 0;
    host.Delete(alert);
    if (row.prompt == Prompt::BeforeStatus) {
      host.service.AskForRestart();
      AnswerPrompt(host, row.answer, ++prompts);
    }
    host.service.Tell(ActionStatus{kTask, kCodeRestartNeeded});
    if (row.reported) host.service.Tell(ScriptedAlerts::Virus("A", kTask, RESULT_DELETED));
    host.EndTask();

    const CString says = row.reported ? "The item has been deleted. " + kRestart : kRestart;
    if (row.prompt == Prompt::BeforeStatus) {
      // The status's result may show first; the report that follows takes its place.
      HWND box = test::WaitForBox(says.GetString());
      CHECK(test::TextOf(box, IDC_MESSAGE_TEXT) == says);
      CHECK(!test::IsEnabled(alert, IDOK));
      test::DismissBox(box);
    } else {
      host.service.AskForRestart();
      AnswerPrompt(host, row.answer, ++prompts);
      if (row.answer == IDC_RESTART_NOW) {
        CHECK(IsWindow(alert));
        PostMessageA(alert, WM_CLOSE, 0, 0);
      }
    }
    CHECK(test::WaitUntilDestroyed(alert));
    CHECK(test::FindBox() == nullptr);
    test::LeaveAlert(test::WaitForAlert("B"));
    host.WaitForEnd();
    CHECK(host.service.Requests().size() == 1);
    CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);
  }
}

TEST_CASE("an item that was dealt with before its run says what was done, and goes with OK") {
  const CString quarantined =
      "The item has been quarantined. It can do no harm there, and can be restored if a program "
      "turns out to need it.";
  const CString deleted = "The item has been deleted.";
  const auto realTime = [](const char* category, uint32_t result, bool handled = false) {
    return Encode(Spyware{.task = 0, .category = category, .result = result, .handled = handled});
  };
  const Spyware two{.task = 0, .path = "C:\\baz\\two.dll", .category = "B"};
  const struct {
    Message listed;  // Behind A, whose task then reports it, before A's own answer. Or none.
    Message report;
    const char* threat;
    CString says;
  } rows[] = {
      {{}, realTime("Q", spyware_result::kQuarantined), "Q", quarantined},
      {{}, realTime("H", 0, /*handled=*/true), "H", quarantined},
      {{}, realTime("R", spyware_result::kRemoved), "R", deleted},
      {Encode(ScriptedAlerts::Virus("B")),
       Encode(ScriptedAlerts::Virus("B", kTask, RESULT_DELETED)), "B", deleted},
      {Encode(two), Encode(test::Answered(two, kTask, spyware_result::kRemoved)), "B", deleted},
  };
  bool byOk = true;
  for (const auto& row : rows) {
    CAPTURE(&row - rows);
    ScriptedAlerts host;
    const bool listed = row.listed.id != 0;
    if (listed) {
      host.Delete(host.Raise(ScriptedAlerts::Virus("A")));
      host.service.Tell(row.listed);
      host.service.Tell(row.report);
      host.service.Tell(ScriptedAlerts::Virus("A", kTask, RESULT_DELETED));
      test::DismissBox(test::WaitForBox("has been deleted"));
    } else {
      host.service.Tell(row.report);
    }
    HWND alert = test::WaitForAlert(row.threat);
    CheckDoneRun(alert, row.says, byOk);
    byOk = !byOk;
    // The next detection gets its alert with its choices.
    HWND next = host.Raise(ScriptedAlerts::Virus("C"));
    CHECK(ShowsAnyChoice(next));
    CHECK(!test::IsShown(next, IDC_ALERT_OUTCOME));
    test::LeaveAlert(next);
    CHECK(host.service.Requests().size() == (listed ? 1 : 0));
  }
}

TEST_CASE("a time-out while the user is asked whether to leave the item is told after No") {
  enum class Answer { No, Escape, Yes, ResultMeanwhile };
  for (const Answer answer : {Answer::No, Answer::Escape, Answer::Yes, Answer::ResultMeanwhile}) {
    CAPTURE(static_cast<int>(answer));
    ScriptedAlerts host;
    HWND alert = host.Raise(ScriptedAlerts::Virus("A"));
    host.service.Tell(ScriptedAlerts::Virus("B"));
    host.Delete(alert);
    PostMessageA(alert, WM_CLOSE, 0, 0);
    HWND question = test::WaitForBox("leave it");
    test::DeliverTicks(alert, test::kTicksToTimeOut);
    REQUIRE(test::WaitUntil([&] { return host.service.Count(MSG_CANCEL_SCAN) == 1; }));
    CHECK(test::FindBox() == question);

    switch (answer) {
      case Answer::No:
      case Answer::Escape: {
        if (answer == Answer::No) {
          test::DismissBox(question);
        } else {
          PostMessageA(question, WM_COMMAND, IDCANCEL, 0);
          REQUIRE(test::WaitUntilDestroyed(question));
        }
        HWND box = test::WaitForBox("did not finish in time");
        CHECK(!test::IsShown(box, IDC_MESSAGE_FIRST_BUTTON));
        test::DismissBox(box);
        CHECK(!test::IsEnabled(alert, IDOK));
        // It is the user's to leave now, with no second call to stop it.
        test::LeaveAlert(alert);
        break;
      }
      case Answer::Yes:
        test::ConfirmBox(question);
        REQUIRE(test::WaitUntilDestroyed(alert));
        break;
      case Answer::ResultMeanwhile:
        host.service.Tell(ScriptedAlerts::Virus("A", kTask, RESULT_DELETED));
        CHECK(test::WaitForBox("has been deleted") == question);
        test::DismissBox(question);
        REQUIRE(test::WaitUntilDestroyed(alert));
        break;
    }
    CHECK(test::FindBox() == nullptr);
    test::LeaveAlert(test::WaitForAlert("B"));
    host.WaitForEnd();
    CHECK(host.service.Count(MSG_CANCEL_SCAN) == 1);
    CHECK(host.service.Requests().size() == 1);
  }
}
