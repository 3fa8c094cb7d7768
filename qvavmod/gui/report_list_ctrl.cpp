// CReportListCtrl: the rows and cells.
#include "qvavmod/gui/report_list_ctrl.h"

#include <utility>

#include "framework/scope_guard.h"

CReportListCtrl::CReportListCtrl() { RefreshSystemColors(); }

const MessageMap& CReportListCtrl::GetMessageMap() const {
  using Self = CReportListCtrl;
  // A change of rows made by a message to the window passes through this table whoever sends it,
  // so the remembered row is dropped even when none of the methods below was called.
  // InsertWithCells alone goes past the table, and does that work itself.
  static constexpr MessageEntry kEntries[] = {
      on::Message<&Self::OnRowsMoving>(LVM_INSERTITEMA),
      on::Message<&Self::OnRowsMoving>(LVM_INSERTITEMW),
      on::Message<&Self::OnRowsMoving>(LVM_DELETEITEM),
      on::Message<&Self::OnRowsMoving>(LVM_DELETEALLITEMS),
      on::Message<&Self::OnRowsMoving>(LVM_SORTITEMS),
      on::Message<&Self::OnRowsMoving>(LVM_SORTITEMSEX),
      on::Message<&Self::OnColumnsChanging>(LVM_INSERTCOLUMNA),
      on::Message<&Self::OnColumnsChanging>(LVM_DELETECOLUMN),
      on::Message<&Self::OnSetRedraw>(WM_SETREDRAW),
      on::Message<&Self::OnPaint>(WM_PAINT),
      on::Message<&Self::OnMouseMove>(WM_MOUSEMOVE),
      on::Message<&Self::OnButtonWheelOrKey>(WM_LBUTTONDOWN),
      on::Message<&Self::OnButtonWheelOrKey>(WM_RBUTTONDOWN),
      on::Message<&Self::OnButtonWheelOrKey>(WM_MOUSEWHEEL),
      on::Message<&Self::OnButtonWheelOrKey>(WM_KEYDOWN),
      on::Message<&Self::OnSysColorChange>(WM_SYSCOLORCHANGE),
      on::Message<&Self::OnDestroy>(WM_DESTROY),
      on::ReflectedNotify<&Self::OnRowCountChanged>(LVN_INSERTITEM),
      on::ReflectedNotify<&Self::OnRowCountChanged>(LVN_DELETEITEM),
      on::ReflectedNotify<&Self::OnCustomDraw, NMLVCUSTOMDRAW>(NM_CUSTOMDRAW),
      on::ReflectedNotify<&Self::OnColumnClick, NMLISTVIEW>(LVN_COLUMNCLICK),
      on::ReflectedNotify<&Self::OnClick, NMITEMACTIVATE>(NM_CLICK),
      on::Notify<&Self::OnToolTipText<NMTTDISPINFOA>, NMTTDISPINFOA>(TTN_NEEDTEXTA),
      on::Notify<&Self::OnToolTipText<NMTTDISPINFOW>, NMTTDISPINFOW>(TTN_NEEDTEXTW),
  };
  static const MessageMap map{&CListCtrl::GetMessageMap(), kEntries};
  return map;
}

void CReportListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  // From here on IsFirstInit gives false, even if nobody has asked it yet.
  firstInit = false;
  // The control may be bound to another window than before, whose header has its own columns.
  knownColumnCount.reset();
}

bool CReportListCtrl::IsFirstInit() { return std::exchange(firstInit, false); }

// A sorting style may have the list walk its rows for each new one, which thousands cannot afford.
void CReportListCtrl::OnSetRedraw(WPARAM redraw, LPARAM /*unused*/) {
  if (redraw == FALSE) {
    // The bits are gathered with `|=` because a second FALSE in a row finds the style already
    // stripped. A plain assignment would then store 0, and the TRUE that follows would not bring
    // the sorting back.
    suspendedSortStyle |= GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
    if (suspendedSortStyle != 0) ModifyStyle(suspendedSortStyle, 0);
  } else if (suspendedSortStyle != 0) {
    // The exchange empties the store, so a further TRUE leaves the style alone.
    ModifyStyle(0, std::exchange(suspendedSortStyle, 0));
  }
  Default();
}

