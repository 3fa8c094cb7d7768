// Asks whether the computer is to be restarted now or later. It belongs to the question thread.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "qvavmod/gui/bitmap_static.h"
#include "qvavmod/gui/caption_frame.h"
#include "qvavmod/gui/gradient.h"

class QVMPropertiesDialog;

class CQAVRestartDialog : public CDialog {
 public:
  // `sheet` is the window of `plugin`, as the UI thread has seen it.
  CQAVRestartDialog(QVMPropertiesDialog& plugin, const Window& sheet);

  void CloseAlertWaitDialog() const;

  [[nodiscard]] static bool IsNTPlatform();
  // Makes the calling thread act as the user of `token`, a handle of that process.
  static bool ImpersonateProcessUser(DWORD processId, HANDLE token);
  static bool ReturnTrue() { return true; }

  // Only OK sets it.
  bool restartNow = false;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  // Escape is no answer.
  void OnCancel() override {}

 private:
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request);

  GradientFillScope gradientFill;
  CButton okButton;
  CButton restartNowRadio;
  CButton restartLaterRadio;
  QVMPropertiesDialog& owner;
  CThemedCaptionFrame headerFrame;
  CBitmapStatic headerPicture;
  CFont heavyFont;
  CFont boldFont;
};
