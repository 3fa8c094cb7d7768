// The stand-in console, run as a program of its own. For the test's own thread.
#pragma once

#include <optional>
#include <string_view>

#include "framework/cstring.h"
#include "framework/handles.h"
#include "tests/support/temp_folder.h"

namespace test {

class ConsoleProcess {
 public:
  // Returns once the window is there.
  explicit ConsoleProcess(const CString& program = BuiltFile("qvconsole.exe"));
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;
  // Ends the program, and removes its files and registry values.
  ~ConsoleProcess();

  [[nodiscard]] DWORD Id() const { return id; }
  [[nodiscard]] HWND MainWindow() const { return window; }

  // True once a line of the activity list contains `part`.
  [[nodiscard]] bool WaitForActivity(std::string_view part) const;

  // Waits until the module has started and its items are in the menu bar.
  void WaitForModule() const;

  // Opens the module's menu with the keyboard. Its first item is then the current one.
  void OpenModuleMenu() const;
  // Opens a menu of the menu bar by its mnemonic, and returns once it is shown.
  void OpenMenu(char mnemonic) const;

  // Returns once the console's thread has handled what the display had told it, so that keys
  // pressed next reach it whole.
  void CatchUpWithDisplay() const;

  // Closes the window and gives the exit code; nothing when the program does not end.
  [[nodiscard]] std::optional<DWORD> Close() const;

 private:
  TempFolder temp;
  KernelHandle process;
  DWORD id = 0;
  HWND window = nullptr;
};

}  // namespace test
