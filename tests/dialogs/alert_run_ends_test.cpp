// How a run of the alert ends when the service's news comes in an order of its own: the restart
// prompt before the status that needs it, and the time-out while the question whether to leave
// the item is open.

#include "tests/dialogs/alert_fixture.h"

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
      HWND box = test::WaitForBox(kRestart.GetString());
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
