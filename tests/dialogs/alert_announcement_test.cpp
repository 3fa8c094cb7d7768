// A task that is announced goes only to a request that such an announcement can name: a target
// list is announced by its task info, an item request by the task's start.

#include <vector>

#include "tests/dialogs/alert_fixture.h"

namespace {

using namespace standin;
using test::ScriptedAlerts;

constexpr uint32_t kTask = ScriptedAlerts::kTask;

}  // namespace

// b.exe's request is left before its task comes. Then c.exe's task reports b.exe on its way, with
// nothing done to it, and c.exe deleted.
TEST_CASE("a left file's report under the next file's task is news, whatever its request's kind") {
  struct Row {
    CString kind;
    bool byPath;  // b.exe was reported under a.exe's action task, so it goes by target list.
  };
  for (const Row& row : {Row{"an item request", false}, Row{"a target list", true}}) {
    CAPTURE(row.kind);
    ScriptedAlerts host;
    const Infection b = ScriptedAlerts::Virus("b.exe");
    HWND alert = nullptr;
    if (row.byPath) {
      host.Delete(host.Raise(ScriptedAlerts::Virus("a.exe")));
      host.service.Tell(ScriptedAlerts::Virus("a.exe", kTask, RESULT_DELETED));
      host.service.Tell(ScriptedAlerts::Virus("b.exe", kTask));
      test::DismissBox(test::WaitForBox("has been deleted"));
      host.EndTask();
      alert = test::WaitForAlert(b.name);
    } else {
      alert = host.Raise(b);
    }
    const size_t before = host.service.Requests().size();
    test::ChooseAction(alert, IDC_ALERT_ACTION_2);
    const ScanRequest left = host.WaitForRequest(before + 1);
    CHECK(left.id == (row.byPath ? MSG_SCAN_TARGETS : MSG_SCAN_REQUEST));
    CHECK(left.ItemPaths() == std::vector{b.path});
    test::LeaveAlert(alert);
    host.WaitForEnd();

    const Infection c = ScriptedAlerts::Virus("c.exe");
    alert = host.Raise(c);
    test::ChooseAction(alert, IDC_ALERT_ACTION_2);
    // Behind a left request of its own kind, c.exe's waits for the service's time.
    REQUIRE(test::WaitUntil([&] {
      if (!row.byPath) test::EndDoubts(host);
      return host.service.Requests().size() > before + 1;
    }));
    CHECK(host.service.Requests().back().ItemPaths() == std::vector{c.path});
    host.AnnounceAction(kTask + 1);
    const size_t cancels = host.service.Count(MSG_CANCEL_SCAN);
    host.service.Tell(ScriptedAlerts::Virus("b.exe", kTask + 1));
    host.service.Tell(ScriptedAlerts::Virus("c.exe", kTask + 1, RESULT_DELETED));

    // Only c.exe's report says so.
    HWND box = test::WaitForBox("has been deleted");
    test::DeliverTicks(alert, test::kTicksToTimeOut);
    test::DismissBox(box);
    host.EndTask(kTask + 1);
    // b.exe is shown again, after the ticks that would have timed c.exe's deletion out.
    test::LeaveAlert(test::WaitForAlert(b.name));
    host.WaitForEnd(2);
    CHECK(test::FindBox() == nullptr);
    CHECK(host.service.Count(MSG_CANCEL_SCAN) == cancels);
  }
}