void CReportListCtrl::OnDestroy() {
  // The tooltip goes first and its tool is forgotten by hand. When the rows are deleted below,
  // DropTool then finds no tool and sends nothing to a window that is gone.
  tooltip.DestroyWindow();
  currentTool.reset();
  DeleteAllItems();
  Default();
}

void CReportListCtrl::OnSysColorChange() {
  Default();
  // The new colours are read after the list has handled the message itself. Cells with
  // `kDefaultColour` need no change, since they hold no system colour of their own.
  RefreshSystemColors();
}

void CReportListCtrl::RefreshSystemColors() {
  colours = {.buttonFace = GetSysColor(COLOR_BTNFACE),
             .greyText = GetSysColor(COLOR_GRAYTEXT),
             .highlight = GetSysColor(COLOR_HIGHLIGHT),
             .highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT),
             .window = GetSysColor(COLOR_WINDOW),
             .windowText = GetSysColor(COLOR_WINDOWTEXT)};
}

// Both forget twice, since the list may notify its parent, or paint, halfway through the change.
// A tooltip must not stay over a row that is not its own.
LRESULT CReportListCtrl::OnRowsMoving() {
  DropTool();
  knownRow = {};
  const LRESULT answer = Default();
  knownRow = {};
  return answer;
}

// A list of thousands of rows tells its parent of each one, and a dialog's default handling stores
// an answer in the window for every message that it is given: a call into the system each time.
// These notifications ask for nothing, so they are answered here and go no further.
void CReportListCtrl::OnRowCountChanged(const NMHDR& /*unused*/) {}

LRESULT CReportListCtrl::OnColumnsChanging() {
  knownColumnCount.reset();
  const LRESULT answer = Default();
  knownColumnCount.reset();
  return answer;
}

// The answer -1 is not remembered, so a list that was asked before its header existed is asked
// again next time. IsValidColumn needs no case for it, because no column from 0 upwards is below
// -1.
int CReportListCtrl::GetColumnCount() const {
  if (!Exists()) return -1;
  if (!knownColumnCount) {
    const Window header = GetHeaderCtrl();
    if (!header.Exists()) return -1;
    knownColumnCount = header.Send(HDM_GETITEMCOUNT);
  }
  return *knownColumnCount;
}

bool CReportListCtrl::IsValidColumn(int column) const {
  return column >= 0 && column < GetColumnCount();
}

bool CReportListCtrl::IsValidRow(int row) const { return row >= 0 && row < GetItemCount(); }

// `kDefaultColour` stays in the cell, which then follows the system's colours when they change.
ReportCell CReportListCtrl::MakeCell(COLORREF textColour, COLORREF backColour) const {
  ReportCell cell;
  cell.textColour = textColour;
  cell.backColour = backColour;
  return cell;
}

// The remembered row is answered without a question to the window. For another row the item data
// is read first, since that is the key under which the record is kept.
ReportRow* CReportListCtrl::FindRow(int row) const {
  if (row < 0) return nullptr;
  return row == knownRow.index ? knownRow.record : FindRow(row, GetItemData(row));
}

// A key that is not in the map marks a row without a record, and the remembered row then stays as
// it was. The address of a found record may be kept, because an unordered_map does not move its
// elements when others are added or erased. It ends when its own entry is erased.
ReportRow* CReportListCtrl::FindRow(int row, LPARAM key) const {
  const auto found = rows.find(key);
  if (found == rows.end()) return nullptr;
  knownRow = {row, found->first, &found->second};
  return knownRow.record;
}

