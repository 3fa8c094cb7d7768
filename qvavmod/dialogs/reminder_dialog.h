// Asks whether to update the databases now. It belongs to the thread that runs it. `DoModal` gives
// IDOK for Yes, and IDCANCEL for No and for Escape.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/caption_frame.h"
#include "qvavmod/gui/gradient.h"

class CQAVUpdateReminderDialog : public CDialog {
 public:
  // `ageDays` may be `kUnknownAge`.
  CQAVUpdateReminderDialog(const Window& parent, int ageDays);

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void DoDataExchange() override;
  bool OnInitDialog() override;

  virtual void OnYes() { EndDialog(IDOK); }
  virtual void OnNo() { EndDialog(IDCANCEL); }
  virtual void OnHelpButton();

 private:
  void ShowTexts() const;
  bool OnHelpInfo();
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request);

  GradientFillScope gradientFill;
  CStatic ageLabel;
  CStatic remarkLabel;
  CThemedCaptionFrame headerFrame;
  CBitmapStatic headerPicture;
  int ageDays;
};
