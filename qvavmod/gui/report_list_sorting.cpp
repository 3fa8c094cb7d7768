// CReportListCtrl: the sort column, its header arrow and the sort itself.
#include "qvavmod/gui/report_list_ctrl.h"
#include "qvavmod/gui/report_list_order.h"

namespace {

constexpr int kSortMarks = HDF_SORTUP | HDF_SORTDOWN | HDF_BITMAP_ON_RIGHT;

constexpr size_t kNoPlace = SIZE_MAX;

struct SortJob {
  [[nodiscard]] size_t PlaceOf(LPARAM itemData) const {
    const auto index = static_cast<size_t>(itemData);
    return index < places.size() ? places[index] : kNoPlace;
  }

  // Each row's place before the sort, by its item data, and the sort keys by that place.
  std::vector<size_t> places;
  std::vector<SortKey> keys;
  bool ascending = true;
};

int CALLBACK CompareItems(LPARAM firstData, LPARAM secondData, LPARAM jobAddress) {
  const auto& job = *reinterpret_cast<const SortJob*>(jobAddress);
  const size_t first = job.PlaceOf(firstData);
  const size_t second = job.PlaceOf(secondData);
  if (first == kNoPlace || second == kNoPlace || first == second) return 0;
  const int order = CompareRows(job.keys[first], job.keys[second], job.ascending);
  if (order != 0) return order;
  return first < second ? -1 : 1;
}

}  // namespace

bool CReportListCtrl::Sort() {
  const bool breaksTies = previousSortColumn != sortColumn && IsValidColumn(previousSortColumn);
  const int rowCount = GetItemCount();
  const SortKeyMaker keyMaker;
  SortJob job;
  job.ascending = ascending;
  job.places.assign(static_cast<size_t>(lastKey) + 1, kNoPlace);
  job.keys.reserve(static_cast<size_t>(rowCount));
  for (int row = 0; row < rowCount; ++row) {
    // In the first column one question to the list gives both the row and its text.
    CString text;
    if (sortColumn == 0) {
      LPARAM key = 0;
      text = GetItemTextAndData(row, key);
      if (FindRow(row, key) == nullptr) continue;
    }
    const ReportCell* cell = FindCell(row, sortColumn);
    if (cell == nullptr) continue;
    if (sortColumn != 0) text = GetItemText(row, sortColumn);
    job.places[static_cast<size_t>(knownRow.key)] = job.keys.size();
    job.keys.push_back(
        keyMaker.Make(*cell, text, breaksTies ? GetItemText(row, previousSortColumn) : ""));
  }
  // The list's merge sort stays in bounds whatever the comparison answers.
  const bool sorted = Send(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&job),
                           reinterpret_cast<LPARAM>(&CompareItems)) != FALSE;
  // The sort column's shade may have moved even where no row has.
  Invalidate(false);
  return sorted;
}

void CReportListCtrl::SortAndMark(int column, bool sortAscending) {
  if (column != sortColumn && IsValidColumn(sortColumn)) {
    ModifyHeaderFormat(sortColumn, kSortMarks, 0);
  }
  sortColumn = column;
  ascending = sortAscending;
  ModifyHeaderFormat(column, kSortMarks,
                     HDF_BITMAP_ON_RIGHT | (ascending ? HDF_SORTUP : HDF_SORTDOWN));
  GetHeaderCtrl().Update();
  Sort();
}

void CReportListCtrl::SetSortColumn(int column, bool sortAscending) {
  if (sortingDisabled || !IsValidColumn(column)) return;
  previousSortColumn = sortColumn;
  SortAndMark(column, sortAscending);
}

void CReportListCtrl::ToggleSortColumn(int column) {
  if (column != sortColumn) {
    SetSortColumn(column, true);
  } else if (!sortingDisabled && IsValidColumn(column)) {
    SortAndMark(column, !ascending);
  }
}

void CReportListCtrl::OnColumnClick(const NMLISTVIEW& click) { ToggleSortColumn(click.iSubItem); }

void CReportListCtrl::Resort() {
  if (sortColumn == kNoColumn) {
    SetSortColumn(0, ascending);
  } else if (!sortingDisabled) {
    Sort();
  }
}

void CReportListCtrl::SetSortingDisabled(bool disabled) {
  if (GetHeaderCtrl().Exists()) sortingDisabled = disabled;
}
