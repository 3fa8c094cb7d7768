/*
 * Pictures the console, its module menu and its help window, driving it with key presses.
 */
#include <doctest/doctest.h>

#include "tests/support/console_process.h"
#include "tests/support/input.h"
#include "tests/support/screen.h"
#include "tests/support/window_finder.h"

TEST_CASE("the console") {
  const test::ConsoleProcess console;
  const HWND window = console.MainWindow();
  console.WaitForModule();
  test::Snapshot("console", window);

  console.OpenModuleMenu();
  test::Snapshot("console-menu", window);
  // In a menu just opened, the up key goes to the last entry.
  test::PressKey(VK_UP);
  test::PressKey(VK_RETURN);
  REQUIRE(console.WaitForActivity("flyer"));

  test::PressKey(VK_F1);
  test::Snapshot("console-help", test::WaitForWindowTitled("About this console", console.Id()));
}
