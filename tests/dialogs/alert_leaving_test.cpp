// Leaving an item alone while its action is still with the service.

#include "tests/dialogs/alert_fixture.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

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
  host.service.Tell(ScriptedAlerts::Virus("A", ScriptedAlerts::kTask, RESULT_DELETED));
  host.EndTask();
  test::LeaveAlert(host.Raise(ScriptedAlerts::Virus("A")));
  host.WaitForEnd(2);
  CHECK(test::FindBox() == nullptr);
}
