#include "framework/dialog.h"

#include "framework/diagnostics.h"
#include "framework/library.h"
#include "framework/message_loop.h"
#include "framework/worker_thread.h"

namespace {

constexpr UINT kEndRequestMessage = WM_APP + 0x3F00;

void MakePushButton(const Window& button, bool isDefault) {
  if ((button.Send(WM_GETDLGCODE) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) return;
  button.Send(BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace

const DLGTEMPLATE* LoadDialogTemplate(HINSTANCE module, int id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  return loaded != nullptr ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

void EndDialogWindow(HWND dialog, int result) {
  if (CWnd::FromHandlePermanent(dialog) != nullptr) {
    Window(dialog).Post(kEndRequestMessage, static_cast<WPARAM>(result));
  } else if (dialog != nullptr) {
    EndDialog(dialog, result);
  }
}

CDialog::CDialog(int templateId, const Window& owner)
    : dialogTemplate(LoadDialogTemplate(GetOwnModule(), templateId)), ownerWindow(owner) {}

void CDialog::InitModalIndirect(const DLGTEMPLATE* replacement, const Window& newOwner) {
  dialogTemplate = replacement;
  if (!ownerWindow.Exists()) ownerWindow = newOwner;
}

int CDialog::DoModal() {
  if (Exists() || dialogTemplate == nullptr || IsStopRequested()) return kNoAnswer;
  modalResult.reset();
  const Window owner = ownerWindow.GetTopLevel();
  const bool disabledOwner = owner.IsEnabled();
  if (disabledOwner) owner.Enable(false);

  if (Create()) {
    if (!modalResult && !IsShown()) ShowWindow(SW_SHOWNORMAL);
    PumpMessagesUntil([this] { return modalResult || !Exists(); });
  }

  // In this order, so that Windows hands the activation back to the owner.
  if (disabledOwner) owner.Enable();
  DestroyWindow();
  return modalResult.value_or(kNoAnswer);
}

bool CDialog::Create() {
  if (Exists() || dialogTemplate == nullptr) return false;
  InitCommonControls();
  HWND owner = ownerWindow.GetTopLevel().GetSafeHwnd();
  CreateDialogIndirectParamA(GetOwnModule(), dialogTemplate,
                             IsWindow(owner) != FALSE ? owner : nullptr, DialogProc,
                             reinterpret_cast<LPARAM>(this));
  return Exists();
}

void CDialog::EndDialog(int result) {
  if (!modalResult) modalResult = result;
}

void CDialog::GotoDlgCtrl(const Window& control) const {
  if (control.Exists()) Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.GetSafeHwnd()), TRUE);
}

void CDialog::SetDefaultButton(int id) const {
  // DM_SETDEFID alone can leave the old button its heavy frame.
  const LRESULT old = Send(DM_GETDEFID);
  if (HIWORD(old) == DC_HASDEFID && LOWORD(old) != id) {
    MakePushButton(GetDlgItem(LOWORD(old)), false);
  }
  Send(DM_SETDEFID, static_cast<WPARAM>(id));
  MakePushButton(GetDlgItem(id), true);
}

bool CDialog::PreTranslateMessage(MSG& message) {
  // The keys of a page are its sheet's.
  if ((GetStyle() & WS_CHILD) != 0) return false;
  return IsDialogMessageA(GetSafeHwnd(), &message) != FALSE;
}

const MessageMap& CDialog::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Command<&CDialog::OnOK>(IDOK),
      on::Command<&CDialog::OnCancel>(IDCANCEL),
      on::Message<&CDialog::OnEndRequest>(kEndRequestMessage),
  };
  static const MessageMap map{&CWnd::GetMessageMap(), kEntries};
  return map;
}

bool CDialog::OnInitDialog() {
  DoDataExchange();
  return true;
}

INT_PTR CDialog::StartDialog(HWND window) {
  bool setFocus = true;
  const bool initialised = RunGuarded([&] {
    Adopt(window);
    if ((GetStyle() & WS_CHILD) == 0) CenterWindow();
    setFocus = OnInitDialog();
  });
  // Nobody may answer a question that is half there.
  if (!initialised) EndDialog(kNoAnswer);
  return setFocus ? TRUE : FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  return reinterpret_cast<CDialog*>(lParam)->StartDialog(window);
}

void CDialog::OnEndRequest(WPARAM result, LPARAM /*unused*/) {
  EndDialog(static_cast<int>(result));
}
