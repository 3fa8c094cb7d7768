/*
 * Drives the updates sheet and the update reminder from state to state and takes a named snapshot
 * at each stop. Boxes that open on the way are found by a control they hold, which also makes the
 * test wait until they are there.
 */
#include <doctest/doctest.h>

#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/screen.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace policy = standin::policy;

TEST_CASE("the updates page") {
  test::UpdatesSheet host;
  host.Open();
  test::Snapshot("updates-page", host.sheet);

  test::PostClick(host.sheet, IDC_UPDATES_MORE_INFORMATION);
  const HWND choice = test::WaitForWindowHolding(IDC_SITE_LIST);
  test::Snapshot("updates-site", choice);
  test::PostClick(choice, IDCANCEL);
  // The cancel is only posted, so the box may still be open here; the steps below need the sheet
  // without it.
  REQUIRE(test::WaitUntilDestroyed(choice));

  // The exit code has to be in place before the click that starts the update.
  host.launches.SetExitCode(standin::kDownloadTool, 12);
  test::Click(host.sheet, IDC_UPDATES_UPDATE_NOW);
  test::Snapshot("updates-result", test::WaitForWindowHolding(IDC_MESSAGE_FIRST_BUTTON));
  test::UpdatesSheet::DismissBox();

  host.policy.SetDatabaseAge(45);
  host.policy.Set(policy::kUpdatesAllowed, 0);
  host.Settle();
  test::Snapshot("updates-page-locked", host.sheet);
}

TEST_CASE("the update reminder") {
  test::ModuleHost host;
  host.policy.SetDatabaseAge(45);
  host.Start();
  test::Snapshot("updates-reminder", test::WaitForWindowHolding(IDC_REMINDER_YES));
  host.Stop();

  host.policy.Remove(policy::kLastReminder);
  host.Start();
  test::Snapshot("updates-reminder-no-age", test::WaitForWindowHolding(IDC_REMINDER_YES));
}
