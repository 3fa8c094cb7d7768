/*
 * Checks how text with embedded links is broken into lines, drawn, clicked and reached by
 * keyboard. Layout is tested without a window, through measures in which a byte is one unit wide.
 * The other tests put a link control into a dialog that counts the clicks passed on to it, while a
 * shell spy records what is opened. A link with a target should reach the spy, and one without
 * should reach the dialog.
 */
#include "qvavmod/gui/link_list.h"

#include <doctest/doctest.h>

#include "tests/gui/themed_dialog.h"
#include "tests/support/shell_spy.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// Each byte is one pixel wide, and "#" leads a double-byte character.
const TextMeasures kMeasures{
    [](std::string_view text) { return static_cast<int>(text.size()); }, 1,
    [](std::string_view text, size_t offset) -> size_t { return text[offset] == '#' ? 2 : 1; }};

// Links are in brackets, and "|" starts a line.
CString Describe(const CString& title, int width) {
  const LinkItem items[] = {{"a link", "", "%1", "", {}}, {"two", "", "%2", "", {}}};
  CString lines;
  int line = 0;
  for (const TextRun& run : LayOutLinks(title, items, width, kMeasures)) {
    // Lines are one unit high, so the top of a run is its line number. Empty lines have no run and
    // still get their bar: runs at 0 and 3 give "a|||b".
    for (; line < run.rect.top; ++line) lines += '|';
    lines += run.item ? Format("[%s]", run.text) : run.text;
  }
  return lines;
}

// Stands in for a dialog with one link control of the given type, and takes the place of the user
// by sending clicks and keys.
template <typename Control>
struct LinkDialog : test::ThemedDialog {
  LinkDialog() {
    // Without SS_NOTIFY a static does not report clicks to its parent.
    label.ModifyStyle(0, SS_NOTIFY);
    REQUIRE(links.SubclassDlgItem(IDC_RESTART_TEXT, *this));
  }

  // The point is in the control's client coordinates. The message carries no position, so the real
  // cursor is moved there first.
  void ClickAt(POINT point) const {
    ClientToScreen(links.GetSafeHwnd(), &point);
    SetCursorPos(point.x, point.y);
    links.Send(WM_LBUTTONDOWN);
  }

  // The first pixel in the colour of links.
  [[nodiscard]] POINT FindLink() const {
    const test::Picture look = test::PictureOf(links.GetSafeHwnd());
    for (POINT point{}; point.y < look.Bounds().bottom; ++point.y) {
      for (point.x = 0; point.x < look.Bounds().right; ++point.x) {
        if (look.At(point) == kBlue) return point;
      }
    }
    // FAIL ends the test, so the value below is never used.
    FAIL("no link is drawn");
    return {};
  }

  [[nodiscard]] const MessageMap& GetMessageMap() const override {
    static constexpr MessageEntry kEntries[] = {
        on::Command<&LinkDialog::OnClick>(IDC_RESTART_TEXT)};
    static const MessageMap map{&ThemedDialog::GetMessageMap(), kEntries};
    return map;
  }
  void OnClick() { ++clicksPassedOn; }

  // As the dialog's keyboard handling in a message loop takes it.
  void Press(WPARAM key) const {
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (IsDialogMessageA(GetSafeHwnd(), &message) == FALSE) DispatchMessageA(&message);
  }

  // True when Tab reaches the links before it comes round again.
  bool TabToLinks() const {
    // The limit of 10 presses keeps the loop finite when the control is no tab stop.
    for (int press = 0; press < 10 && GetFocus() != links.GetSafeHwnd(); ++press) Press(VK_TAB);
    return GetFocus() == links.GetSafeHwnd();
  }

  [[nodiscard]] int CountMarks() const {
    // Plain words may share the window text colour with the focus mark, so only the difference
    // between two counts tells anything.
    RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return test::PictureOf(links.GetSafeHwnd()).Count(GetSysColor(COLOR_WINDOWTEXT));
  }

  Control links;
  test::ShellSpy shell;
  int clicksPassedOn = 0;
};

}  // namespace

TEST_CASE("a title with links is wrapped") {
  const struct {
    // Markers count in the order of the items: in "%2 %1" the first stays plain text because %1
    // has not come yet, and a %1 after %2 is plain again. A marker may repeat before the next one
    // comes.
    const char* title;
    // A word or link that does not fit moves to the next line whole: "see " and "a link" need 10,
    // more than 9. It is split only when it is wider than a full line. A double-byte character is
    // never split, even at width 1, and width 0 gives no runs.
    int width;
    const char* lines;
  } cases[] = {
      {"one two three", 7, "one two |three"},
      {"see %1 now", 20, "see [a link] now"},
      {"see %1 now", 9, "see |[a link] |now"},
      {"%1word", 8, "[a link]|word"},
      {"%1", 4, "[a li]|[nk]"},
      {"abcdefg hi", 3, "abc|def|g |hi"},
      {"%1 %2 %2 %1", 40, "[a link] [two] [two] %1"},
      {"%2 %1", 40, "%2 [a link]"},
      {"only %2", 40, "only %2"},
      {"a\n\n\nb\r\nc", 40, "a|||b|c"},
      {"a\n%1\n\nb", 40, "a|[a link]||b"},
      {"#a#b#c", 3, "#a|#b|#c"},
      {"#a#b", 1, "#a|#b"},
      {"a  %1", 1, "a | |[a ]|[l]|[i]|[n]|[k]"},
      {"text", 0, ""},
  };
  for (const auto& expected : cases) {
    CAPTURE(CString(expected.title));
    CHECK(Describe(expected.title, expected.width) == expected.lines);
  }
}

