/*
 * Pictures the scan page during and after several kinds of scan, and once more when the system
 * colours change under an open page. ShowScan takes a scan through its whole life, from menu entry
 * to closed page. The samples and settings changed between its calls stay in force for the scans
 * that follow, so their order matters.
 */
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/module_host.h"
#include "tests/support/screen.h"
#include "tests/support/system_colours.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"
#include "tests/support/wizard.h"

namespace {

// Pictures of one scan while it runs and when it has ended.
void ShowScan(test::ModuleHost& host, int menuItem, const CString& name) {
  // Holding comes before the menu choice, or a short scan could be over before the running
  // picture.
  host.service.HoldScans();
  host.SelectMenuItem(menuItem);
  HWND page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  // Waits until something has been counted, so the picture shows a scan under way.
  REQUIRE(test::WaitUntil([&] { return test::TextOf(page, IDC_SCAN_SCANNED_COUNT) != "0"; }));
  test::Snapshot(name + "-running", page);

  host.service.ResumeScans();
  // The button changes its text to "Close" when the scan has ended, and the same button then
  // closes the page.
  REQUIRE(test::WaitUntil([&] { return test::TextOf(page, IDCANCEL) == "Close"; }));
  test::Snapshot(name + "-finished", page);
  test::Click(page, IDCANCEL);
  // The next scan looks for its page by the same control, and could find this one if it still
  // existed.
  REQUIRE(test::WaitUntilDestroyed(page));
}

}  // namespace

TEST_CASE("scan page") {
  test::ModuleHost host;
  host.AddCleanFile("letter.txt");
  host.Start();
  ShowScan(host, standin::kMenuFullCheck, "scan-clean");

  // Laid out after the first scan, which had to find nothing.
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  ShowScan(host, standin::kMenuFullCheck, "scan-full-check");
  ShowScan(host, standin::kMenuSpyware, "scan-spyware");

  host.installation.SetRiskwareExtension(false);
  ShowScan(host, standin::kMenuRootkit, "scan-rootkit");
  host.policy.Set(standin::policy::kVirusAction, standin::ACTION_DISINFECT);
  host.service.SetSlowActionTime(0);
  ShowScan(host, standin::kMenuHardDisks, "scan-hard-disks");
}

TEST_CASE("scan page: a switch to high contrast") {
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartItemByItem();
  wizard.Select({"invoice.exe"});
  test::Snapshot("scan-colours-before", wizard.page);

  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  // Made while the page is open, so the page has to follow the change. Purple for the selection
  // and green for grey text stand apart from black and white, which makes a control using the
  // wrong colour easy to see.
  const test::SystemColours contrast({{COLOR_WINDOW, black},
                                      {COLOR_WINDOWTEXT, white},
                                      {COLOR_BTNFACE, black},
                                      {COLOR_BTNTEXT, white},
                                      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                                      {COLOR_HIGHLIGHT, RGB(128, 0, 128)},
                                      {COLOR_HIGHLIGHTTEXT, white},
                                      {COLOR_GRAYTEXT, RGB(0, 255, 0)}});
  REQUIRE(contrast.Made());
  // The page's thread repaints in its own time; this has it paint every control first.
  test::Repaint(wizard.page);
  test::Snapshot("scan-colours-after", wizard.page);
}
