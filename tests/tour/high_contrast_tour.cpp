/*
 * Pictures the alert, the wizard, the details dialog and the updates page in black high contrast
 * colours. Each test changes the system colours before it starts the host, so the windows are
 * created with them. The colours object lives until the test ends and is destroyed after the host,
 * which was declared later.
 */
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/alerts.h"
#include "tests/support/module_host.h"
#include "tests/support/screen.h"
#include "tests/support/system_colours.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"
#include "tests/support/wizard.h"

TEST_CASE("high contrast: the alert and its question") {
  const test::SystemColours contrast = test::BlackHighContrast();
  // Without the colours the pictures would show the ordinary look and prove nothing, so the test
  // stops here.
  REQUIRE(contrast.Made());
  test::ModuleHost host;
  host.Start();
  host.service.ReportRealTime(host.AddSample("invoice.exe", {.name = "Sample.Trojan.B"}));
  const HWND alert = test::WaitForAlert("Sample.Trojan.B");
  // Themed controls draw in the colours of their theme, so the theme is taken off. The question
  // box is a window of its own and needs the same.
  test::UseClassicLook(alert);
  test::Snapshot("alert-high-contrast", alert);
  test::ChooseAction(alert, IDC_ALERT_ACTION_4);
  const HWND box = test::WaitForBox("do nothing");
  test::UseClassicLook(box);
  test::Snapshot("message-box-yes-no-high-contrast", box);
}

TEST_CASE("high contrast: the wizard") {
  const test::SystemColours contrast = test::BlackHighContrast();
  REQUIRE(contrast.Made());
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  test::UseClassicLook(wizard.page);
  test::Snapshot("wizard-choice-high-contrast", wizard.page);
  wizard.StartItemByItem();
  wizard.Next();
  wizard.WaitForPhase();
  test::Snapshot("wizard-result-high-contrast", wizard.page);
  wizard.Select({"locked.exe"});
  // PostMessageA returns at once, which leaves the test free to wait for the details window while
  // the page handles the command.
  PostMessageA(wizard.page, WM_COMMAND, ID_ITEM_DETAILS, 0);
  const HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  test::UseClassicLook(details);
  test::Snapshot("details-high-contrast", details);
}

TEST_CASE("high contrast: the updates page") {
  const test::SystemColours contrast = test::BlackHighContrast();
  REQUIRE(contrast.Made());
  test::UpdatesSheet host;
  host.Open();
  test::UseClassicLook(host.sheet);
  test::Snapshot("updates-page-high-contrast", host.sheet);
}
