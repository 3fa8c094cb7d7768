// Every text of the module's windows has room, with the normal dialog font and with a large one.
#include <doctest/doctest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/gdi.h"
#include "framework/window.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/infection_properties_dialog.h"
#include "tests/support/alerts.h"
#include "tests/support/english_texts.h"
#include "tests/support/import_patch.h"
#include "tests/support/sample_details.h"
#include "tests/support/wizard.h"

namespace {

// 10 points at 96 dpi are what the templates' 8 are at 120.
constexpr WORD kPointSizes[] = {8, 10};
// The size for the dialogs created next. CreateWithPointSize has to keep the system's signature
// and so reads it from here, and CheckLayout derives the expected font height from it. Set it
// before a window opens.
WORD pointSize = 0;

// Stands in for the system's function: copies the template, writes the size into the copy and
// creates the dialog from that, leaving the resource as it is. It relies on an extended template,
// whose header takes 13 words, with one word each for the menu and the class. A title "Hi" then
// fills words 15 to 17 with its closing zero, and the size is word 18.
HWND WINAPI CreateWithPointSize(HINSTANCE module, const DLGTEMPLATE* original, HWND owner,
                                DLGPROC procedure, LPARAM parameter) {
  MEMORY_BASIC_INFORMATION region{};
  // A template does not tell its own length, so the copy runs to the end of the memory region. For
  // a template at 0x1080 in a region of 0x3000 bytes from 0x1000 that is up to 0x4000, which may
  // be too much but never too little.
  VirtualQuery(original, &region, sizeof region);
  const auto* first = reinterpret_cast<const WORD*>(original);
  std::vector<WORD> words(
      first, static_cast<const WORD*>(region.BaseAddress) + region.RegionSize / sizeof(WORD));

  // The size follows the title, which follows the header and the empty menu and class.
  constexpr size_t kTitleAt = 15;
  *std::next(std::find(words.begin() + kTitleAt, words.end(), 0)) = pointSize;
  // This program's own import of the function may be the one that is patched.
  return CreateDialogIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                    owner, procedure, parameter);
}

// What the text of a label or a button covers in its dialog; empty for any other control.
CRect AreaOfText(const Window& control) {
  // Pixels that a button needs beside its text, added to the measured width below.
  constexpr int kButtonMargins = 8;
  constexpr int kRadioMark = 18;
  const DWORD style = control.GetStyle();
  // A group box has the button class too, but it surrounds other controls, so its text is left
  // out. The type is a number in the low bits of the style, not a flag, and must be masked before
  // it is compared.
  const bool button = control.GetClass() == WC_BUTTONA && (style & BS_TYPEMASK) != BS_GROUPBOX;
  const CString text = control.GetText();
  if (!control.IsShown() || text.IsEmpty() || (!button && control.GetClass() != WC_STATICA)) {
    return {};
  }
  // A label that shortens its text with an ellipsis may hold more than fits. Its width is cut to
  // the control's further down, so that only its height can fail.
  const bool shortened = !button && (style & SS_ELLIPSISMASK) != 0;
  const CRect room = control.GetRect();
  CRect area = room;
  const CClientDC dc(nullptr);
  // A new device context has the system's font selected, which would give the wrong measures.
  const ScopedSelection font(dc, control.GetFont());
  // This only measures. A single line stretches the rectangle to the right, while wrapped text
  // grows downwards within the control's width.
  DrawTextA(dc, text.GetString(), -1, &area,
            DT_CALCRECT | (button || shortened ? DT_SINGLELINE : DT_WORDBREAK | DT_EDITCONTROL));
  if (shortened) area.right = std::min(area.right, room.right);
  if (button) {
    // A radio button at 10 whose text is 90 wide reaches to 10 + 90 + 18 = 118, and so does not
    // fit a control that ends at 110.
    area.right += (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON ? kRadioMark : kButtonMargins;
  }
  return area;
}

void CheckLayout(HWND window) {
  const Window dialog(window);
  CRect units(0, 0, 0, 8);
  MapDialogRect(window, &units);
  // Eight vertical units are the height of the dialog's font: 13 pixels at 8 points and 16 at 10.
  // This proves that the size has reached the dialog, without which both rounds would measure the
  // same layout.
  REQUIRE(units.Height() == (pointSize == kPointSizes[0] ? 13 : 16));

  std::vector<std::pair<CString, CRect>> earlier;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const Window control(child);
    const CRect area = AreaOfText(control);
    if (area.IsEmpty()) continue;
    const CString text = control.GetText();
    CAPTURE(text);
    // Cutting the area to the control and to the dialog leaves it unchanged only if it lies wholly
    // within both.
    CHECK(area.Intersection(control.GetRect()).Intersection(dialog.GetClientRect()) == area);
    // Comparing with the earlier texts alone meets each pair once.
    for (const auto& other : earlier) {
      CHECK_MESSAGE(area.Intersection(other.second).IsEmpty(), "lies over ", other.first);
    }
    earlier.emplace_back(text, area);
  }
}

