/*
 * Takes the wizard through a full check of the sample files twice, once deciding item by item and
 * once automatically, with snapshots on the way. Both cases begin with AddSamples, whose slow
 * sample gives them time to catch the wizard while it is still acting.
 */
#include <doctest/doctest.h>

#include "tests/support/input.h"
#include "tests/support/screen.h"
#include "tests/support/wait.h"
#include "tests/support/wizard.h"

namespace {

void AddSamples(test::ModuleHost& host) {
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  host.AddSample(R"(Downloads\large-setup.exe)",
                 {.name = "Sample.Dropper.C", .trouble = standin::Trouble::Slow});
}

}  // namespace

TEST_CASE("wizard: item by item") {
  test::ModuleHost host;
  AddSamples(host);
  const test::Wizard wizard = test::RunFullCheck(host);
  const auto show = [&](const char* name) { test::Snapshot(name, wizard.page); };

  wizard.StartItemByItem();
  wizard.Choose("budget.xls", IDC_SCAN_NONE);
  wizard.Choose("screensaver.scr", IDC_SCAN_QUARANTINE);
  wizard.Choose("invoice.exe", IDC_SCAN_DELETE);
  show("wizard-1-viruses");
  wizard.OpenMenu("invoice.exe");
  show("wizard-2-item-menu");
  test::Wizard::CloseMenu();
  // Moves the pointer to the page's corner, so that hovering over an item cannot alter the
  // pictures that follow.
  test::MoveMouse(wizard.page, {0, 0});

  wizard.Next();
  // Waits for the counter text, since a picture taken straight after Next could show an earlier
  // item.
  REQUIRE(test::WaitUntil([&] { return wizard.CounterLine() == "Handling item 3 of 5"; }));
  show("wizard-3-acting");
  // Comes after the picture: with no slow action the phase could end before it was taken.
  host.service.SetSlowActionTime(0);
  wizard.WaitForPhase();
  show("wizard-4-virus-results");

  wizard.Next();
  show("wizard-5-spyware");
  wizard.Apply();
  wizard.Next();
  wizard.Choose("RemoteHelper", IDC_SCAN_RENAME);
  show("wizard-6-riskware");
  wizard.Apply();
  wizard.Next();
  show("wizard-7-suspected");
  wizard.Apply();
  wizard.Next();
  show("wizard-8-finish");
  wizard.Back();
  show("wizard-9-back-from-finish");
}

TEST_CASE("wizard: the automatic way") {
  test::ModuleHost host;
  AddSamples(host);
  const test::Wizard wizard = test::RunFullCheck(host);
  wizard.StartAutomatically();
  // Cancel has to land while the slow sample is being handled, so that the run is stopped midway
  // and not after its end.
  REQUIRE(test::WaitUntil(
      [&] { return test::TextOf(wizard.page, IDC_SCAN_OBJECT).Contains("large-setup"); }));
  test::Snapshot("wizard-automatic", wizard.page);
  test::Click(wizard.page, IDCANCEL);
  REQUIRE(test::WaitUntil([&] { return wizard.InfoLine().StartsWith("Actions that failed"); }));
  test::Snapshot("wizard-automatic-stopped", wizard.page);
  wizard.Back();
  wizard.Back();
  test::Snapshot("wizard-back-to-scan", wizard.page);
}
