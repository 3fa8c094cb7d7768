// A dialog in the product's look, with a frame, a label and radio buttons, for the tests of the
// controls. It is shown at once, and belongs to the test's own thread.
#pragma once

#include <doctest/doctest.h>

#include "framework/dialog.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/printing.h"
#include "tests/support/screen.h"

namespace test {

class ThemedDialog : public CDialog {
 public:
  ThemedDialog() : CDialog(IDD_RESTART) {
    // A button under the pointer changes its look, some time after it is shown. Wine starts
    // out believing that the pointer is at (0, 0), and would not move it there.
    SetCursorPos(1, 1);
    REQUIRE(Create());
    BindThemedFrame(frame, IDC_RESTART_FRAME, *this);
    GetDlgItem(IDC_RESTART_PICTURE).Show(false);
    label = GetDlgItem(IDC_RESTART_TEXT);
    label.SetText("");
    Show();
  }

  [[nodiscard]] Picture Look() const { return PictureOf(GetSafeHwnd()); }

  // As it looks when all is painted anew.
  [[nodiscard]] Picture FreshLook() const {
    RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return Look();
  }

  GradientFillScope gradientFill;
  CThemedCaptionFrame frame;
  Window label;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override {
    static constexpr MessageEntry kEntries[] = {on::CtlColor<&ThemedDialog::OnCtlColor>()};
    static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
    return map;
  }

 private:
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request) {
    return ColourThemedDialog(dc, control, request, frame);
  }
};

}  // namespace test
