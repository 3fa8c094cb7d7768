// The module's own message box, and the one with a progress bar. A box belongs to the thread that
// runs it; another thread ends it with `EndDialogWindow`.
#pragma once

#include <memory>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/caption_frame.h"
#include "qvavmod/gui/gradient.h"
#include "qvavmod/gui/link_list.h"

// The MB_ flags choose the icon, the default button and the buttons: OK and Cancel, Yes and No, or
// for any other type OK alone. Escape and the close box always give IDCANCEL. `kLinkMarker` in the
// text becomes a link to the sample-submission page. The box grows to show all of its text.
class CMessageBoxDialog : public CDialog {
 public:
  CMessageBoxDialog(CString text, CString caption, UINT flags, const Window& owner = {},
                    int showCommand = SW_SHOW, int reserved = 0);
  ~CMessageBoxDialog() override;

  // Also while the box is shown.
  void SetText(const CString& replacement);
  // Turns the box that is shown into another, with the icon and the buttons of `newFlags`.
  void SetMessage(const CString& replacement, UINT newFlags);

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void DoDataExchange() override;
  bool OnInitDialog() override;

  CButton secondButton;
  CButton firstButton;

 private:
  void SetIconBitmapFromFlags();
  void ShowText();
  void GrowToFitText();
  [[nodiscard]] int MeasureMessageHeight(int width) const;
  void GrowBy(int dx, int dy);
  void SetUpButtons();
  void ShowAsAsked();

  void OnFirstButton();
  void OnSecondButton();
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request);

  GradientFillScope gradientFill;
  std::unique_ptr<CResourceHandler> resourceHandler;
  CThemedCaptionFrame frame;
  CString caption;
  CString text;
  UINT flags;
  int showCommand;
  CBitmapStatic picture;
  CWrappingLinkList linkList;
  int bitmapId = 0;
};

// Its OK button is disabled: its owner steps it and ends it.
class CProgressMessageBox : public CMessageBoxDialog {
 public:
  // `barRect` is in the box's client coordinates, and grows with a larger dialog font.
  CProgressMessageBox(CString text, CString caption, UINT flags, const Window& owner,
                      const CRect& barRect, int showCommand = SW_SHOW, int reserved = 0);

  void StepIt() const { progressBar.StepIt(); }

 protected:
  bool OnInitDialog() override;

 private:
  CProgressCtrl progressBar;
  CRect barRect;
};
