/*
 * Builds a popup window and creates the caller's list inside it, with images and columns. The list
 * tells its parent of clicks by notification, and the message map leads those to the counter.
 */
#include "tests/support/list_window.h"

#include "framework/library.h"
#include "qvavmod/resources/resource_ids.h"

namespace test {

ListWindow::ListWindow(CListCtrl& list, DWORD listStyle) {
  constexpr int kImageWidth = 11;
  constexpr COLORREF kKeyColour = RGB(255, 0, 255);
  InitCommonControls();
  CreateEx(0, WC_DIALOG, "Report list", WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 540, 340},
           {});
  // LVS_SHAREIMAGELISTS leaves the image list to `images`; without it the list control would
  // destroy it as well.
  list.CreateEx(0, WC_LISTVIEWA, "",
                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS | listStyle,
                GetClientRect(), *this, 1);
  list.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  images.Reset(ImageList_Create(kImageWidth, kImageWidth, ILC_COLOR32 | ILC_MASK, 0, 1));
  const CBitmap strip(LoadBitmapA(GetOwnModule(), MAKEINTRESOURCEA(IDB_ROW_IMAGES)));
  // Cuts the strip into images of 11 pixels' width, so 33 pixels would give three, and makes the
  // key colour transparent.
  ImageList_AddMasked(images.Get(), strip.Get(), kKeyColour);
  list.SetSmallImageList(images.Get());
  int column = 0;
  for (const char* title : {"Name", "Infection", "Action"}) {
    list.InsertColumn(column++, title, kColumnWidth);
  }
}

const MessageMap& ListWindow::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {on::Notify<&ListWindow::OnListClick>(NM_CLICK)};
  static const MessageMap map{&CWnd::GetMessageMap(), kEntries};
  return map;
}

}  // namespace test
