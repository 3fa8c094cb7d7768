// A list view in report mode. It belongs to the thread of its window.
//
// Setting and reading texts and reading item data go to the list past the message map: no handler
// of a derived class sees LVM_SETITEMTEXTA, LVM_GETITEMTEXTA or LVM_GETITEMA from these methods.
#pragma once

#include <vector>

#include "framework/wnd.h"

struct ListCell {
  int row = 0;
  int column = 0;
};

class CListCtrl : public CWnd {
 public:
  static constexpr int kNoRow = -1;
  // For `SetItemState`.
  static constexpr int kAllRows = -1;
  static constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

  // Left-aligned. The column's index, or -1.
  int InsertColumn(int column, const CString& text, int width);
  bool DeleteColumn(int column);
  // Changes the header's text and nothing else.
  bool SetColumnText(int column, const CString& text);
  [[nodiscard]] Window GetHeaderCtrl() const;
  // The column's HDF_ flags.
  [[nodiscard]] int GetHeaderFormat(int column) const;
  void ModifyHeaderFormat(int column, int remove, int add);

  // The new row's index, or `kNoRow`. A list with a sorting style chooses the place itself.
  int InsertItem(const LVITEMA& item);
  int InsertItem(int row, const CString& text);
  bool SetItem(const LVITEMA& item);
  bool DeleteItem(int row);
  bool DeleteAllItems();
  [[nodiscard]] int GetItemCount() const;

  bool SetItemText(int row, int column, const CString& text);
  // The whole text, however long.
  [[nodiscard]] CString GetItemText(int row, int column) const;
  // The whole text of the row's first column, and its data word (0 for a row that is not there),
  // in one question to the list.
  [[nodiscard]] CString GetItemTextAndData(int row, LPARAM& data) const;
  // 0 for a row that is not there.
  [[nodiscard]] LPARAM GetItemData(int row) const;

  void SetItemState(int row, UINT state, UINT mask);
  [[nodiscard]] bool IsItemSelected(int row) const;
  // The first row behind `row` that has the LVNI_ flags; `kNoRow` starts at the top.
  [[nodiscard]] int GetNextItem(int row, UINT flags) const;
  [[nodiscard]] std::vector<int> GetSelectedRows() const;
  [[nodiscard]] int GetSelectedCount() const;
  void EnsureVisible(int row);
  [[nodiscard]] int GetTopIndex() const;

  // `kind` is an LVIR_ value.
  [[nodiscard]] std::optional<CRect> GetSubItemRect(int row, int column, int kind) const;
  // The cell under a point of the client area.
  [[nodiscard]] std::optional<ListCell> SubItemHitTest(POINT point) const;
  [[nodiscard]] int GetStringWidth(const CString& text) const;

  // The LVS_EX_ styles.
  [[nodiscard]] DWORD GetExtendedStyle() const;
  void AddExtendedStyle(DWORD style);
  // The images stay the caller's when the list has the style LVS_SHAREIMAGELISTS.
  void SetSmallImageList(HIMAGELIST images);
  [[nodiscard]] HIMAGELIST GetSmallImageList() const;

  // Switching it on again invalidates the list.
  void SetRedraw(bool redraw);
  [[nodiscard]] bool IsRedrawOn() const { return redrawOn; }

 protected:
  // Valid while `text` is.
  [[nodiscard]] static LVITEMA DescribeItem(int row, const CString& text);

 private:
  bool redrawOn = true;
};
