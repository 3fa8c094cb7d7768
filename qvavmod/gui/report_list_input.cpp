// CReportListCtrl: clicks, keys, selection and tooltips.
#include <iterator>
#include <type_traits>

#include "framework/multibyte.h"
#include "qvavmod/gui/cursors.h"
#include "qvavmod/gui/report_list_ctrl.h"
#include "qvavmod/system/shell.h"

namespace {

constexpr int kNoTool = -1;
constexpr int kToolsPerRow = 100;

// The casts keep the sign. On a screen to the left of the main one x can be negative: the word
// 0xFFF6 must become -10, not 65526.
POINT UnpackPoint(DWORD packed) {
  return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

}  // namespace

// A row without a record counts as disabled, so it gives null too.
const ReportCell* CReportListCtrl::FindEnabledCell(ListCell place) const {
  return IsRowEnabled(place.row) ? FindCell(place.row, place.column) : nullptr;
}

bool CReportListCtrl::IsPointOnCellText(int row, int column, POINT point) const {
  const ReportCell* cell = FindCell(row, column);
  CRect text;
  if (cell == nullptr || !GetCellRect(row, column, LVIR_BOUNDS, text)) return false;
  text.left += kCellMargin;
  if (const LONG imageWidth = GetImageSize(*cell).cx; imageWidth > 0) {
    text.left += imageWidth + kCellMargin;
  }
  // In a cell that starts at 100, the text starts at 106. With an image 16 wide it starts at 106 +
  // 16 + 6 = 128, and a text of width 50 then reaches to 178.
  text.right = text.left + GetStringWidth(GetItemText(row, column));
  return text.Contains(point);
}

bool CReportListCtrl::OnClick(const NMITEMACTIVATE& click) {
  const std::optional<ListCell> place = SubItemHitTest(click.ptAction);
  const ReportCell* cell = place ? FindEnabledCell(*place) : nullptr;
  if (!place || cell == nullptr) return false;
  const auto [row, column] = *place;

  // A copy: the list may change while the shell dispatches messages.
  const CString target = cell->linkTarget;
  // The second test is not reached after the first has matched, so one click flips the box once. A
  // cell without a box matches neither.
  if (cell->checkState == ReportCell::kUnchecked) {
    SetCheck(row, column, ReportCell::kChecked);
  } else if (cell->checkState == ReportCell::kChecked) {
    SetCheck(row, column, ReportCell::kUnchecked);
  }
  // False lets the click go on to the parent, which so hears of a flipped check box too. Only a
  // click that opens a link ends here.
  if (target.IsEmpty() || !IsPointOnCellText(row, column, click.ptAction)) return false;
  OpenWithShell(target, {.showCommand = SW_HIDE});
  return true;
}

void CReportListCtrl::OnMouseMove(WPARAM keys, LPARAM position) {
  const POINT point = UnpackPoint(static_cast<DWORD>(position));
  if (const std::optional<ListCell> place = SubItemHitTest(point)) {
    const ReportCell* cell = FindEnabledCell(*place);
    if (cell != nullptr && cell->link && IsPointOnCellText(place->row, place->column, point)) {
      ShowHandCursor();
    }
  }
  // The tool must be in place before the move is relayed, because the tooltip looks for a tool
  // under the point of that message.
  TrackTool(point);
  MSG move{GetSafeHwnd(),
           WM_MOUSEMOVE,
           keys,
           position,
           static_cast<DWORD>(GetMessageTime()),
           UnpackPoint(GetMessagePos())};
  tooltip.Send(TTM_RELAYEVENT, 0, &move);
  Default();
}

int CReportListCtrl::OnToolHitTest(POINT point, TTTOOLINFOA& tool) const {
  const std::optional<ListCell> place = SubItemHitTest(point);
  if (!place) return kNoTool;
  // Row 2, column 3 gives 2 * 100 + 3 + 1 = 204. The 1 keeps 0 free, which OnToolTipText takes for
  // the list's own tooltip. Ids stay distinct for up to 100 columns.
  const int id = place->row * kToolsPerRow + place->column + 1;
  tool.hwnd = GetSafeHwnd();
  tool.uId = static_cast<UINT_PTR>(id);
  // The text is asked for when the tip is about to show, so it is the one that the cell has then.
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  // The tool covers the whole client area, so the tooltip itself does not notice a change of cell.
  // TrackTool does, by the id.
  tool.rect = GetClientRect();
  return id;
}

// The tooltip has one tool at a time, that of the cell under the pointer.
void CReportListCtrl::TrackTool(POINT point) {
  TTTOOLINFOA tool{};
  // The size that every version of the common controls accepts.
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  const bool onCell = OnToolHitTest(point, tool) != kNoTool;
  // Replacing the tool at each move inside one cell would take down its tip and start the delay
  // again.
  if (onCell && currentTool && currentTool->uId == tool.uId) return;

  DropTool();
  if (!onCell) return;
  if (!tooltip.Exists()) {
    tooltip.CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                     {}, *this);
  }
  // Only a tool that was really added is remembered, as that is what DropTool will delete.
  if (tooltip.Send(TTM_ADDTOOLA, 0, &tool) != FALSE) currentTool = tool;
}

