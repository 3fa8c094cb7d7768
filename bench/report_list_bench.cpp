#include <doctest/doctest.h>

#include <algorithm>
#include <limits>
#include <string>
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

// A full list of one name that malware may have made as long as it likes.
double TimePainting(bool asFileNames) {
  constexpr int kVisibleRows = 20;
  constexpr int kLongName = 30'000;
  CReportListCtrl list;
  const test::ListWindow window(list);
  const CString name = CString(std::string(kLongName, 'x')) + ".doc.exe";
  for (int row = 0; row < kVisibleRows; ++row) {
    list.InsertRow(row, name);
    list.SetCellFileName(row, 0, asFileNames);
  }
  return test::BestSeconds([&] {
    list.Invalidate();
    list.Update();
  });
}

}  // namespace

TEST_CASE("report list: painting long file names") {
  test::ReportRatio("report list: long file names cut inside, against cut at the end",
                    TimePainting(true) / TimePainting(false), test::Better::Lower, 4, 2.5);
}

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
