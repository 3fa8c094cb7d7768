// Leaving an item alone while its action is still with the service.

#include <functional>
#include <string>

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/import_patch.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;

using test::Answered;
using test::clockAhead;
using test::ClockAhead;
using test::PartOfBar;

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

TEST_CASE("a spyware item that is left while its action is out takes its answer unseen") {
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

    // The item is done: the file is a new detection when the service touches it, and so is
    // another file, and the end of that one's action is not the left one's.
    test::LeaveAlert(host.Raise(Spyware{}));
    host.WaitForEnd(2);
    host.Delete(host.Raise(ScriptedAlerts::Virus("B")), kTask + 1);
    host.service.Tell(ScriptedAlerts::Virus("B", kTask + 1, RESULT_DELETED));
    test::DismissBox(test::WaitForBox("has been deleted"));
    host.EndTask(kTask + 1);
    host.WaitForEnd(3);
    CHECK(test::FindAlert() == nullptr);

    // Its answer, before its task has ended, shows nothing.
    answer.tell(host);
    HWND again = host.Raise(Spyware{});
    CHECK(test::FindBox() == nullptr);
    host.EndTask();
    test::LeaveAlert(again);
    host.WaitForEnd(4);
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

TEST_CASE("a spyware item that is left waiting hides no other file of its spyware") {
  const Spyware one = PartOfBar("one.dll");
  const Spyware two = PartOfBar("two.dll");
  const Spyware three = PartOfBar("three.dll");
  struct Answer {
    std::string name;
    std::function<void(ScriptedAlerts&)> tell;  // Null: none comes, and the task never ends.
  };
  const Answer answers[] = {
      {"quarantined",
       [&](ScriptedAlerts& host) {
         host.service.Tell(Answered(one, kTask, spyware_result::kQuarantined));
       }},
      {"failed",
       [](ScriptedAlerts& host) {
         host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
       }},
      {"none", [](ScriptedAlerts& host) { host.EndTask(); }},
      {"never", nullptr},
  };
  for (const Answer& answer : answers) {
    CAPTURE(answer.name);
    ScriptedAlerts host;
    LeaveWhileWaiting(host, host.Raise(one));
    host.WaitForEnd();

    // While it waits, and after its answer, each other file gets an alert of its own. The second
    // is left waiting too, so that the first takes its answer while a later action is out.
    host.service.Tell(two);
    test::LeaveAlert(WaitForAlertOf(host, two, kTask + 1));
    host.WaitForEnd(2);
    if (answer.tell) answer.tell(host);
    host.service.Tell(three);
    WaitForAlertOf(host, three, kTask + 2);
    host.service.Tell(Answered(three, kTask + 2, spyware_result::kRemoved));
    test::DismissBox(test::WaitForBox("has been deleted"));
    host.WaitForEnd(3);

    if (!answer.tell) {
      // The wait has no end but shut-down's.
      host.Unload();
      CHECK(test::VisibleWindows().empty());
      CHECK(GetModuleHandleA("qvavmod.dll") == nullptr);
      continue;
    }
    // Once answered, the same file is found anew.
    host.service.Tell(one);
    test::LeaveAlert(WaitForAlertOf(host, one, kTask + 3));
    host.WaitForEnd(4);
  }
}

TEST_CASE("another file of a spyware whose action is out is shown after it") {
  const Spyware one = PartOfBar("one.dll");
  const Spyware two = PartOfBar("two.dll");
  ScriptedAlerts host;
  HWND alert = host.Raise(one);
  SUBCASE("found while it is shown, and answered") {
    host.Delete(alert);
    host.service.Tell(two);
    host.service.Tell(Answered(one, kTask, spyware_result::kQuarantined));
    test::DismissBox(test::WaitForBox("quarantined"));
    REQUIRE(test::WaitUntilDestroyed(alert));
  }
  SUBCASE("found while it is shown, and left") {
    host.Delete(alert);
    host.service.Tell(two);
    test::LeaveAlert(alert);
  }
  SUBCASE("found after it has been left, while the alert shows another item") {
    host.service.Tell(ScriptedAlerts::Virus("B"));
    LeaveWhileWaiting(host, alert);
    HWND other = test::WaitForAlert("B");
    host.service.Tell(two);
    test::LeaveAlert(other);
  }
  test::LeaveAlert(WaitForAlertOf(host, two, kTask + 1));
  host.WaitForEnd();
  CHECK(test::FindAlert() == nullptr);
}

TEST_CASE("calling a virus action off leaves the task of a spyware item that was left its own") {
  ScriptedAlerts host;
  LeaveBeforeItsTask(host, host.Raise(Spyware{}));
  host.WaitForEnd();
  HWND virus = host.Raise(ScriptedAlerts::Virus("B"));
  test::ChooseAction(virus, IDC_ALERT_ACTION_2);

  // The spyware's action goes on, so its task is the first to come, with its failure, and the
  // virus's request goes once it has come. That failure is not the virus's.
  host.AnnounceAction(kTask);
  host.service.Tell(ActionStatus{kTask, ERROR_ACCESS_DENIED});
  host.EndTask();
  host.WaitForRequest(2);
  test::LeaveAlert(virus);
  host.WaitForEnd(2);
  CHECK(host.service.Count(MSG_CANCEL_SCAN) == 1);

  // However long the called-off virus's task takes, the next one is not taken for it; the spyware's
  // file is a new detection when it is found again.
  HWND alert = host.Raise(ScriptedAlerts::Virus("C"));
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  EndDoubts(host);
  host.WaitForRequest(3);
  host.service.Tell(Spyware{.task = 0});
  host.AnnounceAction(kTask + 1);
  host.service.Tell(ScriptedAlerts::Virus("C", kTask + 1, RESULT_DELETED));
  HWND box = test::WaitForBox("has been deleted");
  CHECK(!test::TextOf(box, IDC_MESSAGE_TEXT).Contains("ccess"));
  test::DismissBox(box);
  host.EndTask(kTask + 1);
  test::LeaveAlert(test::WaitForAlert(Spyware{}.category));
  host.WaitForEnd(3);
}

TEST_CASE("a left item whose request is let go after long silence is found anew") {
  ScriptedAlerts host;
  const test::ImportPatch clock("GetTickCount", ClockAhead, host.Library());
  LeaveBeforeItsTask(host, host.Raise(Spyware{}));
  host.WaitForEnd();
  // Task 0 ends, so the page waits for none of its requests, but the spyware's action goes on.
  host.service.Tell(ScanFinished{.task = 0, .options = kItemAction});

  // Ten minutes on, the next request lets go of that one: no answer is expected any more. That
  // request's answer comes before its task.
  clockAhead += 11 * 60'000;
  test::ChooseAction(host.Raise(ScriptedAlerts::Virus("B")), IDC_ALERT_ACTION_2);
  host.WaitForRequest(2);
  host.service.Tell(ScriptedAlerts::Virus("B", 0, RESULT_DELETED));
  test::DismissBox(test::WaitForBox("has been deleted"));
  host.WaitForEnd(2);
  test::LeaveAlert(host.Raise(Spyware{}));
  host.WaitForEnd(3);
}

TEST_CASE("a left item that had its answer before its task, and has gone, holds no later task") {
  const Spyware one = PartOfBar("one.dll");
  const Spyware other{.path = "C:\\baz\\two.dll", .category = "BazBar"};
  ScriptedAlerts host;
  const test::ImportPatch clock("GetTickCount", ClockAhead, host.Library());
  LeaveBeforeItsTask(host, host.Raise(one));
  host.service.Tell(Answered(one, 0, spyware_result::kRemoved));
  host.WaitForEnd();

  // Its task is not announced in its turn, and the next detection takes the answered item away.
  clockAhead += 31'000;
  HWND alert = host.Raise(other);
  host.Delete(alert, kTask + 1);
  host.service.Tell(ActionStatus{kTask + 1, ERROR_ACCESS_DENIED});
  EndDoubts(host);
  test::DismissBox(test::WaitForBox("ccess"));
  host.EndTask(kTask + 1);
  host.WaitForEnd(2);
}

TEST_CASE("an answer that names the later item reaches it when a left item's task never comes") {
  const Spyware other{.path = "C:\\baz\\two.dll", .category = "BazBar"};
  ScriptedAlerts host;
  LeaveBeforeItsTask(host, host.Raise(Spyware{}));
  host.WaitForEnd();
  // By the order of the requests, that task is taken for the left item's, until its answer says
  // whose it is.
  host.Delete(host.Raise(other), kTask + 1);
  host.service.Tell(Answered(other, kTask + 1, spyware_result::kRemoved));
  test::DismissBox(test::WaitForBox("has been deleted"));
  host.EndTask(kTask + 1);
  host.WaitForEnd(2);
}