// These may bring another row, or a menu, under a pointer that has not moved.
LRESULT CReportListCtrl::OnButtonWheelOrKey() {
  DropTool();
  return Default();
}

void CReportListCtrl::DropTool() {
  if (!currentTool) return;
  tooltip.Send(TTM_POP);
  tooltip.Send(TTM_DELTOOLA, 0, &*currentTool);
  currentTool.reset();
}

template <typename Request>
bool CReportListCtrl::OnToolTipText(Request& request) {
  // The list's own tooltip, which would only repeat ours.
  if (request.hdr.idFrom == 0) return true;

  // The request does not say where the pointer is, so the cell is found from the position of the
  // last message.
  POINT point = UnpackPoint(GetMessagePos());
  ScreenToClient(GetSafeHwnd(), &point);
  const std::optional<ListCell> place = SubItemHitTest(point);
  const ReportCell* cell = place ? FindCell(place->row, place->column) : nullptr;
  if (cell == nullptr || cell->tooltipText.IsEmpty()) return false;

  // The request's buffer gets what fits, and its pointer the whole text.
  if constexpr (std::is_same_v<Request, NMTTDISPINFOA>) {
    shownTip = cell->tooltipText.GetString();
    CopyText(request.szText, std::size(request.szText), shownTip);
    request.lpszText = shownTip.data();
  } else {
    shownWideTip = ToWide(cell->tooltipText);
    // The copy gives the number of characters written, which is where the zero belongs. Of 100
    // characters it writes 79 into the buffer of 80 and puts the zero at index 79.
    request.szText[shownWideTip.copy(request.szText, std::size(request.szText) - 1)] = L'\0';
    request.lpszText = shownWideTip.data();
  }
  return true;
}

// The message map in another source file uses both forms, while the body of the template is only
// here, so both must be instantiated here.
template bool CReportListCtrl::OnToolTipText(NMTTDISPINFOA& request);
template bool CReportListCtrl::OnToolTipText(NMTTDISPINFOW& request);

bool CReportListCtrl::PreTranslateMessage(MSG& message) {
  if (message.message == WM_KEYDOWN && message.wParam == 'A' && GetKeyState(VK_CONTROL) < 0 &&
      (GetStyle() & LVS_SINGLESEL) == 0) {
    // Only one row can have the focus: it ends on the last.
    SetItemState(kAllRows, LVIS_SELECTED, LVIS_SELECTED);
    // In an empty list this asks for row -1, which SelectRow ignores.
    SelectRow(GetItemCount() - 1, false);
    return true;
  }
  return CListCtrl::PreTranslateMessage(message);
}

void CReportListCtrl::SelectRow(int row, bool clearSelection) {
  if (!IsValidRow(row)) return;
  static_assert(kNoRow == kAllRows, "Without a selection every row loses its states.");
  if (clearSelection) SetItemState(GetFirstSelectedRow(), 0, kSelectedAndFocused);
  SetItemState(row, kSelectedAndFocused, kSelectedAndFocused);
}

int CReportListCtrl::GetFirstSelectedRow() const { return GetNextItem(kNoRow, LVNI_SELECTED); }

int CReportListCtrl::FindRowByData(uint32_t data) const {
  for (int row = 0, count = GetItemCount(); row < count; ++row) {
    const ReportRow* record = FindRow(row);
    if (record != nullptr && record->data == data) return row;
  }
  return kNoRow;
}

int CReportListCtrl::FindRowByText(const CString& text) const {
  if (text.IsEmpty()) return kNoRow;
  LVFINDINFOA search{};
  search.flags = LVFI_STRING;
  search.psz = text.GetString();
  const int row = Send(LVM_FINDITEMA, static_cast<WPARAM>(kNoRow), &search);
  // The search begins at the first row, since it is told to start after -1. A hit counts only if
  // its text is as long as the one sought.
  return row >= 0 && GetItemText(row, 0).GetLength() == text.GetLength() ? row : kNoRow;
}
