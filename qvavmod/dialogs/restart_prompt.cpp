#include "qvavmod/dialogs/restart_prompt.h"

#include "framework/handles.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/gui/dialog_look.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/platform.h"

CQAVRestartDialog::CQAVRestartDialog(QVMPropertiesDialog& plugin, const Window& sheet)
    : CDialog(IDD_RESTART, sheet), owner(plugin) {}

void CQAVRestartDialog::CloseAlertWaitDialog() const { owner.CloseAlertWaitBox(); }

bool CQAVRestartDialog::IsNTPlatform() { return !IsWindows9x(); }

bool CQAVRestartDialog::ImpersonateProcessUser(DWORD processId, HANDLE token) {
  if (!IsNTPlatform()) return true;
  const KernelHandle process(OpenProcess(PROCESS_ALL_ACCESS, TRUE, processId));
  HANDLE duplicate = nullptr;
  if (!process || DuplicateHandle(process.Get(), token, GetCurrentProcess(), &duplicate, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS) == FALSE) {
    return false;
  }
  const bool impersonated = ImpersonateLoggedOnUser(duplicate) != FALSE;
  return CloseHandle(duplicate) != FALSE && impersonated;
}

const MessageMap& CQAVRestartDialog::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {on::CtlColor<&CQAVRestartDialog::OnCtlColor>()};
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

void CQAVRestartDialog::DoDataExchange() {
  okButton.SubclassDlgItem(IDOK, *this);
  restartNowRadio.SubclassDlgItem(IDC_RESTART_NOW, *this);
  restartLaterRadio.SubclassDlgItem(IDC_RESTART_LATER, *this);
}

bool CQAVRestartDialog::OnInitDialog() {
  heavyFont = CopyFontWithWeight(GetFont(), FW_HEAVY);
  CDialog::OnInitDialog();
  BindThemedFrame(headerFrame, IDC_RESTART_FRAME, *this);
  SetText(LoadText(Text::ProtectionTitle));
  BindPicture(headerPicture, IDC_RESTART_PICTURE, *this, IDB_RESTART,
              kPictureLeft | kPictureCentreY);
  GetDlgItem(IDC_RESTART_TEXT).SetText(LoadText(Text::RestartMessage));

  boldFont = CopyFontWithWeight(restartNowRadio.GetFont(), FW_BOLD);
  restartNowRadio.SetFont(boldFont.Get());
  restartNowRadio.SetText(LoadText(Text::RestartNow));
  restartNowRadio.SetChecked(true);
  restartLaterRadio.SetText(LoadText(Text::RestartLater));
  okButton.SetText(LoadText(Text::ButtonOk));

  GotoDlgCtrl(okButton);
  ShowWindow(SW_SHOWNORMAL);
  Enable();
  ForceToForeground();
  CloseAlertWaitDialog();
  return true;
}

void CQAVRestartDialog::OnOK() {
  CloseAlertWaitDialog();
  restartNow = restartNowRadio.IsChecked();
  CDialog::OnOK();
}

HBRUSH CQAVRestartDialog::OnCtlColor(HDC dc, Window control, UINT request) {
  if (control.GetId() == IDOK) SelectObject(dc, heavyFont.Get());
  return ColourThemedDialog(dc, control, request, headerFrame);
}
