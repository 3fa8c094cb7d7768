#include "tests/support/wizard.h"

#include <algorithm>

#include "framework/window.h"
#include "tests/support/input.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test {
namespace {

HWND FindOpenMenu() {
  for (HWND window : VisibleWindows()) {
    if (Window(window).GetClass() == "#32768") return window;
  }
  return nullptr;
}

// Returns once the page's thread has ended what it is doing.
void Settle(HWND page) { Window(page).Send(WM_NULL); }

}  // namespace

Wizard::Wizard(HWND other) {
  REQUIRE(WaitUntil([&] {
    for (HWND window : VisibleWindows()) {
      const Window choice = Window(window).GetDlgItem(IDC_SCAN_CHOICE_ITEM_BY_ITEM);
      if (window != other && choice.IsVisible()) page = window;
    }
    return page != nullptr;
  }));
  Settle(page);
  list = Control(page, IDC_SCAN_LIST);
}

void Wizard::StartItemByItem() const {
  Click(page, IDC_SCAN_CHOICE_ITEM_BY_ITEM);
  Next();
}

void Wizard::StartAutomatically() const {
  REQUIRE(IsChecked(page, IDC_SCAN_CHOICE_AUTOMATIC));
  Next();
}

void Wizard::Apply() const {
  Next();
  WaitForPhase();
}

void Wizard::WaitForPhase() const {
  REQUIRE(WaitUntil([this] { return IsEnabled(page, IDC_SCAN_NEXT); }));
  Settle(page);
}

void Wizard::WaitForFinish() const {
  REQUIRE(WaitUntil([this] { return IsShown(page, IDC_SCAN_SHOW_REPORT); }));
  Settle(page);
}

int Wizard::RowOf(std::string_view name) const {
  const Texts names = ColumnTexts(list, 0);
  const auto found = std::ranges::find(names, CString(name));
  REQUIRE(found != names.end());
  return found - names.begin();
}

void Wizard::Select(std::initializer_list<std::string_view> names) const {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED;
  Window(list).Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &state);
  state.state = LVIS_SELECTED;
  for (const std::string_view name : names) {
    Window(list).Send(LVM_SETITEMSTATE, static_cast<WPARAM>(RowOf(name)), &state);
  }
}

void Wizard::Choose(std::string_view name, int button) const {
  Select({name});
  Click(page, button);
}

Texts Wizard::Rows() const {
  const int last = Window(ListView_GetHeader(list)).Send(HDM_GETITEMCOUNT) - 1;
  Texts rows;
  for (int row = 0; row < RowCount(list); ++row) {
    rows.push_back(CellText(list, row, 0) + ": " + CellText(list, row, last));
  }
  return rows;
}

HMENU Wizard::OpenMenu(std::string_view name) const {
  REQUIRE(Activate(page));
  const POINT point = CentreOf(CellRect(list, RowOf(name), 1));
  MoveMouse(list, point);
  // Posted, since real clicks in quick succession would make a double click.
  Window(list).Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
  Window(list).Post(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  REQUIRE(WaitUntil([] { return FindOpenMenu() != nullptr; }));
  return reinterpret_cast<HMENU>(Window(FindOpenMenu()).Send(MN_GETHMENU));
}

void Wizard::CloseMenu() {
  PressKey(VK_ESCAPE);
  REQUIRE(WaitUntil([] { return FindOpenMenu() == nullptr; }));
}

Wizard RunFullCheck(ModuleHost& host) {
  host.Start();
  host.SelectMenuItem(standin::kMenuFullCheck);
  return Wizard();
}

Wizard PlayFullCheck(ModuleHost& host, const std::vector<standin::Infection>& infections,
                     const std::vector<standin::Spyware>& spyware) {
  host.service.SetScripted(true);
  host.Start();
  host.service.Tell(standin::ScanStart{.id = standin::MSG_SCAN_STARTED});
  host.service.Tell(standin::TaskStarted{});
  for (const standin::Infection& infection : infections) host.service.Tell(infection);
  for (const standin::Spyware& item : spyware) host.service.Tell(item);
  host.service.Tell(standin::ScanFinished{});
  return Wizard();
}

}  // namespace test
