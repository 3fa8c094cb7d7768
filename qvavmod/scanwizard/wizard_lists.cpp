// CQAVStatisticsODSPage: the wizard's lists.
#include "qvavmod/scanwizard/scan_page.h"

#include <utility>

#include "framework/library.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/font_scale.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/scanwizard/item_rows.h"

namespace {

// Fills, reads and empties the one report list that the wizard's list steps and result steps
// share. FillList rebuilds columns and rows for the current wizardStep and ties each row to its
// item through the item's id. On list steps it also records a proposed action in chosenActions,
// which ApplyList turns into requests on the items in allItems. ApplyList has to run before the
// list is hidden, since ShowList then drops both rows and choices. ShowResults and ShowTally
// report what became of the items.
constexpr int kImageSize = 11;
constexpr int kImageGrowth = 4;

CImageList LoadRowImages() {
  CImageList images(
      ImageList_Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 0, kImageGrowth));
  const CBitmap bitmap(LoadBitmapA(GetOwnModule(), MAKEINTRESOURCEA(IDB_ROW_IMAGES)));
  // Pixels in the key colour become transparent. The image list copies the bitmap, which is
  // therefore not needed after the return. If the bitmap fails to load, the list is returned
  // without images.
  if (images && bitmap) ImageList_AddMasked(images.Get(), bitmap.Get(), kMagentaKey);
  return images;
}

// Needs at least one cell, because the first one creates the row; the loop therefore sets text
// only from column 1 on. Callers must go on with the returned row and not with the position they
// asked for.
int AppendRow(CReportListCtrl& list, int end, std::vector<NameCell> cells) {
  const int row = list.InsertRow(end, cells.front().text);
  int column = 0;
  for (NameCell& cell : cells) {
    if (column > 0) list.SetItemText(row, column, cell.text);
    if (!cell.link.IsEmpty()) list.SetCellLink(row, column, std::move(cell.link));
    if (cell.fileName) list.SetCellFileName(row, column, true);
    ++column;
  }
  return row;
}

}  // namespace

void CQAVStatisticsODSPage::ShowListStep(ItemKind kind, bool show) {
  ShowActionButtons(show);
  ShowItems({IDC_SCAN_INFO_PANEL}, false);
  if (show) {
    ShowStepOf(kind);
    // Has to precede the counter line, which takes its number from the rows in the list.
    FillList();
    SetItemText(IDC_SCAN_INFO_TEXT, Text::HintChooseActions);
    SetItemText(IDC_SCAN_COUNTER_LINE,
                FormatText(kind == ItemKind::Suspected ? Text::SuspectedFoundFormat
                                                       : Text::ItemsFoundFormat,
                           reportList.GetItemCount()));
  }
  ShowList(show);
}

void CQAVStatisticsODSPage::ShowResultStep(bool show) {
  if (show) {
    ShowStepOf(KindOf(wizardStep));
    FillList();
    ShowTally();
  } else {
    ShowItems({IDC_SCAN_INFO_PANEL}, false);
  }
  ShowList(show);
}

void CQAVStatisticsODSPage::ShowList(bool show) {
  // The frame and the panel picture must leave out the area of the list, or they would paint over
  // it. When the list goes, the frame gets its former excluded area back and the picture gets
  // none.
  captionFrame.SetExcludedWindow(show ? static_cast<const Window&>(reportList) : excludedArea);
  panelPicture.SetExcludedWindow(show ? static_cast<const Window&>(reportList) : Window());
  ShowItems({IDC_SCAN_COUNTER_LINE, IDC_SCAN_INFO_TEXT, IDC_SCAN_LIST}, show);
  if (show) {
    EnableWalking(true);
    OfferControl(IDC_SCAN_LIST, IDC_SCAN_NEXT);
  } else {
    // No command can reach a row that the user does not see.
    reportList.DeleteAllItems();
    chosenActions.clear();
  }
}

void CQAVStatisticsODSPage::PrepareList() {
  if (!itemImages) itemImages = LoadRowImages();
  reportList.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  reportList.SetSmallImageList(itemImages.Get());
  // An earlier step may have left the header disabled and sorting off, so both are released before
  // the list is rebuilt.
  LockRowOrder(false);
  reportList.DeleteAllItems();
  // Runs from the last column down because each deletion shifts the later ones: going up, old
  // column 1 would become 0 after the first deletion and be skipped.
  for (int column = reportList.GetColumnCount() - 1; column >= 0; --column) {
    reportList.DeleteColumn(column);
  }
  int column = 0;
  for (const auto& [title, width] : GetItemColumns(wizardStep)) {
    reportList.InsertColumn(column++, title, ScaleWidthToFont(*this, width));
  }
}

