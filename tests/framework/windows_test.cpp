/*
 * Checks that a top-level dialog hands on colour and display changes, which Windows does not send
 * to child windows. Two nested listeners count what reaches them, so a message that is lost or
 * passed on twice shows in the numbers.
 */
#include <doctest/doctest.h>

#include "framework/dialog.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/system_colours.h"
#include "tests/support/wait.h"

namespace {

// Counts the two messages that Windows sends to top-level windows only.
class Listener : public CWnd {
 public:
  int colourChanges = 0;
  int displayChanges = 0;

  bool Make(const Window& parent) {
    return CreateEx(0, "static", "", WS_CHILD | WS_VISIBLE, {0, 0, 40, 40}, parent);
  }

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override {
    static constexpr MessageEntry kEntries[] = {
        on::Message<&Listener::OnColourChange>(WM_SYSCOLORCHANGE),
        on::Message<&Listener::OnDisplayChange>(WM_DISPLAYCHANGE),
    };
    // Chained to the base class's map, so that messages without an entry here are still handled
    // there.
    static const MessageMap map{&CWnd::GetMessageMap(), kEntries};
    return map;
  }

 private:
  void OnColourChange() { ++colourChanges; }
  void OnDisplayChange() { ++displayChanges; }
};

}  // namespace

TEST_CASE("a top-level window passes colour and display changes on to each descendant once") {
  CDialog dialog(IDD_RESTART);
  REQUIRE(dialog.Create());
  Listener child;
  Listener grandchild;
  REQUIRE(child.Make(dialog));
  // A child of the child: if both the dialog and the child passed messages on, this one would
  // count 2.
  REQUIRE(grandchild.Make(child));

  // As a switch to high contrast does it: to every top-level window.
  const test::SystemColours contrast({{COLOR_WINDOW, RGB(0, 0, 0)}});
  REQUIRE(contrast.Made());
  REQUIRE(test::WaitUntil([&] { return grandchild.colourChanges > 0; }));
  dialog.Send(WM_DISPLAYCHANGE, 8, MAKELPARAM(640, 480));
  // Lets messages that are still queued arrive before the exact counts are checked.
  test::PumpMessages();

  for (const Listener* listener : {&child, &grandchild}) {
    CHECK(listener->colourChanges == 1);
    CHECK(listener->displayChanges == 1);
  }

  // A child's own message goes no further.
  child.Send(WM_DISPLAYCHANGE, 8, MAKELPARAM(640, 480));
  // Still 1 from the dialog's message.
  CHECK(grandchild.displayChanges == 1);
}