// Plays the scene with a module of its own for each size.
template <typename Scene>
void WithEachFont(Scene scene) {
  for (const WORD size : kPointSizes) {
    CAPTURE(size);
    pointSize = size;
    test::ModuleHost host;
    // Declared after the host, so that the import is restored while the library is still there.
    const test::ImportPatch patch("CreateDialogIndirectParamA", CreateWithPointSize,
                                  host.Library());
    scene(host);
  }
}

}  // namespace

TEST_CASE("the texts of every wizard step have room") {
  WithEachFont([](test::ModuleHost& host) {
    REQUIRE(standin::LayOutSamples(host.samplesFolder));
    const test::Wizard wizard = test::RunFullCheck(host);
    CheckLayout(wizard.page);
    wizard.StartItemByItem();
    // The steps with a list are followed by one without, which ends the loop. Each is measured
    // before and after its actions, as these change the texts.
    while (test::IsShown(wizard.page, IDC_SCAN_LIST)) {
      CheckLayout(wizard.page);
      wizard.Apply();
      CheckLayout(wizard.page);
      wizard.Next();
    }
    CheckLayout(wizard.page);
    // The report button has moved into the step panel, below the emblem.
    CHECK(test::RectOf(wizard.page, IDC_SCAN_SHOW_REPORT).top >=
          test::RectOf(wizard.page, IDC_SCAN_SIDE_PICTURE).bottom);
  });
}

TEST_CASE("the texts of the reminder, the alert and what follows it have room") {
  WithEachFont([](test::ModuleHost& host) {
    // Opens the details before measuring, so that the texts they add are checked as well.
    const auto showAlert = [&host](const standin::Sample& sample) {
      host.service.ReportRealTime(host.AddSample("the figures of the quarter.exe", sample));
      HWND alert = test::WaitForAlert(sample.name);
      test::Click(alert, IDC_ALERT_DETAILS);
      CheckLayout(alert);
      return alert;
    };
    // The age is what brings up the reminder, so it has to be set before the start.
    host.policy.SetDatabaseAge(45);
    host.Start();
    HWND reminder = test::WaitForWindowHolding(IDC_REMINDER_YES);
    CheckLayout(reminder);
    test::PostClick(reminder, IDC_REMINDER_NO);

    HWND alert = showAlert({.name = "Sample.Trojan.B", .trouble = standin::Trouble::Slow});
    test::ChooseAction(alert, IDC_ALERT_ACTION_3);
    host.WaitForRequest();
    // Ticks are delivered instead of waited for, while the slow action keeps the alert busy and so
    // brings the waiting box.
    test::DeliverTicks(alert, 10);
    HWND waiting = test::WaitForBox("Please wait");
    CheckLayout(waiting);
    // Lets the slow action finish, after which the result's box appears.
    host.service.SetSlowActionTime(0);
    HWND result = test::WaitForBox("quarantined");
    CheckLayout(result);
    test::DismissBox(result);

    alert = showAlert({standin::SampleKind::Spyware, "SampleBar", standin::Trouble::NeedsRestart});
    test::ChooseAction(alert, IDC_ALERT_ACTION_2);
    CheckLayout(test::WaitForRestartPrompt());
  });
}

TEST_CASE("the texts of an item's details have room") {
  const test::Product product;
  test::UseEnglishTexts();
  // No module is loaded here: the dialog is part of this program, whose own import is patched.
  const test::ImportPatch patch("CreateDialogIndirectParamA", CreateWithPointSize);
  const CString reason =
      LoadText(Text::ReasonNoActionPossible) + " " + LoadText(Text::RestartNeeded);
  for (const WORD size : kPointSizes) {
    CAPTURE(size);
    pointSize = size;
    for (const ItemDetails& item :
         {test::VirusDetails(), test::SpywareDetails(), test::SuspectedDetails()}) {
      // Each item is shown as found and after an action, since the reason, here two texts in a
      // row, takes room as well.
      for (const ItemDetails& details : {item, test::AfterAction(item, "Delete", "None", reason)}) {
        CQAVInfectionPropertiesDialog dialog({}, details);
        REQUIRE(dialog.Create());
        CheckLayout(dialog.GetSafeHwnd());
      }
    }
  }
}
