#include "framework/list_ctrl.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The list's records have no const, but it only reads a text that it is given.
char* Lend(const CString& text) { return const_cast<char*>(text.GetString()); }

WPARAM Index(int index) { return static_cast<WPARAM>(index); }

// Asks again with a larger buffer while the text may have been cut. `ask` fills the text of an item
// that points into the buffer.
template <typename Ask>
CString ReadWholeText(const Ask& ask) {
  // A text that was cut fills the buffer but for the NUL and, at most, half a character.
  constexpr size_t kSlack = 2;
  // The list writes at most `size - 1` bytes into a buffer of zeros, so its last byte stays a NUL.
  const auto askWith = [&](char* buffer, size_t size) -> std::optional<CString> {
    LVITEMA item{};
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(size - 1);
    ask(item);
    const std::string_view text = buffer;
    if (text.size() + kSlack < size - 1) return CString(text);
    return std::nullopt;
  };
  // Most texts fit on the stack.
  std::array<char, MAX_PATH> first{};
  if (auto text = askWith(first.data(), first.size())) return *std::move(text);
  for (size_t size = 2 * first.size();; size *= 2) {
    std::string buffer(size, '\0');
    if (auto text = askWith(buffer.data(), size)) return *std::move(text);
  }
}

}  // namespace

int CListCtrl::InsertColumn(int column, const CString& text, int width) {
  LVCOLUMNA description{};
  description.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
  description.fmt = LVCFMT_LEFT;
  description.cx = width;
  description.pszText = Lend(text);
  return Exists() ? Send(LVM_INSERTCOLUMNA, Index(column), &description) : -1;
}

bool CListCtrl::DeleteColumn(int column) { return Send(LVM_DELETECOLUMN, Index(column)) != FALSE; }

bool CListCtrl::SetColumnText(int column, const CString& text) {
  LVCOLUMNA description{};
  description.mask = LVCF_TEXT;
  description.pszText = Lend(text);
  return Send(LVM_SETCOLUMNA, Index(column), &description) != FALSE;
}

Window CListCtrl::GetHeaderCtrl() const {
  return Window(reinterpret_cast<HWND>(Send(LVM_GETHEADER)));
}

int CListCtrl::GetHeaderFormat(int column) const {
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  GetHeaderCtrl().Send(HDM_GETITEMA, Index(column), &item);
  return item.fmt;
}

void CListCtrl::ModifyHeaderFormat(int column, int remove, int add) {
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  item.fmt = (GetHeaderFormat(column) & ~remove) | add;
  GetHeaderCtrl().Send(HDM_SETITEMA, Index(column), &item);
}

int CListCtrl::InsertItem(const LVITEMA& item) {
  return Exists() && item.iItem >= 0 ? Send(LVM_INSERTITEMA, 0, &item) : kNoRow;
}

int CListCtrl::InsertItem(int row, const CString& text) {
  return InsertItem(DescribeItem(row, text));
}

LVITEMA CListCtrl::DescribeItem(int row, const CString& text) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = Lend(text);
  return item;
}

bool CListCtrl::SetItem(const LVITEMA& item) { return Send(LVM_SETITEMA, 0, &item) != FALSE; }

bool CListCtrl::DeleteItem(int row) { return Send(LVM_DELETEITEM, Index(row)) != FALSE; }

bool CListCtrl::DeleteAllItems() { return Send(LVM_DELETEALLITEMS) != FALSE; }

int CListCtrl::GetItemCount() const { return Send(LVM_GETITEMCOUNT); }

bool CListCtrl::SetItemText(int row, int column, const CString& text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = Lend(text);
  return SendPastMap(LVM_SETITEMTEXTA, Index(row), &item) != FALSE;
}

CString CListCtrl::GetItemText(int row, int column) const {
  return ReadWholeText([&](LVITEMA& item) {
    item.iSubItem = column;
    SendPastMap(LVM_GETITEMTEXTA, Index(row), &item);
  });
}

CString CListCtrl::GetItemTextAndData(int row, LPARAM& data) const {
  data = 0;
  return ReadWholeText([&](LVITEMA& item) {
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    if (SendPastMap(LVM_GETITEMA, 0, &item) != FALSE) data = item.lParam;
  });
}

LPARAM CListCtrl::GetItemData(int row) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  return SendPastMap(LVM_GETITEMA, 0, &item) != FALSE ? item.lParam : 0;
}

void CListCtrl::SetItemState(int row, UINT state, UINT mask) {
  LVITEMA item{};
  item.state = state;
  item.stateMask = mask;
  Send(LVM_SETITEMSTATE, Index(row), &item);
}

bool CListCtrl::IsItemSelected(int row) const {
  return Send(LVM_GETITEMSTATE, Index(row), LVIS_SELECTED) != 0;
}

int CListCtrl::GetNextItem(int row, UINT flags) const {
  return Exists() ? Send(LVM_GETNEXTITEM, Index(row), static_cast<LPARAM>(flags)) : kNoRow;
}

std::vector<int> CListCtrl::GetSelectedRows() const {
  std::vector<int> rows;
  for (int row = GetNextItem(kNoRow, LVNI_SELECTED); row != kNoRow;
       row = GetNextItem(row, LVNI_SELECTED)) {
    rows.push_back(row);
  }
  return rows;
}

int CListCtrl::GetSelectedCount() const { return Send(LVM_GETSELECTEDCOUNT); }

void CListCtrl::EnsureVisible(int row) { Send(LVM_ENSUREVISIBLE, Index(row), FALSE); }

int CListCtrl::GetTopIndex() const { return Send(LVM_GETTOPINDEX); }

std::optional<CRect> CListCtrl::GetSubItemRect(int row, int column, int kind) const {
  // The question goes in the rectangle that brings the answer.
  CRect rect(kind, column, 0, 0);
  if (Send(LVM_GETSUBITEMRECT, Index(row), &rect) == FALSE) return std::nullopt;
  return rect;
}

std::optional<ListCell> CListCtrl::SubItemHitTest(POINT point) const {
  LVHITTESTINFO hit{};
  hit.pt = point;
  Send(LVM_SUBITEMHITTEST, 0, &hit);
  const bool onCell = (hit.flags & LVHT_ONITEM) != 0 && hit.iSubItem >= 0;
  if (!onCell || hit.iItem < 0 || hit.iItem >= GetItemCount()) return std::nullopt;
  return ListCell{hit.iItem, hit.iSubItem};
}

int CListCtrl::GetStringWidth(const CString& text) const {
  return Send(LVM_GETSTRINGWIDTHA, 0, text.GetString());
}

DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

void CListCtrl::AddExtendedStyle(DWORD style) {
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, static_cast<LPARAM>(style));
}

void CListCtrl::SetSmallImageList(HIMAGELIST images) {
  Send(LVM_SETIMAGELIST, LVSIL_SMALL, images);
}

HIMAGELIST CListCtrl::GetSmallImageList() const {
  return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_SMALL));
}

void CListCtrl::SetRedraw(bool redraw) {
  redrawOn = redraw;
  Send(WM_SETREDRAW, redraw ? TRUE : FALSE);
  if (redraw) Invalidate();
}
