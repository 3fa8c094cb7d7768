#include <doctest/doctest.h>

#include "standins/console/console_ids.h"
#include "tests/support/console_process.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"

TEST_CASE("the console says so when the module is missing, and claims no success") {
  const test::TempFolder folder;
  for (const char* name : {"qvconsole.exe", "qvma32.dll", "qvpmapi.dll", "policy.txt"}) {
    REQUIRE(CopyFileA(test::BuiltFile(name).GetString(), folder.PathOf(name).GetString(), TRUE));
  }
  const test::ConsoleProcess console(folder.PathOf("qvconsole.exe"));
  const HWND window = console.MainWindow();
  CHECK(test::TextOf(window, IDC_CONSOLE_STATUS).Contains("qvavmod.dll could not be loaded"));
  CHECK_FALSE(test::IsEnabled(window, IDC_CONSOLE_PROPERTIES));

  REQUIRE(test::Activate(window));
  test::PressKey('S', VK_MENU);
  test::PressKey('V');
  CHECK(console.WaitForActivity("did not take the report"));
  CHECK(console.Close() == EXIT_FAILURE);
}
