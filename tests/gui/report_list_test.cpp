/*
 * Exercises the report list control through a live window and checks its row data, sorting,
 * painting, links, tooltips and keyboard handling. A test typically fills rows through the shared
 * fixture, acts by calling the control or by sending it the messages Windows would send, then
 * compares getters or the pixels of a captured picture. Fill gives a row a number that travels
 * with it, and Order reads these numbers back to show how a sort moved the rows. Several tests
 * also rely on state outside the control, namely keyboard focus, the active window, the mouse
 * position and the system colours, and so set it up before they look.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "qvavmod/gui/list_view_wnd.h"
#include "qvavmod/gui/report_list_order.h"
#include "qvavmod/gui/theme.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/leaks.h"
#include "tests/support/list_window.h"
#include "tests/support/screen.h"
#include "tests/support/shell_spy.h"
#include "tests/support/system_colours.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

// Lies 8 below white in each channel. Checks against this and kWhite presume a white COLOR_WINDOW,
// so a test that changes that colour has to expect other values.
constexpr COLORREF kShade = RGB(247, 247, 247);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 200);
// Colour of a progress segment's topmost pixel row only. A segment is 6 pixels wide, so the number
// of such pixels divided by 6 is the number of segments drawn.
constexpr COLORREF kSegmentTop = RGB(171, 237, 172);

// TEST_CASE_FIXTURE constructs this without arguments and so gets style 0. Tests that need a list
// style are plain TEST_CASEs that build their own Fixture.
struct Fixture {
  explicit Fixture(DWORD style = 0) : window(list, style) {}

  // Appends to what is there, so repeated calls go on counting. The cells and the row data go to
  // the index InsertRow returns, because under a sorting style a row may land elsewhere than at
  // the end.
  void Fill(std::initializer_list<std::array<const char*, 3>> texts) {
    for (const auto& cells : texts) {
      const int row = list.InsertRow(list.GetItemCount(), cells[0]);
      list.SetItemText(row, 1, cells[1]);
      list.SetItemText(row, 2, cells[2]);
      list.SetRowData(row, static_cast<uint32_t>(row));
    }
  }

  // The rows' first places, in their present order.
  [[nodiscard]] CString Order() const {
    // The numbers are joined without a separator, so the result is unambiguous only while the row
    // data are single digits, that is for up to ten rows. "2301" means that the row filled third
    // now comes first.
    CString order;
    for (int row = 0; row < list.GetItemCount(); ++row) order += Format("%u", list.GetRowData(row));
    return order;
  }

  // REQUIRE ends the test when the cell has no rectangle, so callers never measure pixels against
  // an unset one.
  [[nodiscard]] CRect Cell(int row, int column) const {
    CRect rect;
    REQUIRE(list.GetCellRect(row, column, LVIR_BOUNDS, rect));
    return rect;
  }

  // x counts from the cell's left edge and the height is always the cell's middle, which lets a
  // test choose between a point on the text and one beside it.
  [[nodiscard]] POINT InCell(int row, int column, int x) const {
    return {Cell(row, column).left + x, test::CentreOf(Cell(row, column)).y};
  }

  [[nodiscard]] test::Picture Look() const { return test::PictureOf(list.GetSafeHwnd()); }

  // Sends the notification to the parent window, as a list view does. The header must be the first
  // member of its larger structure, since the receiver casts the pointer back to that structure
  // according to the code.
  void Notify(UINT code, NMHDR& header) const {
    header = {list.GetSafeHwnd(), static_cast<UINT_PTR>(list.GetId()), code};
    window.Send(WM_NOTIFY, header.idFrom, &header);
  }

  // Only the point is filled in. The item and subitem stay 0 whatever was clicked, so the cell has
  // to be found from ptAction.
  void Click(POINT point) const {
    NMITEMACTIVATE click{};
    click.ptAction = point;
    Notify(NM_CLICK, click.hdr);
  }

  void ClickHeader(int column) const {
    NMLISTVIEW click{};
    click.iSubItem = column;
    Notify(LVN_COLUMNCLICK, click.hdr);
  }

  // Must be declared before the window: members are constructed in this order, and the window's
  // constructor is given the list. On destruction the window goes first, while the list still
  // exists.
  CReportListCtrl list;
  test::ListWindow window;
};

// Returns an empty string when no tooltip is visible, so comparing with "" is how tests assert
// that the tip has gone.
CString ShownTooltip() {
  for (HWND handle : test::VisibleWindows()) {
    if (Window(handle).GetClass() == TOOLTIPS_CLASSA) return Window(handle).GetText();
  }
  return {};
}

}  // namespace

TEST_CASE_FIXTURE(Fixture, "report list: cells stay with their row when rows come and go") {
  Fill({{"b", "", ""}, {"c", "", ""}});
  CHECK(list.SetCellImage(1, 2, 2));
  CHECK(list.GetRowData(0) == 0);
  // The qualified call goes past InsertRow, so the new row has no data of its own. It can be read,
  // but setting its row data or the text of a further column fails, and the rows below still move
  // down with their cells.
  CHECK(list.CListCtrl::InsertItem(0, "bare") == 0);
  CHECK(list.GetRowData(0) == CReportListCtrl::kNoRowData);
  CHECK_FALSE(list.SetRowData(0, 7));
  CHECK_FALSE(list.SetItemText(0, 1, "x"));
  CHECK(list.GetCellImage(2, 2) == 2);

  // Row 2 becomes row 1, and its image has to move with it rather than stay behind at the old
  // index.
  CHECK(list.DeleteRow(0));
  CHECK(list.GetCellImage(2, 2) == ReportCell::kNoImage);
  CHECK(list.GetCellImage(1, 2) == 2);
  CHECK(list.FindRowByData(1) == 1);
  CHECK(list.FindRowByText("C") == 1);

  // The list has columns 0 to 2, so column 3 is refused until it is inserted. Deleting it again
  // must drop the bold mark too.
  CHECK_FALSE(list.SetCellBold(0, 3, true));
  list.InsertColumn(3, "Later", 40);
  CHECK(list.SetCellBold(0, 3, true));
  CHECK(list.IsCellBold(0, 3));
  list.DeleteColumn(3);
  CHECK_FALSE(list.IsCellBold(0, 3));

  const CString longText = std::string(1000, 'x');
  list.SetItemText(0, 1, longText);
  CHECK(list.GetItemText(0, 1) == longText);
}

TEST_CASE("report list: a sorting style rests while redrawing is off") {
  Fixture f(LVS_SORTASCENDING);
  f.Fill({{"d", "", ""}, {"b", "", ""}});
  f.list.SetRedraw(false);
  // Switching off twice must still need only one switch back on for the sorting style to return.
  f.list.SetRedraw(false);
  f.Fill({{"c", "", ""}});
  f.list.SetRedraw(true);
  // Position 3 is asked for, but the style is active again and puts "a" first. "c", added while
  // sorting rested, stays last because switching redrawing on does not sort the existing rows.
  CHECK(f.list.InsertRow(3, "a") == 0);
  CHECK(test::ColumnTexts(f.list.GetSafeHwnd(), 0) == std::vector<CString>{"a", "b", "d", "c"});
}

TEST_CASE_FIXTURE(Fixture, "report list: only a valid progress or check cell appends a row") {
  // A refused call must not leave a row behind: here the row is negative, the column does not
  // exist, the check value is invalid, or the setter is one that never appends.
  CHECK(list.InsertRow(-1, "a") == CListCtrl::kNoRow);
  CHECK_FALSE(list.SetProgressCell(-1, 0));
  CHECK_FALSE(list.SetProgressCell(0, 3));
  CHECK_FALSE(list.SetCheck(0, 0, 2));
  CHECK_FALSE(list.SetCellLink(0, 0, "a"));
  CHECK(list.GetItemCount() == 0);

  // Row 0 equals the row count here, and row 1 does in the next call. Naming the row just past the
  // end is what appends one.
  CHECK(list.SetProgressCell(0, 2));
  CHECK(list.SetCheck(1, 0, ReportCell::kChecked));
  CHECK(list.GetItemCount() == 2);
  CHECK(list.CountChecked(0) == 1);
}

TEST_CASE_FIXTURE(Fixture, "report list: a progress cell's frames and segments") {
  Fill({{"a", "", "hidden by the bar"}});
  list.SetProgressCell(0, 2);
  const CRect cell = Cell(0, 2);
  const CRect bar(cell.left + 4, cell.top + 4, cell.right - 4, cell.bottom - 5);

  const test::Picture empty = Look();
  CHECK(empty.At({cell.left + 1, cell.top + 1}) == kWhite);
  CHECK(empty.At({cell.left + 2, cell.top + 1}) == RGB(104, 104, 104));
  CHECK(empty.At({cell.left + 2, cell.top + 2}) == RGB(190, 190, 190));
  CHECK(empty.At({cell.left + 3, cell.top + 3}) == RGB(239, 239, 239));
  // Every pixel inside the frames is white, which also shows that the cell's text is not painted
  // under the bar.
  CHECK(empty.Count(kWhite, bar) == bar.Width() * bar.Height());

  // 35% of 122 pixels are 42: five whole segments, and none that would start at the end.
  list.SetProgress(0, 2, 35);
  const test::Picture part = Look();
  CHECK(part.Count(kSegmentTop) == 5 * 6);
  CHECK(part.At({bar.left + 1, bar.top}) == kWhite);
  CHECK(part.At({bar.left + 2, bar.top}) == kSegmentTop);
  CHECK(part.At({bar.left + 2, bar.top + 2}) == RGB(46, 211, 49));
  CHECK(part.At({bar.left + 2, bar.top + 4}) == RGB(142, 231, 144));

  // Segments start 2 pixels in and then every 8. At 35% the starts 2, 10, 18, 26 and 34 lie within
  // 42 pixels, and the next would be 42 itself. At 100% the fifteenth starts at 114, and a
  // sixteenth would start at 122, the bar's full width.
  list.SetProgress(0, 2, 100);
  const test::Picture full = Look();
  CHECK(full.Count(kSegmentTop, bar) == 15 * 6);
  CHECK(full.At({bar.right, bar.top}) == RGB(239, 239, 239));
  // Too large a value draws like 100%, and scaling it to pixels must not overflow. The doubled
  // parentheses below hand doctest a plain bool, so it need not print a Picture.
  list.SetProgress(0, 2, INT_MAX);
  CHECK((Look() == full));

  list.ClearProgressCell(0, 2);
  CHECK(Look().Count(kSegmentTop) == 0);
}

TEST_CASE("report list: the colours of a cell in each state") {
  // Without this style a list view hides its selection while it lacks the focus, and the unfocused
  // selection is one of the states checked below.
  Fixture f(LVS_SHOWSELALWAYS);
  CReportListCtrl& list = f.list;
  // The starting values 1 and 2 make an untouched result visible: has(column, 1, 2) is true only
  // if GetCellColors wrote neither colour.
  const auto has = [&](int column, COLORREF text, COLORREF back) {
    COLORREF gotText = 1;
    COLORREF gotBack = 2;
    list.GetCellColors(0, column, gotText, gotBack);
    return gotText == text && gotBack == back;
  };
  f.Fill({{"a", "link", "own"}});
  list.SetCellLink(0, 1, "");
  list.SetCellColors(0, 2, kRed, kYellow);
  CHECK(has(2, kRed, kYellow));
  // The checks go from weaker to stronger states. The sort shade replaces a cell's own background
  // but leaves its text colour, so column 2 turns from red on yellow to red on the shade once it
  // is sorted.
  list.SetSortColumn(1, true);
  CHECK(has(1, GetThemeSlotColor(ThemeSlot::Link), kShade));
  CHECK(f.Look().At(f.InCell(0, 1, 100)) == kShade);
  CHECK(f.Look().Count(GetThemeSlotColor(ThemeSlot::Link), f.Cell(0, 1)) > 10);
  list.SetSortColumn(2, true);
  CHECK(f.Look().At(f.InCell(0, 1, 100)) == kWhite);
  CHECK(has(2, kRed, kShade));

  list.SetRowEnabled(0, false);
  CHECK(has(1, GetSysColor(COLOR_GRAYTEXT), kWhite));
  // The selection outranks the disabled row's grey text. Without full row select it covers column
  // 0 only, and for column 1 GetCellColors leaves both values as they were.
  list.SelectRow(0, true);
  CHECK(has(0, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)));
  CHECK(has(1, 1, 2));
  list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  SetFocus(list.GetSafeHwnd());
  CHECK(has(1, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)));
  // Hidden text is drawn in its background colour, even in a selected and focused row. Disabling
  // the whole list then overrides that as well.
  list.SetCellTextVisible(0, 1, false);
  CHECK(has(1, kWhite, kWhite));
  list.Enable(false);
  CHECK(has(1, GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_BTNFACE)));
}

TEST_CASE_FIXTURE(Fixture, "report list: the selection moves on whole") {
  list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  Fill({{"a", "", ""}, {"b", "", ""}});
  SetFocus(list.GetSafeHwnd());
  list.SelectRow(0, true);
  list.Invalidate();
  // Paints row 0 as selected before the selection moves. Otherwise that painting would still be
  // pending, and the test would not cover the change from one row to the other.
  list.Update();
  list.SelectRow(1, true);
  const test::Picture picture = Look();
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  CHECK(picture.Count(highlight, Cell(0, 0)) == 0);
  CHECK(picture.At(Cell(1, 0).TopLeft()) == highlight);
}

TEST_CASE_FIXTURE(Fixture, "report list: every kind of cell paints and leaves nothing behind") {
  list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  // Builds the whole content from nothing, so that it can run once for the picture and again under
  // the leak count.
  const auto show = [&] {
    list.DeleteAllItems();
    list.SetRedraw(false);
    Fill({{"a & b.exe", "Trojan.Example", "Disinfected"},
          {"bold.exe", "A name that is far too long for its cell", "Failed"},
          {"C:\\Documents\\Letters\\Old\\letter.doc", "Own colours", ""},
          {"Checked", "", ""},
          {"Disabled", "", "None"},
          {"Selected", "Worm.Example", "None"}});
    list.SetCellLink(0, 1, "http://a.example");
    list.SetCellImage(0, 2, 0);
    list.SetCellBold(1, 0, true);
    list.SetCellImage(1, 2, 2);
    list.SetCellLink(1, 2, "");
    list.SetRowPathEllipsis(2, true);
    list.SetCellColors(2, 1, kRed, kYellow);
    list.SetProgressCell(2, 2);
    list.SetProgress(2, 2, 88);
    list.SetCheck(3, 0, ReportCell::kChecked);
    list.SetCheck(3, 1, ReportCell::kUnchecked);
    list.SetCheck(4, 1, ReportCell::kChecked);
    list.SetRowEnabled(4, false);
    list.SetCellImage(5, 2, 1);
    list.SetRedraw(true);
    list.SelectRow(5, true);
    list.Update();
  };
  SetFocus(list.GetSafeHwnd());
  show();
  const test::Picture picture = Look();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  CHECK(picture.At({Cell(3, 0).left + 6 + 5, Cell(3, 0).top + 2 + 8}) == ink);
  CHECK(picture.At(test::CentreOf(Cell(3, 1))) == kWhite);
  CHECK(picture.At(InCell(0, 2, 8)) != kWhite);
  CHECK(picture.Count(RGB(255, 0, 255)) == 0);
  list.SetSortColumn(0, true);
  test::Snapshot("report_list", window.GetSafeHwnd());
  // The list has been filled and painted once already, so anything created once at first use does
  // not count as a leak here.
  CHECK(test::LeaksOf(show) == test::kNoLeaks);
}

TEST_CASE("report list: how two cells compare") {
  struct Case {
    const char* first;
    const char* second;
    int sign;
  };
  // The sign is that of an ascending comparison. Numbers compare by value, and the two billions
  // differ by more than an int holds, so subtracting them would give the wrong sign. Dotted
  // versions compare as text, which puts 1.10.2 before 1.9.2. Dates compare by time, which puts
  // March before April.
  const Case cases[] = {
      {"apple", "Banana", -1},
      {"ABC", "abc", 0},
      {"9", "10", -1},
      {"-5", "3", -1},
      {"9 files", "10 files", -1},
      {"-2000000000", "2000000000", -1},
      {"0", "abc", -1},
      {"1.10.2", "1.9.2", -1},
      {"10.0.0.1", "9.0.0.1", -1},
      {"12/31/2005", "1/5/2006", -1},
      {"March 3, 2006", "April 2, 2006", -1},
      {"1/5/2006 9:30:00 AM", "1/5/2006 1:15:00 PM", -1},
      {"1/5/2006 23:00", "1/6/2006 1:00", 0},
      {"12/31/2006", "9:30", -1},
  };
  const SortKeyMaker maker;
  // Only the sign of CompareRows matters, not its size. Swapping the keys or the direction must
  // turn the sign around, and a tie must stay a tie.
  const auto signOf = [](int order) { return (order > 0 ? 1 : 0) - (order < 0 ? 1 : 0); };
  for (const Case& c : cases) {
    CAPTURE(CString(c.first));
    const SortKey one = maker.Make({}, c.first, "");
    const SortKey other = maker.Make({}, c.second, "");
    CHECK(signOf(CompareRows(one, other, true)) == c.sign);
    CHECK(signOf(CompareRows(other, one, true)) == -c.sign);
    CHECK(signOf(CompareRows(one, other, false)) == -c.sign);
  }
}

TEST_CASE_FIXTURE(Fixture, "report list: sorting by header clicks, with ties") {
  const auto arrow = [&](int column) {
    return list.GetHeaderFormat(column) & (HDF_SORTUP | HDF_SORTDOWN);
  };
  Fill({{"b", "10", ""}, {"a", "10", ""}, {"B", "9", ""}, {"c", "9", ""}});
  // Both 9s come before both 10s, and equal rows keep their order, hence 2, 3, 0, 1. The next
  // sort, by column 0, ties "b" with "B" and settles it by this earlier column: 9 before 10, so 2
  // before 0.
  ClickHeader(1);
  CHECK(Order() == "2301");
  ClickHeader(0);
  CHECK(Order() == "1203");
  CHECK(arrow(0) == HDF_SORTUP);
  CHECK(arrow(1) == 0);
  // A second click on the same header reverses everything, the tie included: "1203" read backwards
  // is "3021".
  ClickHeader(0);
  CHECK(Order() == "3021");
  CHECK(arrow(0) == HDF_SORTDOWN);

  // The same column twice leaves none to break ties, so the two b's stay as they are.
  list.SetSortColumn(0, true);
  CHECK(Order() == "1023");

  // Images are given by present position: rows 1, 0, 2, 3 get 2, 1, 0, 2. Ascending, that is 2, 0,
  // then 1 and 3, which share an image.
  for (int row = 0; row < 4; ++row) list.SetCellImage(row, 2, 2 - row % 3);
  list.SetSortColumn(2, true);
  CHECK(Order() == "2013");
  // In the order 2, 0, 1, 3 the second and fourth rows become checked. Descending puts checked
  // rows first, and rows with equal checks keep their places: 0 before 3, then 2 before 1.
  for (int row = 0; row < 4; ++row) list.SetCheck(row, 0, row % 2);
  list.SetSortColumn(0, false);
  CHECK(Order() == "0321");

  list.SetSortingDisabled(true);
  ClickHeader(0);
  ClickHeader(1);
  CHECK(Order() == "0321");
}

TEST_CASE_FIXTURE(Fixture, "report list: texts that have no consistent order lose no row") {
  // 9 comes before 10, 10 before 2.2.2, and 2.2.2 before 9.
  const char* const texts[] = {"9", "10", "2.2.2", "0", "1/5/2006 23:00", "1/6/2006 1:00", "9:30"};
  constexpr int kRows = 300;
  list.SetRedraw(false);
  // The formula mixes the texts yet can be worked out again from the row number: row 3 gives 9 %
  // 11 % 7 = 2, the text "2.2.2".
  for (int row = 0; row < kRows; ++row) Fill({{texts[row * row % 11 % 7], "", ""}});
  list.SetSortColumn(0, true);
  // Marked by row data, not by position. A row that was lost or doubled leaves some number
  // unmarked, and so does a row whose text no longer belongs to its data.
  std::vector<bool> seen(kRows);
  for (int row = 0; row < kRows; ++row) {
    const uint32_t first = list.GetRowData(row);
    seen.at(first) = list.GetItemText(row, 0) == texts[first * first % 11 % 7];
  }
  CHECK(std::ranges::count(seen, true) == kRows);
}

TEST_CASE_FIXTURE(Fixture, "report list: first texts longer than a path sort by their whole text") {
  // The two long texts differ only in character 521. Cut at MAX_PATH they would tie and keep their
  // filled order, giving "021" instead of "201".
  const std::string common(2 * MAX_PATH, 'x');
  const CString later = common + "b";
  const CString earlier = common + "a";
  Fill({{later.GetString(), "", ""}, {"y", "", ""}, {earlier.GetString(), "", ""}});
  list.SetSortColumn(0, true);
  CHECK(Order() == "201");
}

TEST_CASE_FIXTURE(Fixture,
                  "report list: a link opens from its text only, and a check box toggles") {
  const test::ShellSpy shell;
  Fill({{"box", "link", "Failed"}});
  list.SetCheck(0, 0, ReportCell::kUnchecked);
  list.SetCellLink(0, 1, "http://a.example/");
  // The image moves the link's text to the right: offset 22 is still before the text, 24 is on it
  // and 100 is past it.
  list.SetCellImage(0, 1, 0);
  list.SetCellLink(0, 2, "");

  Click(InCell(0, 1, 22));
  Click(InCell(0, 1, 100));
  Click(InCell(0, 2, 10));
  Click(InCell(0, 0, 10));
  // Clicks that open nothing are passed on and counted by the window. The click that opens the
  // link, further down, leaves the count at 4.
  CHECK(window.clicks == 4);
  CHECK(list.GetCheck(0, 0) == ReportCell::kChecked);
  CHECK(shell.Requests().empty());

  // A real mouse click reaches the list through the input queue, hence the wait before the request
  // is read.
  test::ClickMouse(list.GetSafeHwnd(), InCell(0, 1, 24));
  REQUIRE(test::WaitUntil([&] { return !shell.Requests().empty(); }));
  CHECK(shell.Requests()[0].target == "http://a.example/");
  CHECK(window.clicks == 4);

  list.SetRowEnabled(0, false);
  Click(InCell(0, 1, 24));
  Click(InCell(0, 0, 10));
  CHECK(shell.Requests().size() == 1);
  CHECK(list.GetCheck(0, 0) == ReportCell::kChecked);
}

TEST_CASE_FIXTURE(Fixture, "report list: a text that does not fit has a tooltip, in any row") {
  constexpr int kRow = 700;
  const CString longText = std::string(100, 'i') + "end";
  list.SetRedraw(false);
  for (int row = 0; row <= kRow; ++row) list.InsertRow(row, "short");
  list.SetItemText(kRow, 1, longText);
  list.SetRedraw(true);
  list.EnsureVisible(kRow);
  list.Update();
  // By default a tooltip appears only while its window is active, so the mouse move alone would
  // not be enough.
  REQUIRE(test::Activate(window.GetSafeHwnd()));
  test::MoveMouse(list.GetSafeHwnd(), InCell(kRow, 1, 20));
  REQUIRE(test::WaitUntil([] { return !ShownTooltip().IsEmpty(); }));
  CHECK(ShownTooltip() == longText);

  // Asks for the text directly, with the mouse still over the long cell. szText holds 80
  // characters including the terminator, so 79 of the text's 103 remain, and a null hinst marks
  // the text as a string rather than a resource.
  NMTTDISPINFOW request{};
  request.hdr = {nullptr, 1, TTN_NEEDTEXTW};
  CHECK(list.Send(WM_NOTIFY, 1, &request) == TRUE);
  CHECK(std::wstring(request.szText) == std::wstring(79, L'i'));
  CHECK(request.hinst == nullptr);

  // At this width the whole text fits, so the same request is now declined.
  list.Send(LVM_SETCOLUMNWIDTH, 1, 600);
  list.Invalidate();
  list.Update();
  CHECK(list.Send(WM_NOTIFY, 1, &request) == FALSE);
}

TEST_CASE_FIXTURE(Fixture, "report list: a name or a path that is cut keeps its extensions") {
  const CString name = "the quarterly figures of the whole department, final version (2).doc.exe";
  const CString path = "C:\\Documents and Settings\\Somebody\\" + name;
  const CString threat = "Trojan.Example.With.A.Name.That.Ends.Here";
  // Column 2 repeats the name without the file name setting, to show that an ordinary text loses
  // its end, extensions included.
  Fill({{name.GetString(), threat.GetString(), name.GetString()}, {path.GetString(), "", ""}});
  list.SetCellFileName(0, 0, true);
  list.SetRowPathEllipsis(1, true);
  const test::Picture picture = Look();
  const auto shows = [&](int row, int column, std::string_view text) {
    return test::ShowsText(picture, Cell(row, column), list.GetFont(), text);
  };
  const char* const starts[] = {"the q", "...\\the q"};
  for (int row = 0; row < 2; ++row) {
    CAPTURE(row);
    CHECK(shows(row, 0, starts[row]));
    CHECK(shows(row, 0, "..."));
    CHECK(shows(row, 0, ").doc.exe"));
  }
  // Other texts lose their end.
  CHECK(shows(0, 1, "Trojan.Example"));
  CHECK_FALSE(shows(0, 1, "Ends.Here"));
  CHECK(shows(0, 2, "the quarterly"));
  CHECK_FALSE(shows(0, 2, ".exe"));
  test::Snapshot("report_list_names", window.GetSafeHwnd());
}

TEST_CASE_FIXTURE(Fixture, "report list: a tooltip goes when another row may come under it") {
  const CString longText = std::string(100, 'i');
  Fill({{"b", longText.GetString(), ""}, {"a", "", ""}});
  list.Update();
  REQUIRE(test::Activate(window.GetSafeHwnd()));
  const auto showTip = [&](int x) {
    test::MoveMouse(list.GetSafeHwnd(), InCell(0, 1, x));
    REQUIRE(test::WaitUntil([&] { return ShownTooltip() == longText; }));
  };

  showTip(20);
  list.Send(WM_MOUSEWHEEL);
  CHECK(ShownTooltip() == "");

  // Another x than before, so that the mouse really moves and the tip can come up again. The sort
  // then brings row "a", whose second cell is empty, under the pointer.
  showTip(30);
  list.SetSortColumn(0, true);
  CHECK(ShownTooltip() == "");
}

TEST_CASE_FIXTURE(Fixture, "report list: the hand shows over a link's text only") {
  Fill({{"plain", "link", ""}});
  list.SetCellLink(0, 1, "");
  const auto showsHand = [&](POINT point) {
    // The arrow is set before each move, so a hand left from an earlier check cannot pass for a
    // new one. System cursors are shared, which makes comparing their handles valid.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    list.Send(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    return GetCursor() == LoadCursorA(nullptr, IDC_HAND);
  };
  CHECK(showsHand(InCell(0, 1, 10)));
  CHECK_FALSE(showsHand(InCell(0, 1, 100)));
  CHECK_FALSE(showsHand(InCell(0, 0, 10)));
  list.SetRowEnabled(0, false);
  CHECK_FALSE(showsHand(InCell(0, 1, 10)));
}

TEST_CASE("report list: Ctrl+A selects every row, where several may be selected") {
  for (const DWORD style : {0, LVS_SINGLESEL}) {
    Fixture f(style);
    f.Fill({{"a", "", ""}, {"b", "", ""}, {"c", "", ""}});
    MSG key{f.list.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
    std::array<BYTE, 256> keys{};
    // Clears the thread's key state first, so that neither a key held down nor the Ctrl set in the
    // previous round counts. The high bit, 0x80, means pressed.
    SetKeyboardState(keys.data());
    CHECK_FALSE(f.list.PreTranslateMessage(key));
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys.data());
    CHECK(f.list.PreTranslateMessage(key) == (style == 0));
    CHECK(f.list.GetSelectedRows().size() == (style == 0 ? 3 : 0));
  }
}

TEST_CASE_FIXTURE(Fixture, "plain list: creating again replaces the window") {
  CListViewWnd plain;
  CHECK_FALSE(plain.InsertItem(0, "no window"));
  REQUIRE(plain.Create(window.GetSafeHwnd(), GetOwnModule(), 0, 0, 50, 50));
  HWND first = plain.GetWindow().GetSafeHwnd();
  // The last four numbers are edges, not a width and height: the window ends at 210 and 120.
  REQUIRE(plain.Create(window.GetSafeHwnd(), GetOwnModule(), 10, 20, 210, 120));
  CHECK(IsWindow(first) == FALSE);
  CHECK(plain.GetWindow().GetRect() == CRect(10, 20, 210, 120));

  CHECK(plain.InsertColumn(0, "Engine", 80));
  CHECK(plain.InsertColumn(1, "Version", 80));
  CHECK(plain.InsertItem(0, "One"));
  plain.SetItemText(0, 1, "1.0");
  CHECK(test::CellText(plain.GetWindow().GetSafeHwnd(), 0, 1) == "1.0");
  plain.Destroy();
  CHECK_FALSE(plain.GetWindow().Exists());
}

TEST_CASE_FIXTURE(Fixture,
                  "report list: a link in a selected row is drawn in the selection's text") {
  list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  Fill({{"a", "link", ""}});
  list.SetCellLink(0, 1, "http://a.example/");
  SetFocus(list.GetSafeHwnd());
  list.SelectRow(0, true);
  const test::Picture picture = Look();
  const CRect cell = Cell(0, 1);
  CHECK(picture.Count(GetThemeSlotColor(ThemeSlot::Link), cell) == 0);
  // The underline is the one line of the text that runs on.
  int longest = 0;
  // Counts the text colour in one pixel row at a time. Letters leave gaps in a row, so only an
  // underline reaches the full width of the word.
  for (LONG y = cell.top; y < cell.bottom; ++y) {
    const CRect line(cell.left, y, cell.right, y + 1);
    longest = std::max(longest, picture.Count(GetSysColor(COLOR_HIGHLIGHTTEXT), line));
  }
  CHECK(longest >= list.GetStringWidth("link"));
}

TEST_CASE_FIXTURE(Fixture, "report list: new system colours reach the cells") {
  list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  Fill({{"selected", "", ""}, {"plain", "", ""}});
  SetFocus(list.GetSafeHwnd());
  list.SelectRow(0, true);
  constexpr COLORREF kGreen = RGB(0, 128, 0);
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  const test::SystemColours contrast({{COLOR_HIGHLIGHT, kGreen}, {COLOR_WINDOW, kBlack}});
  REQUIRE(contrast.Made());
  // Asks for a repaint under the new colours. Colours kept from before the change would still show
  // the old highlight and a white background.
  list.Invalidate();
  const test::Picture picture = Look();
  CHECK(picture.At(Cell(0, 2).TopLeft()) == kGreen);
  CHECK(picture.At(test::CentreOf(Cell(1, 2))) == kBlack);
}

TEST_CASE_FIXTURE(Fixture,
                  "report list: on a dark window the sort column and a link stay legible") {
  Fill({{"sorted", "link", ""}});
  list.SetCellLink(0, 1, "http://a.example/");
  list.SetSortColumn(0, true);
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  const test::SystemColours contrast({{COLOR_WINDOW, kBlack}, {COLOR_WINDOWTEXT, kWhite}});
  REQUIRE(contrast.Made());
  list.Invalidate();
  const test::Picture picture = Look();
  // The shade stays as near the window's colour as it is on a white window.
  CHECK(picture.At(Cell(0, 0).TopLeft()) == RGB(8, 8, 8));
  CHECK(picture.Count(kWhite, Cell(0, 0)) > 10);
  // On black the link gives up its own colour for that of the window's text.
  CHECK(picture.Count(GetThemeSlotColor(ThemeSlot::Link), Cell(0, 1)) == 0);
  CHECK(picture.Count(kWhite, Cell(0, 1)) > 10);
}