ReportCell* CReportListCtrl::FindCell(int row, int column) const {
  ReportRow* record = IsValidColumn(column) ? FindRow(row) : nullptr;
  if (record == nullptr) return nullptr;
  const auto index = static_cast<size_t>(column);
  // A row keeps as many cells as there were columns when it was inserted. With 3 cells and a
  // question for column 4, the vector grows to 5, and cells 3 and 4 get the default colours.
  // Growing may move the cells, so a cell pointer must not be kept across a call that may add
  // some.
  if (index >= record->cells.size()) {
    record->cells.resize(index + 1, MakeCell(kDefaultColour, kDefaultColour));
  }
  return &record->cells[index];
}

// The setters of cells share this: find the cell, change it, repaint it. `change` is called at
// most once, and not at all when there is no cell. The pointer is not used after the change, as
// the repaint sends messages to the window.
template <typename Change>
bool CReportListCtrl::ChangeCell(int row, int column, Change change) {
  ReportCell* cell = FindCell(row, column);
  if (cell == nullptr) return false;
  change(*cell);
  InvalidateCell(row, column);
  return true;
}

void CReportListCtrl::InvalidateCell(int row, int column) {
  CRect rect;
  // Redrawing is tested first, so that filling a list with redrawing off does not cost a question
  // for the rectangle at each setter.
  if (!IsRedrawOn() || !GetCellRect(row, column, LVIR_BOUNDS, rect)) return;
  InvalidateRect(rect, false);
  Update();
}

