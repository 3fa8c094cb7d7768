// Works the wizard of one scan page as a user would. For the test's own thread; what cannot be done
// fails the test.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/module_host.h"

namespace test {

using Texts = std::vector<CString>;

class Wizard {
 public:
  // Waits for a page other than `other` whose scan has ended and offers the choice.
  explicit Wizard(HWND other = nullptr);

  // Leaves the scan step in one way or the other.
  void StartItemByItem() const;
  void StartAutomatically() const;
  void Next() const { Click(page, IDC_SCAN_NEXT); }
  void Back() const { Click(page, IDC_SCAN_BACK); }
  // After a stopped phase, the next one waits for that phase's task; stopping it too gives up that
  // wait for good.
  void StopAgainWhileWaiting() const {
    Back();
    Next();
    Click(page, IDCANCEL);
  }
  // Next in a list step, and the wait for the end of its phase.
  void Apply() const;
  void WaitForPhase() const;
  void WaitForFinish() const;

  // Rows are named by their first cell.
  [[nodiscard]] int RowOf(std::string_view name) const;
  void Select(std::initializer_list<std::string_view> names) const;
  void Choose(std::string_view name, int button) const;
  // Each as "first cell: last cell".
  [[nodiscard]] Texts Rows() const;

  [[nodiscard]] CString Title() const { return TextOf(page, IDC_SCAN_TITLE); }
  [[nodiscard]] CString CounterLine() const { return TextOf(page, IDC_SCAN_COUNTER_LINE); }
  [[nodiscard]] CString InfoLine() const { return TextOf(page, IDC_SCAN_INFO_TEXT); }

  // Right-clicks the row and waits for the menu.
  HMENU OpenMenu(std::string_view name) const;
  static void CloseMenu();

  HWND page = nullptr;
  HWND list = nullptr;
};

// Starts the module and a full check of the samples folder.
[[nodiscard]] Wizard RunFullCheck(ModuleHost& host);

// Starts the module, and plays a scripted full check that finds these.
[[nodiscard]] Wizard PlayFullCheck(ModuleHost& host,
                                   const std::vector<standin::Infection>& infections,
                                   const std::vector<standin::Spyware>& spyware = {});

}  // namespace test
