// The alert and the restart prompt while a scan page is at work.

#include "tests/dialogs/alert_fixture.h"
#include "tests/support/wizard.h"

namespace {

using namespace standin;

// The two requests need different tasks, since the task is what tells their results apart when
// both concern one file.
constexpr uint32_t kWizardTask = 501;
constexpr uint32_t kAlertTask = 502;

// Its one virus is being disinfected.
test::Wizard StartPhase(test::ModuleHost& host) {
  // Returns with the wizard's request sent but its task not yet announced; the tests do that
  // themselves, to choose the order. The request counts as the first, so an alert's is the second.
  const test::Wizard wizard = test::PlayFullCheck(host, {Infection{}});
  wizard.StartItemByItem();
  wizard.Next();
  host.WaitForRequest();
  return wizard;
}

}  // namespace

TEST_CASE("the results of an alert and a wizard phase do not cross, even for the same file") {
  test::ModuleHost host;
  const test::Wizard wizard = StartPhase(host);
  // Only the name is set. The path stays at its default, the same as the wizard's item has.
  host.service.Tell(AsRealTime(Infection{.name = "A"}));
  test::ChooseAction(test::WaitForAlert("A"), IDC_ALERT_ACTION_2);
  host.WaitForRequest(2);

  host.AnnounceAction(kWizardTask);
  host.AnnounceAction(kAlertTask);
  host.service.Tell(ActionStatus{kAlertTask, ERROR_ACCESS_DENIED});
  host.EndAction(kAlertTask);
  HWND box = test::WaitForBox("action failed");
  // The wizard's success arrives while the alert's failure is on show. Neither may change the
  // other.
  host.service.Tell(Infection{.task = kWizardTask, .result = RESULT_DISINFECTED});
  host.EndAction(kWizardTask);
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == test::Texts{"infected.exe: Disinfected"});
  // The same window shows that the alert's box was neither closed nor replaced.
  CHECK(test::WaitForBox("action failed") == box);
}

TEST_CASE("a restart request waits for the end of the wizard's phase") {
  test::ModuleHost host;
  StartPhase(host);
  host.AnnounceAction(kWizardTask);
  host.service.AskForRestart();
  // Messages are handled in order, so the request has been when this alert shows.
  host.service.Tell(AsRealTime(Infection{.path = "C:\\other.exe", .name = "A"}));
  test::LeaveAlert(test::WaitForAlert("A"));
  // By now the request has been handled and the alert has gone, so what holds the prompt back is
  // the phase.
  CHECK(test::FindWindowHolding(IDC_RESTART_LATER) == nullptr);

  host.service.Tell(Infection{.task = kWizardTask, .result = RESULT_DISINFECTED});
  host.EndAction(kWizardTask);
  test::WaitForRestartPrompt();
}

TEST_CASE("the late report for an alert that timed out is not the wizard's for the same file") {
  test::ModuleHost host;
  const test::Wizard wizard = test::PlayFullCheck(host, {Infection{}});
  host.service.Tell(AsRealTime(Infection{.name = "A"}));
  HWND alert = test::WaitForAlert("A");
  test::ChooseAction(alert, IDC_ALERT_ACTION_2);
  host.WaitForRequest();
  // The time runs out before the service has announced a task for the request, so that task is
  // still to come when the wizard asks about the same file.
  test::DeliverTicks(alert, 31);
  test::WaitForBox("did not finish in time");
  wizard.StartItemByItem();
  wizard.Next();
  host.WaitForRequest(2);

  host.AnnounceAction(kAlertTask);
  // Taken for the wizard's, this would put a failure in its row, where "Disinfected" is expected.
  host.service.Tell(Infection{.task = kAlertTask, .result = RESULT_NOT_CHANGED});
  host.EndAction(kAlertTask);
  host.AnnounceAction(kWizardTask);
  host.service.Tell(Infection{.task = kWizardTask, .result = RESULT_DISINFECTED});
  host.EndAction(kWizardTask);
  wizard.WaitForPhase();
  CHECK(wizard.Rows() == test::Texts{"infected.exe: Disinfected"});
  // The late report still reaches its own alert, whose time-out message gives way to the failure.
  test::WaitForBox("action failed");
}
