/*
 * Wraps one report list window and reduces the results of its calls to success or failure. Create
 * comes first, and it may be called again, as it destroys the earlier window before it makes the
 * next.
 */
#include "qvavmod/gui/list_view_wnd.h"

bool CListViewWnd::Create(HWND parent, HINSTANCE instance, int left, int top, int right,
                          int bottom) {
  constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_ALIGNLEFT;
  InitCommonControls();
  Destroy();
  // The edges become a size: 10 and 210 give a width of 200. A window that could not be created is
  // reported as failure by the subclassing.
  if (!list.SubclassWindow(CreateWindowExA(0, WC_LISTVIEWA, "", kStyle, left, top, right - left,
                                           bottom - top, parent, nullptr, instance, nullptr))) {
    return false;
  }
  list.ShowWindow(SW_SHOWNORMAL);
  return true;
}

void CListViewWnd::Destroy() { list.DestroyWindow(); }

bool CListViewWnd::DeleteAllItems() { return list.DeleteAllItems(); }

bool CListViewWnd::InsertColumn(int column, const CString& text, int width) {
  // The result is the new column's index, so 0 is a success and a negative value the failure.
  return list.InsertColumn(column, text, width) >= 0;
}

bool CListViewWnd::InsertItem(int row, const CString& text) {
  return list.InsertItem(row, text) != CListCtrl::kNoRow;
}

bool CListViewWnd::SetItemText(int row, int column, const CString& text) {
  list.SetItemText(row, column, text);
  return true;
}
