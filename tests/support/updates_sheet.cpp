#include "tests/support/updates_sheet.h"

#include <doctest/doctest.h>

#include <algorithm>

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
  // Changes are applied in order, and nothing else reads this policy twice in a row.
  const CString marker = "1.3.6.1.4.1.6627.12.4.3.3";
  const ptrdiff_t earlier = std::ssize(policy.Reads());
  policy.Notify({marker, marker, marker});
  REQUIRE(WaitUntil([&] {
    const std::vector<CString> reads = policy.Reads();
    return std::search_n(reads.begin() + earlier, reads.end(), 2, marker) != reads.end();
  }));

  // What was read reaches the page in order too.
  const char* oid = standin::policy::kEngines;
  const std::optional<standin::PolicyValue> engines = policy.Get(oid);
  REQUIRE(engines);
  const int rows = RowCount(EngineList());
  REQUIRE(rows > 0);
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
