// How a run of the alert ends when the service's news comes in an order of its own: the time-out
// while the question whether to leave the item is open.

#include "tests/dialogs/alert_fixture.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;

}  // namespace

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
