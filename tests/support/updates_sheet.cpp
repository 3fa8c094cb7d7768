/*
 * Drives the updates page through its real window and controls, on top of the module host. Open
 * starts the module, and Show finds the sheet and settles it, which must come before a test relies
 * on what the page displays.
 */
#include "tests/support/updates_sheet.h"

#include <doctest/doctest.h>

#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test {

void UpdatesSheet::Open() {
  Start();
  Show();
}

void UpdatesSheet::Show() {
  sheet = ShowSheet();
  Settle();
}

void UpdatesSheet::Settle() {
  SettlePolicy();

  // What was read reaches the page in order too.
  const char* oid = standin::policy::kEngines;
  const std::optional<standin::PolicyValue> engines = policy.Get(oid);
  // An empty list would already look cleared, and the wait below would prove nothing.
  REQUIRE(engines);
  const int rows = RowCount(EngineList());
  REQUIRE(rows > 0);
  // Emptying the table and restoring it makes two changes that can be seen. Once the page has
  // shown both, it has also handled whatever was queued before them.
  policy.Set(oid, standin::PolicyValue::Table(0));
  REQUIRE(WaitUntil([&] { return RowCount(EngineList()) == 0; }));
  policy.Set(oid, *engines);
  REQUIRE(WaitUntil([&] { return RowCount(EngineList()) == rows; }));
}

HWND UpdatesSheet::EngineList() const {
  return FindWindowExA(GetParent(Control(sheet, IDC_UPDATES_DAYS)), nullptr, WC_LISTVIEWA, nullptr);
}

void UpdatesSheet::EnterDays(const char* text) const {
  REQUIRE(IsEnabled(sheet, IDC_UPDATES_DAYS));
  SendMessageA(Control(sheet, IDC_UPDATES_DAYS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

bool UpdatesSheet::WaitUntilEnabled(int controlId) const {
  return WaitUntil([&] { return IsEnabled(sheet, controlId); });
}

CString UpdatesSheet::DismissBox() {
  const HWND box = WaitForWindowHolding(IDC_MESSAGE_FIRST_BUTTON);
  CString text = TextOf(box, IDC_MESSAGE_TEXT);
  PostMessageA(box, WM_CLOSE, 0, 0);
  REQUIRE(WaitUntilDestroyed(box));
  return text;
}

}  // namespace test
