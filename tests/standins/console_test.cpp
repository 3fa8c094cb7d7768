/*
 * Starts the console as a process of its own and works it through keys, menus and buttons, first
 * with the module available and then from a folder that holds no qvavmod.dll. Texts and the
 * activity list show what the console did, and the exit code that Close returns must tell success
 * from failure.
 */
#include <doctest/doctest.h>

#include "standins/console/console_ids.h"
#include "tests/support/console_process.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/window_finder.h"

TEST_CASE("the console shows the module's texts, menu and sheet, and leaves cleanly") {
  const test::ConsoleProcess console;
  const HWND window = console.MainWindow();
  console.WaitForModule();
  CHECK(test::TextOf(window, IDC_CONSOLE_TITLE).StartsWith("Quorvane Anti-Virus"));

  // The flyer has the highest order number, so it is the last item.
  console.OpenModuleMenu();
  // Opening the submenu selects its first item, and Up wraps round from there to the last.
  test::PressKey(VK_UP);
  test::PressKey(VK_RETURN);
  CHECK(console.WaitForActivity("flyer target was asked"));

  test::Click(window, IDC_CONSOLE_PROPERTIES);
  test::WaitForWindowTitled("Quorvane Anti-Virus", console.Id());
  CHECK(console.Close() == EXIT_SUCCESS);
}

TEST_CASE("the console says so when the module is missing, and claims no success") {
  // The new folder gets only the four files named below.
  const test::TempFolder folder;
  for (const char* name : {"qvconsole.exe", "qvma32.dll", "qvpmapi.dll", "policy.txt"}) {
    REQUIRE(CopyFileA(test::BuiltFile(name).GetString(), folder.PathOf(name).GetString(), TRUE));
  }
  const test::ConsoleProcess console(folder.PathOf("qvconsole.exe"));
  const HWND window = console.MainWindow();
  CHECK(test::TextOf(window, IDC_CONSOLE_STATUS).Contains("qvavmod.dll could not be loaded"));
  CHECK_FALSE(test::IsEnabled(window, IDC_CONSOLE_PROPERTIES));

  console.OpenMenu('S');
  test::PressKey('V');
  CHECK(console.WaitForActivity("did not take the report"));
  CHECK(console.Close() == EXIT_FAILURE);
}