TEST_CASE_FIXTURE(LinkDialog<CWrappingLinkList>, "only a click on the link's words counts") {
  links.SetTitle("Some plain words, %1 and %1.");
  links.AddItem("", "%1", "", "");
  // There is one item, so 0 is the only valid index, and a rejected call must leave that item
  // alone.
  CHECK_FALSE(links.SetItem(1, "words", "other", ""));
  CHECK_FALSE(links.SetItem(-1, "words", "other", ""));
  REQUIRE(links.SetItem(0, "link", "viewer.exe", "/all"));
  ClickAt({5, 5});
  // Of a repeated marker, the last place is the link.
  ClickAt(FindLink());
  CHECK(shell.Requests().empty());

  links.SetTitle("Some plain words, %1.");
  links.Invalidate();
  // Paints at once, since no message loop runs here to do it later.
  links.Update();
  ClickAt(FindLink());
  REQUIRE(shell.Requests().size() == 1);
  CHECK(shell.Requests()[0].target == "viewer.exe");
  CHECK(shell.Requests()[0].parameters == "/all");
  CHECK(clicksPassedOn == 0);
  // The cursor is still on the link, where the last click put it.
  links.Send(WM_SETCURSOR);
  CHECK(GetCursor() == LoadCursorA(nullptr, IDC_HAND));

  // Without a target the click goes to the dialog, and the shell gets nothing new.
  links.SetItem(0, "link", "", "");
  ClickAt(FindLink());
  CHECK(shell.Requests().size() == 1);
  CHECK(clicksPassedOn == 1);
}

TEST_CASE("a link list is transparent, and keeps nothing of an earlier text") {
  const test::Picture empty = test::ThemedDialog().Look();
  LinkDialog<CWrappingLinkList> dialog;
  dialog.links.SetTitle("%1");
  // Six lines are more than the control can show. Clearing the words must also remove whatever was
  // drawn of them.
  dialog.links.AddItem("Words\nthat\ngo\nbeyond\nthe\nbottom", "%1", "", "");
  CHECK(dialog.FreshLook().Count(kBlue) > 0);
  dialog.links.SetItem(0, "", "", "");
  CHECK(dialog.Look() == empty);
}

TEST_CASE_FIXTURE(LinkDialog<CLinkList>, "a plain link list is one link, placed by its style") {
  links.ModifyStyle(0, SS_RIGHT);
  links.SetTitle("No item yet");
  CHECK(FreshLook().Count(kBlue) == 0);
  links.SetItems("Home page", "https://www.quorvane.example/", "");
  CHECK(FindLink().x > links.GetClientRect().Width() / 2);
  ClickAt({5, 5});
  CHECK(shell.Requests().empty());
  ClickAt(FindLink());
  CHECK(shell.Requests().size() == 1);
  links.Enable(false);
  CHECK(Look().Count(kBlue) == 0);
}

TEST_CASE_FIXTURE(LinkDialog<CWrappingLinkList>,
                  "Tab reaches a link, which shows it, and Enter or Space opens it") {
  links.SetTitle("Some words, %1.");
  links.AddItem("link", "%1", "viewer.exe", "");
  const int unmarked = CountMarks();
  REQUIRE(TabToLinks());
  CHECK(CountMarks() > unmarked);
  Press(VK_RETURN);
  Press(VK_SPACE);
  CHECK(shell.Requests().size() == 2);
  // Enter would normally press a button of the dialog; that the dialog still exists shows that the
  // link kept the key.
  CHECK(Exists());

  links.SetItem(0, "link", "", "");
  Press(VK_RETURN);
  CHECK(clicksPassedOn == 1);
  Press(VK_TAB);
  CHECK(CountMarks() == unmarked);
}

TEST_CASE_FIXTURE(LinkDialog<CLinkStatic>,
                  "a static that is a link is a tab stop that Enter clicks") {
  links.SetText("A folder");
  const int unmarked = CountMarks();
  REQUIRE(TabToLinks());
  CHECK(CountMarks() > unmarked);
  Press(VK_RETURN);
  Press(VK_SPACE);
  CHECK(clicksPassedOn == 2);

  // Moves the focus away first, because TabToLinks() would succeed at once if the control still
  // had it.
  Press(VK_TAB);
  links.SetIsLink(false);
  CHECK_FALSE(TabToLinks());
}