void CReportListCtrl::InvalidateRow(int row) {
  if (!IsRedrawOn()) return;
  // The two parameters are the first and the last row of a range, here the same one. The message
  // only marks the row for painting, hence the update after it.
  Send(LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
  Update();
}

bool CReportListCtrl::GetCellRect(int row, int column, int kind, CRect& rect) const {
  if (!IsValidColumn(column) || !IsValidRow(row)) return false;
  const std::optional<CRect> own = GetSubItemRect(row, column, kind);
  if (!own) return false;
  rect = *own;
  // The list gives the whole row for column 0.
  if (column == 0 && IsValidColumn(1)) {
    // With columns from 0 to 100 and from 100 to 180, the list gives 0 to 180 for column 0, and
    // the left edge of column 1 cuts that to 0 to 100. A list with one column needs no cut.
    if (const auto next = GetSubItemRect(row, 1, LVIR_BOUNDS)) rect.right = next->left;
  }
  return true;
}

// Gives the item a key, stores its record and only then inserts it, so that a lookup made while
// the list is still inserting already finds the cells. `item` is a copy, so the caller's
// description keeps its own data word.
int CReportListCtrl::InsertWithCells(LVITEMA item, const ReportCell& cell) {
  const int columnCount = GetColumnCount();
  // Without columns there are no cells to keep. The item gets no record, and 0 cannot be taken for
  // the key of another row, because keys start at 1.
  if (columnCount <= 0) {
    item.lParam = 0;
    CListCtrl::InsertItem(item);
    return kNoRow;
  }
  item.mask |= LVIF_PARAM;
  // A counter serves as the key, not the index: indexes shift when rows come and go or are sorted,
  // while the item data travels with its row.
  item.lParam = ++lastKey;
  ReportRow& record = rows[item.lParam];
  // Until it is dismissed, the guard takes the record out again, so an insert that the list
  // refuses leaves nothing behind in the map.
  ScopeGuard discard([&] { rows.erase(item.lParam); });
  record.cells.assign(static_cast<size_t>(columnCount), cell);
  if ((item.mask & LVIF_IMAGE) != 0) record.cells.front().image = item.iImage;

  // Past the message map, whose handler would only do the same.
  DropTool();
  knownRow = {};
  const int row = item.iItem >= 0 ? SendPastMap(LVM_INSERTITEMA, 0, &item) : kNoRow;
  if (row == kNoRow) return kNoRow;
  discard.Dismiss();
  // A sorting list may have put the row elsewhere than at `item.iItem`, so the index that it
  // answered is the one to remember. The setters that usually follow then find the record at once.
  knownRow = {row, item.lParam, &record};
  return row;
}

int CReportListCtrl::InsertRow(int row, const CString& text) {
  return InsertRowWithColors(row, text, kDefaultColour, kDefaultColour);
}

int CReportListCtrl::InsertRowWithColors(int row, const CString& text, COLORREF textColour,
                                         COLORREF backColour) {
  return InsertWithCells(DescribeItem(row, text), MakeCell(textColour, backColour));
}

int CReportListCtrl::InsertRowWithImage(int row, const CString& text, int image) {
  // A failed insert needs no test of its own: `kNoRow` has no cell, so setting the image fails as
  // well.
  const int inserted = InsertRow(row, text);
  return SetCellImage(inserted, 0, image) ? inserted : kNoRow;
}

int CReportListCtrl::InsertItem(const LVITEMA& item) {
  return InsertWithCells(item, MakeCell(kDefaultColour, kDefaultColour));
}

bool CReportListCtrl::SetItem(const LVITEMA& item) {
  LVITEMA withoutData = item;
  // The caller's data word would overwrite the key, and the row would lose its record.
  withoutData.mask &= ~UINT{LVIF_PARAM};
  // The cell is looked for before the list is touched, so a row without a record keeps its old
  // text and image.
  if (FindCell(item.iItem, item.iSubItem) == nullptr || !CListCtrl::SetItem(withoutData)) {
    return false;
  }
  return ChangeCell(item.iItem, item.iSubItem, [&](ReportCell& cell) {
    if ((item.mask & LVIF_IMAGE) != 0) cell.image = item.iImage;
  });
}

bool CReportListCtrl::DeleteRow(int row) {
  // The key must be read before the deletion, after which the index belongs to the next row or to
  // none.
  const LPARAM key = GetItemData(row);
  if (!IsValidRow(row) || !DeleteItem(row)) return false;
  // The record goes only after the list has let go of the row. By then the handler of the delete
  // message has emptied `knownRow`, so no pointer to the record is left.
  rows.erase(key);
  return true;
}

bool CReportListCtrl::DeleteAllItems() {
  // `knownRow` points into the map and must be emptied before the records are destroyed.
  knownRow = {};
  rows.clear();
  if (!CListCtrl::DeleteAllItems()) return false;
  // Keys may start from 1 again only when no item with an old key is left. Otherwise a new record
  // would answer for an old row.
  lastKey = 0;
  return true;
}

uint32_t CReportListCtrl::GetRowData(int row) const {
  const ReportRow* record = FindRow(row);
  // A caller that stores `kNoRowData` in a row cannot tell that row from a missing one.
  return record != nullptr ? record->data : kNoRowData;
}

bool CReportListCtrl::SetRowData(int row, uint32_t data) {
  ReportRow* record = FindRow(row);
  if (record != nullptr) record->data = data;
  return record != nullptr;
}

// The flag is passed as a pointer to a member, so one body serves them all. Such a flag concerns
// the whole row, which is why all its cells are repainted.
bool CReportListCtrl::SetRowFlag(int row, bool ReportRow::*flag, bool value) {
  ReportRow* record = FindRow(row);
  if (record == nullptr) return false;
  record->*flag = value;
  InvalidateRow(row);
  return true;
}

bool CReportListCtrl::SetRowEnabled(int row, bool enabled) {
  return SetRowFlag(row, &ReportRow::enabled, enabled);
}

bool CReportListCtrl::IsRowEnabled(int row) const {
  const ReportRow* record = FindRow(row);
  return record != nullptr && record->enabled;
}

bool CReportListCtrl::SetRowPathEllipsis(int row, bool pathEllipsis) {
  return SetRowFlag(row, &ReportRow::pathEllipsis, pathEllipsis);
}

bool CReportListCtrl::GetRowPathEllipsis(int row) const {
  const ReportRow* record = FindRow(row);
  return record != nullptr && record->pathEllipsis;
}

bool CReportListCtrl::SetItemText(int row, int column, const CString& text) {
  if (FindCell(row, column) == nullptr || !CListCtrl::SetItemText(row, column, text)) return false;
  InvalidateCell(row, column);
  return true;
}

bool CReportListCtrl::SetCellImage(int row, int column, int image) {
  return ChangeCell(row, column, [&](ReportCell& cell) { cell.image = image; });
}

int CReportListCtrl::GetCellImage(int row, int column) const {
  const ReportCell* cell = FindCell(row, column);
  return cell != nullptr ? cell->image : ReportCell::kNoImage;
}

bool CReportListCtrl::SetCellColors(int row, int column, COLORREF textColour, COLORREF backColour) {
  return ChangeCell(row, column, [model = MakeCell(textColour, backColour)](ReportCell& cell) {
    cell.textColour = model.textColour;
    cell.backColour = model.backColour;
  });
}

bool CReportListCtrl::SetCellBold(int row, int column, bool bold) {
  return ChangeCell(row, column, [&](ReportCell& cell) { cell.bold = bold; });
}

bool CReportListCtrl::IsCellBold(int row, int column) const {
  const ReportCell* cell = FindCell(row, column);
  return cell != nullptr && cell->bold;
}

bool CReportListCtrl::SetCellTextVisible(int row, int column, bool visible) {
  return ChangeCell(row, column, [&](ReportCell& cell) { cell.textVisible = visible; });
}

bool CReportListCtrl::SetCellLink(int row, int column, CString target) {
  return ChangeCell(row, column, [&](ReportCell& cell) {
    cell.link = true;
    cell.linkTarget = std::move(target);
  });
}

bool CReportListCtrl::ClearCellLink(int row, int column) {
  return ChangeCell(row, column, [](ReportCell& cell) {
    cell.link = false;
    cell.linkTarget.Empty();
  });
}

bool CReportListCtrl::SetCellFileName(int row, int column, bool fileName) {
  return ChangeCell(row, column, [&](ReportCell& cell) { cell.fileName = fileName; });
}

bool CReportListCtrl::SetCellTooltip(int row, int column, const CString& text) {
  ReportCell* cell = FindCell(row, column);
  // No repaint here, unlike in the other setters: painting the text sets the tooltip anew and
  // would replace this one at once.
  if (cell != nullptr) cell->tooltipText = text;
  return cell != nullptr;
}

int CReportListCtrl::FindOrAppendRow(int row, int column) {
  if (!IsValidColumn(column)) return kNoRow;
  // In an unsorted list of 3 rows, row 7 becomes a new row with index 3, and the callers go on
  // with 3. A row that exists without a record is given back as it is, so the change then fails
  // instead of adding a row beside it.
  return FindRow(row) != nullptr || IsValidRow(row) ? row : InsertRow(row, "");
}

bool CReportListCtrl::SetProgressCell(int row, int column) {
  return ChangeCell(FindOrAppendRow(row, column), column, [](ReportCell& cell) {
    cell.progress = true;
    cell.percent = 0;
  });
}

void CReportListCtrl::SetProgress(int row, int column, int percent) {
  ChangeCell(row, column, [&](ReportCell& cell) { cell.percent = percent; });
}

void CReportListCtrl::ClearProgressCell(int row, int column) {
  ChangeCell(row, column, [](ReportCell& cell) {
    cell.progress = false;
    cell.percent = 0;
  });
}

bool CReportListCtrl::SetCheck(int row, int column, int state) {
  // The state is tested first, so that a refused one does not append a row. `kNoCheckBox` is -1
  // and passes, which takes the box away.
  return state <= ReportCell::kChecked &&
         ChangeCell(FindOrAppendRow(row, column), column,
                    [&](ReportCell& cell) { cell.checkState = state; });
}

int CReportListCtrl::GetCheck(int row, int column) const {
  const ReportCell* cell = FindCell(row, column);
  return cell != nullptr ? cell->checkState : ReportCell::kNoCheckBox;
}

int CReportListCtrl::CountChecked(int column) const {
  int checked = 0;
  for (int row = 0, count = GetItemCount(); row < count; ++row) {
    if (GetCheck(row, column) == ReportCell::kChecked) ++checked;
  }
  return checked;
}
