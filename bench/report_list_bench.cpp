#include <doctest/doctest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "bench/bare_list.h"
#include "tests/support/list_window.h"
#include "tests/support/ratio.h"

namespace {

constexpr int kRows = 10'000;
constexpr int kRuns = 15;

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
