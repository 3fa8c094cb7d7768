#include <doctest/doctest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "framework/format.h"
#include "tests/support/list_window.h"
#include "tests/support/ratio.h"

namespace {

constexpr int kRows = 10'000;
constexpr int kRuns = 15;

// In no order, and with digits, as the names of files have them.
std::vector<CString> MakeNames(int count) {
  constexpr int kStride = 7919;
  std::vector<CString> names;
  for (int row = 0; row < count; ++row)
    names.push_back(Format("File%d.exe", row * kStride % count));
  return names;
}

int CALLBACK CompareNames(LPARAM first, LPARAM second, LPARAM /*unused*/) {
  const std::string_view name = *reinterpret_cast<const CString*>(first);
  return name.compare(*reinterpret_cast<const CString*>(second));
}

// Straight to the system's window, with nothing of ours between.
double TimeBareList(const std::vector<CString>& names) {
  std::optional<CListCtrl> maker(std::in_place);
  const test::ListWindow window(*maker);
  const Window list(CreateWindowExA(0, WC_LISTVIEWA, "", maker->GetStyle(), 0, 0,
                                    window.GetClientRect().Width(), window.GetClientRect().Height(),
                                    window.GetSafeHwnd(), nullptr, nullptr, nullptr));
  maker.reset();
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  column.cx = test::ListWindow::kColumnWidth;
  for (WPARAM index = 0; index < 3; ++index) list.Send(LVM_INSERTCOLUMNA, index, &column);

  const test::Stopwatch watch;
  list.Send(WM_SETREDRAW, FALSE);
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  for (const CString& name : names) {
    item.pszText = const_cast<char*>(name.GetString());
    item.lParam = reinterpret_cast<LPARAM>(&name);
    item.iSubItem = 0;
    const auto row = static_cast<WPARAM>(list.Send(LVM_INSERTITEMA, 0, &item));
    for (item.iSubItem = 1; item.iSubItem < 3; ++item.iSubItem) {
      list.Send(LVM_SETITEMTEXTA, row, &item);
    }
    ++item.iItem;
  }
  list.Send(WM_SETREDRAW, TRUE);
  list.Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareNames));
  return watch.Seconds();
}

double TimeReportList(const std::vector<CString>& names) {
  CReportListCtrl list;
  const test::ListWindow window(list, LVS_SORTASCENDING);
  const test::Stopwatch watch;
  list.SetRedraw(false);
  int row = 0;
  for (const CString& name : names) {
    list.InsertRow(row, name);
    list.SetItemText(row, 1, name);
    list.SetItemText(row, 2, name);
    list.SetCellLink(row, 1, name);
    list.SetCellImage(row, 2, 1);
    list.SetRowData(row, static_cast<uint32_t>(row));
    ++row;
  }
  list.SetRedraw(true);
  list.SetSortColumn(0, true);
  const double seconds = watch.Seconds();
  CHECK(list.GetItemText(row - 1, 0) == std::ranges::max(names));
  return seconds;
}

}  // namespace

TEST_CASE("report list: filling and sorting") {
  const std::vector<CString> many = MakeNames(kRows);
  const std::vector<CString> few = MakeNames(kRows / 10);
  double bare = std::numeric_limits<double>::max();
  double ours = bare;
  double tenth = bare;
  for (int run = 0; run < kRuns; ++run) {
    bare = std::min(bare, TimeBareList(many));
    ours = std::min(ours, TimeReportList(many));
    tenth = std::min(tenth, TimeReportList(few));
  }
  test::ReportRatio("report list: 10,000 rows against a bare list view", ours / bare,
                    test::Better::Lower, 2, 1.5);
  test::ReportRatio("report list: ten times the rows", ours / tenth, test::Better::Lower, 13, 11);
}
