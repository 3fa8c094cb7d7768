// The windows in the colours of a black high-contrast scheme, in the classic look that such a
// scheme brings: their texts can be read, and the chosen radio button looks chosen. With visual
// styles the radio buttons do not take the system's colours. Where the default colours could lose
// a text too, they are tried as well.

#include <string_view>

#include "tests/support/alerts.h"
#include "tests/support/contrast.h"
#include "tests/support/controls.h"
#include "tests/support/module_host.h"
#include "tests/support/screen.h"
#include "tests/support/system_colours.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"
#include "tests/support/wizard.h"

namespace {

// The system's id for the tabs of a property sheet.
constexpr int kSheetTabs = 0x3020;

struct ShownText {
  int controlId;
  std::string_view text;
};

void CheckTexts(HWND window, std::initializer_list<ShownText> texts) {
  for (const ShownText& shown : texts) {
    INFO("control ", shown.controlId, ": ", std::string(shown.text));
    CHECK(test::TextContrast(test::Control(window, shown.controlId), shown.text) >=
          test::kReadableContrast);
  }
}

void CheckChoice(HWND window, int chosen, std::initializer_list<int> others) {
  test::UseClassicLook(window);
  // The controls repaint on their own thread.
  CHECK(test::WaitUntil(
      [&] { return test::RadioMarkOf(test::Control(window, chosen)).LooksChosen(); }));
  for (const int other : others) {
    INFO("radio button ", other);
    CHECK(test::RadioMarkOf(test::Control(window, other)).LooksEmpty());
  }
}

// Has the window and all its controls painted anew, as when another window lay over it. What the
// window's thread was about to paint is done first: invalidated under its hands, a control would
// paint before the backdrop that it lies on, which would then cover it.
void PaintAnew(HWND window) { test::Repaint(window); }

// Works the wizard to the result of its virus step, where one action has failed.
void ShowFailure(const test::Wizard& wizard) {
  wizard.StartItemByItem();
  wizard.Next();
  wizard.WaitForPhase();
  REQUIRE(test::IsShown(wizard.page, IDC_SCAN_INFO_PANEL));
}

// Before any window opens.
struct HighContrast {
  HighContrast() { REQUIRE(colours.Made()); }
  test::SystemColours colours = test::BlackHighContrast();
};

}  // namespace

TEST_CASE("in high contrast the alert and its question can be read, and show the chosen action") {
  const HighContrast contrast;
  test::ModuleHost host;
  host.Start();
  host.service.ReportRealTime(host.AddSample("invoice.exe", {.name = "Sample.Trojan.B"}));
  HWND alert = test::WaitForAlert("Sample.Trojan.B");
  CheckChoice(alert, IDC_ALERT_ACTION_1,
              {IDC_ALERT_ACTION_2, IDC_ALERT_ACTION_3, IDC_ALERT_ACTION_4});
  CheckTexts(alert, {{IDC_ALERT_DESCRIPTION, "Real-time protection found this virus"},
                     {IDC_ALERT_ACTION_1, "Disinfect (recommended)"},
                     {IDC_ALERT_ACTION_2, "Delete"},
                     {IDC_ALERT_ACTION_4, "Do nothing"}});

  test::ChooseAction(alert, IDC_ALERT_ACTION_4);
  HWND box = test::WaitForBox("do nothing");
  CheckTexts(box, {{IDC_MESSAGE_TEXT, "Do you want to leave it as it is?"}});
  test::ConfirmBox(box);
}

TEST_CASE("in high contrast the wizard's steps and the details of an item can be read") {
  const HighContrast contrast;
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  CheckChoice(wizard.page, IDC_SCAN_CHOICE_AUTOMATIC, {IDC_SCAN_CHOICE_ITEM_BY_ITEM});
  CheckTexts(wizard.page, {{IDC_SCAN_CHOICE_AUTOMATIC, "Clean"},
                           {IDC_SCAN_CHOICE_ITEM_BY_ITEM, "Let me"},
                           {IDC_SCAN_STEP_2, "2. Viruses"},
                           {IDC_SCAN_STEP_6, "Finish"}});

  ShowFailure(wizard);
  PaintAnew(wizard.page);
  CheckTexts(wizard.page, {{IDC_SCAN_INFO_TEXT, "Actions that failed: 1."}});

  wizard.Select({"locked.exe"});
  PostMessageA(wizard.page, WM_COMMAND, ID_ITEM_DETAILS, 0);
  HWND details = test::WaitForWindowHolding(IDC_PROPERTIES_REASON);
  CheckTexts(details, {{IDC_PROPERTIES_REASON, "The chosen action failed"}});
}

TEST_CASE("the wizard's steps follow a switch to high contrast and back while it is open") {
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  const HWND inactive = test::Control(wizard.page, IDC_SCAN_STEP_2);
  {
    // Here the switch comes while the page is open.
    const HighContrast contrast;
    PaintAnew(wizard.page);
    CheckTexts(wizard.page, {{IDC_SCAN_STEP_2, "2. Viruses"}, {IDC_SCAN_STEP_6, "Finish"}});
  }
  // The system greys it again, as in the default look.
  CHECK(test::WaitUntil([&] { return IsWindowEnabled(inactive) == FALSE; }));
}

TEST_CASE("in high contrast the updates page and the system's tab above it can be read") {
  const HighContrast contrast;
  test::UpdatesSheet host;
  host.Open();
  test::UseClassicLook(host.sheet);
  CheckTexts(host.sheet, {{kSheetTabs, "Updates"},
                          {IDC_UPDATES_DATE_LABEL, "Virus definition databases last updated:"},
                          {IDC_UPDATES_INFORMATION_LABEL, "To access product information pages"}});
}

TEST_CASE("in the default colours the info panel's text stands out from it when painted anew") {
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  ShowFailure(wizard);
  PaintAnew(wizard.page);
  CheckTexts(wizard.page, {{IDC_SCAN_INFO_TEXT, "Actions that failed: 1."}});
}

TEST_CASE("in the default colours the steps still to come are greyed by the system") {
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  CHECK(test::IsEnabled(wizard.page, IDC_SCAN_STEP_1));
  for (const int later : {IDC_SCAN_STEP_2, IDC_SCAN_STEP_6}) {
    INFO("step label ", later);
    CHECK_FALSE(test::IsEnabled(wizard.page, later));
  }
  // The current step stands out more than those to come.
  PaintAnew(wizard.page);
  CHECK(test::TextContrast(test::Control(wizard.page, IDC_SCAN_STEP_2), "2. Viruses") <
        test::TextContrast(test::Control(wizard.page, IDC_SCAN_STEP_1), "1."));
}

TEST_CASE(
    "in high contrast the steps still to come show in the system's grey where it can be read") {
  // Dark grey text reads on the page's light ground, unlike the white of the scheme's windows.
  const test::SystemColours colours({{COLOR_WINDOW, RGB(0, 0, 0)},
                                     {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
                                     {COLOR_GRAYTEXT, RGB(96, 96, 96)}});
  REQUIRE(colours.Made());
  test::ModuleHost host;
  REQUIRE(standin::LayOutSamples(host.samplesFolder));
  const test::Wizard wizard = test::RunFullCheck(host);
  PaintAnew(wizard.page);
  const double later =
      test::TextContrast(test::Control(wizard.page, IDC_SCAN_STEP_2), "2. Viruses");
  CHECK(later >= test::kReadableContrast);
  CHECK(later < test::TextContrast(test::Control(wizard.page, IDC_SCAN_STEP_1), "1."));
}
