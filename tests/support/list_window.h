// A visible window around a report list of three columns with the module's row images. For the
// thread that makes it.
#pragma once

#include "framework/gdi.h"
#include "qvavmod/gui/report_list_ctrl.h"

namespace test {

class ListWindow : public CWnd {
 public:
  static constexpr int kColumnWidth = 130;

  // Makes the window of `list`, which may be a bare one.
  explicit ListWindow(CListCtrl& list, DWORD listStyle = 0);
  ~ListWindow() override { DestroyWindow(); }

  // The clicks that the list has passed on.
  int clicks = 0;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

 private:
  void OnListClick() { ++clicks; }

  CImageList images;
};

}  // namespace test
