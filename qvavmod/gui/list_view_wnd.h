// A plain report list, made straight from the system's class. It belongs to the thread that creates
// it. The window is not destroyed with this object: its owner calls `Destroy`.
#pragma once

#include "framework/list_ctrl.h"

class CListViewWnd {
 public:
  // The edges are in the parent's client coordinates. An earlier window is destroyed.
  bool Create(HWND parent, HINSTANCE instance, int left, int top, int right, int bottom);
  void Destroy();
  [[nodiscard]] Window GetWindow() const { return list; }

  bool DeleteAllItems();
  bool InsertColumn(int column, const CString& text, int width);
  bool InsertItem(int row, const CString& text);
  // Always true.
  bool SetItemText(int row, int column, const CString& text);

 private:
  CListCtrl list;
};
