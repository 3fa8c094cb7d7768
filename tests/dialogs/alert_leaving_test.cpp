// Leaving an item alone while its action is still with the service.

#include <functional>
#include <string>

#include "tests/dialogs/alert_fixture.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;

void LeaveWhileWaiting(ScriptedAlerts& host, HWND alert) {
  host.Delete(alert);
  test::LeaveAlert(alert);
}

}  // namespace

TEST_CASE("a virus action is called off when its item is left alone") {
  ScriptedAlerts host;
  LeaveWhileWaiting(host, host.Raise(ScriptedAlerts::Virus("A")));
  host.WaitForEnd();
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 1);

  // What the service still says of it shows nothing; the file is a new detection again.
  host.service.Tell(ScriptedAlerts::Virus("A", kTask, RESULT_DELETED));
  host.EndTask();
  test::LeaveAlert(host.Raise(ScriptedAlerts::Virus("A")));
  host.WaitForEnd(2);
  CHECK(test::FindBox() == nullptr);
}

TEST_CASE("a spyware item that is left while its action is out waits for the answer") {
  struct Answer {
    std::string name;
    std::function<void(ScriptedAlerts&)> tell;
  };
  const Answer answers[] = {
      {"quarantined",
       [](ScriptedAlerts& host) {
         host.service.Tell(Spyware{.task = kTask, .result = spyware_result::kQuarantined});
       }},
      {"failed",
       [](ScriptedAlerts& host) {
         host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
       }},
      {"none", [](ScriptedAlerts& host) { host.EndTask(); }},
  };
  for (const Answer& answer : answers) {
    CAPTURE(answer.name);
    ScriptedAlerts host;
    LeaveWhileWaiting(host, host.Raise(Spyware{}));
    host.WaitForEnd();
    CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);

    // The service touches the file as it works on it, which is no new detection; another file is,
    // and the end of its action does not end the wait.
    host.service.Tell(Spyware{.task = 0});
    host.Delete(host.Raise(ScriptedAlerts::Virus("B")), kTask + 1);
    host.service.Tell(ScriptedAlerts::Virus("B", kTask + 1, RESULT_DELETED));
    test::DismissBox(test::WaitForBox("has been deleted"));
    host.EndTask(kTask + 1);
    host.WaitForEnd(2);
    CHECK(test::FindAlert() == nullptr);

    // Once answered, before its task has ended, the item waits no longer, and shows nothing.
    answer.tell(host);
    HWND again = host.Raise(Spyware{});
    CHECK(test::FindBox() == nullptr);
    host.EndTask();
    test::LeaveAlert(again);
    host.WaitForEnd(3);
    CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);
  }
}

TEST_CASE("a left item whose task ends while a later action is out waits no longer") {
  ScriptedAlerts host;
  LeaveWhileWaiting(host, host.Raise(Spyware{}));
  host.WaitForEnd();
  HWND alert = host.Raise(ScriptedAlerts::Virus("B"));
  host.Delete(alert, kTask + 1);
  host.EndTask();

  // No answer has come, and none will: the file that is found again is a new detection.
  host.service.Tell(Spyware{.task = 0});
  host.service.Tell(ScriptedAlerts::Virus("B", kTask + 1, RESULT_DELETED));
  test::DismissBox(test::WaitForBox("has been deleted"));
  test::LeaveAlert(test::WaitForAlert(Spyware{}.category));
  host.WaitForEnd(2);
}

TEST_CASE("shut-down while a spyware action that was left is out ends cleanly") {
  ScriptedAlerts host;
  LeaveWhileWaiting(host, host.Raise(Spyware{}));
  host.WaitForEnd();
  host.Raise(ScriptedAlerts::Virus("B"));
  host.Unload();
  CHECK(test::VisibleWindows().empty());
  CHECK(GetModuleHandleA("qvavmod.dll") == nullptr);
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 0);
}
