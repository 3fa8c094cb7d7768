// The real module with its updates page, as a user works it. For the test's own thread.
#pragma once

#include "tests/support/module_host.h"

namespace test {

class UpdatesSheet : public ModuleHost {
 public:
  static constexpr int kApply = 0x3021;

  // Starts the module and shows the sheet, with every setting read.
  void Open();
  void Show();
  // Returns when the page has taken in all changes of policy that were made before.
  void Settle();

  [[nodiscard]] HWND EngineList() const;
  // Replaces the days as typing does.
  void EnterDays(const char* text) const;
  [[nodiscard]] bool WaitUntilEnabled(int controlId) const;

  // Waits for a message box, closes it and gives its text.
  static CString DismissBox();

  HWND sheet = nullptr;
};

}  // namespace test