void CQAVStatisticsODSPage::FillList() {
  PrepareList();
  const ItemKind kind = KindOf(wizardStep);
  RowDescriber describer(wizardStep);
  reportList.SetRedraw(false);
  int rows = 0;
  // Items of other kinds are passed over, so the row number comes from its own counter and not
  // from the position in allItems.
  for (DetectedItem& item : allItems) {
    if (KindOf(item) != kind) continue;
    const int row = AppendRow(reportList, rows++, describer.Describe(item));
    // Sorting moves rows, so the id and not the row number is what links a row to its item and to
    // its choice.
    reportList.SetRowData(row, item.id);
    // Three cases: a result step shows each item's result, a list step shows the earlier result of
    // an item that has one, and other items get a proposed action. Only these last get an entry in
    // chosenActions.
    if (!IsListStep(wizardStep)) {
      ShowResult(row, DescribeResult(item));
    } else if (HasResult(item)) {
      ShowResult(row, DescribeEarlierResult(item));
    } else {
      MakePending(item);
      const uint32_t action = chosenActions[item.id] = ProposeAction(item);
      reportList.SetItemText(row, GetActionColumn(), describer.GetText(ChoiceLabel(action, kind)));
    }
  }
  // Sorted once after all rows are in, so row numbers stay valid during the loop. The first row is
  // selected after that, so it is the one that ends up on top.
  reportList.SetSortColumn(0, true);
  reportList.SetRedraw(true);
  SelectFirstRow();
}

// Clearing the states of all rows asks the list about each of them, so it is done only when some
// row is selected. The focus needs no clearing: it has one row, and the first takes it.
void CQAVStatisticsODSPage::SelectFirstRow() {
  if (reportList.GetSelectedCount() > 0) {
    reportList.SetItemState(CListCtrl::kAllRows, 0, LVIS_SELECTED);
  }
  reportList.SelectRow(0, false);
}

void CQAVStatisticsODSPage::LockRowOrder(bool lock) {
  reportList.GetHeaderCtrl().Enable(!lock);
  reportList.SetSortingDisabled(lock);
}

DetectedItem* CQAVStatisticsODSPage::GetRowItem(int row) {
  // The result can be null, and callers have to test it before use.
  return allItems.Find(reportList.GetRowData(row));
}

void CQAVStatisticsODSPage::ShowResult(int row, const ResultCell& cell) {
  const int column = GetActionColumn();
  reportList.SetCellImage(row, column, static_cast<int>(cell.image));
  if (cell.image == RowImage::Failure) {
    reportList.SetCellLink(row, column, {});
  } else {
    // The row may have shown a failure before, so the link has to be removed. A failure keeps a
    // link with empty contents, which is not the same as none.
    reportList.ClearCellLink(row, column);
  }
  reportList.SetItemText(row, column, LoadText(cell.text));
}

void CQAVStatisticsODSPage::ShowResults() {
  reportList.SetRedraw(false);
  for (int row = 0, count = reportList.GetItemCount(); row < count; ++row) {
    const DetectedItem* item = GetRowItem(row);
    // Rows whose item still waits for its request keep their text, unless a setback such as a
    // refused exclusion has to be shown.
    if (item == nullptr || (NeedsRequest(*item) && item->setback == Setback::None)) continue;
    ShowResult(row, DescribeResult(*item));
  }
  reportList.SetRedraw(true);
}

void CQAVStatisticsODSPage::ShowTally() const {
  const Tally tally = TallyResults(allItems, KindOf(wizardStep));
  CString line = LoadText(Text::OutcomeAllHandled);
  // Each later line overrides the one before: with 2 unchanged and 1 failed the text speaks of the
  // 1 failure. Only when both are 0 does the first text stay.
  if (tally.unchanged > 0) line = FormatText(Text::OutcomeUnchangedFormat, tally.unchanged);
  if (tally.failed > 0) line = FormatText(Text::OutcomeFailedFormat, tally.failed);
  SetItemText(IDC_SCAN_COUNTER_LINE, Text::LabelResult);
  ShowItems({IDC_SCAN_INFO_PANEL}, tally.failed > 0);
  SetItemText(IDC_SCAN_INFO_TEXT, line);
}

void CQAVStatisticsODSPage::ApplyList() {
  for (int row = 0, count = reportList.GetItemCount(); row < count; ++row) {
    DetectedItem* item = GetRowItem(row);
    const auto chosen = chosenActions.find(reportList.GetRowData(row));
    // Rows that showed an earlier result have no choice and are left untouched.
    if (item == nullptr || chosen == chosenActions.end()) continue;
    MakePending(*item);
    // An exclusion is carried out at once and never becomes a requested action; the other choices
    // are only noted in the item.
    if (chosen->second == ACTION_EXCLUDE) {
      ExcludeItem(*item);
    } else {
      item->requestedAction = chosen->second;
    }
  }
  chosenActions.clear();
}

void CQAVStatisticsODSPage::ExcludeItem(DetectedItem& item) {
  const bool excluded = IsSpywareType(item) ? GetPlugin().ExcludeSpyware(item.raw)
                                            : GetPlugin().AddToPolicyList(item.objectName);
  // Also after a refusal: the user did not ask for the action that the service had preset.
  item.requestedAction = ACTION_NONE;
  if (excluded) {
    item.result = RESULT_EXCLUDED;
  } else {
    // The result is left alone here; the setback records the refusal, and ShowResults writes the
    // row because of it.
    item.setback = Setback::ExclusionRefused;
  }
}
