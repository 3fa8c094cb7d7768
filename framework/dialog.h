// A dialog on a template, modal or modeless. It belongs to the thread that shows it.
#pragma once

#include "framework/wnd.h"

// The template `id` of `module`, valid while that is loaded; null when there is none.
[[nodiscard]] const DLGTEMPLATE* LoadDialogTemplate(HINSTANCE module, int id);

// Ends any dialog of this process, ours or the system's, from any thread.
void EndDialogWindow(HWND dialog, int result);

class CDialog : public CWnd {
 public:
  // What `DoModal` gives when the dialog could not be shown, lost its window, or its thread was
  // asked to stop. It is never an answer of the user's.
  static constexpr int kNoAnswer = -1;

  CDialog() = default;
  // On a template of this module's own resources.
  explicit CDialog(int templateId, const Window& owner = {});

  // Replaces the template. An owner that the dialog has already stays.
  void InitModalIndirect(const DLGTEMPLATE* replacement, const Window& newOwner);

  // Shows the dialog and returns when it has ended. May be called again afterwards.
  int DoModal();

  // Makes the window of a modeless dialog.
  bool Create();

  // Ends the modal loop as soon as control is back in it. The first result counts.
  void EndDialog(int result);

  // Moves the focus as the keyboard would.
  void GotoDlgCtrl(const Window& control) const;
  void SetDefaultButton(int id) const;

  bool PreTranslateMessage(MSG& message) override;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

  // Binds the controls (`DoDataExchange`). True leaves it to Windows to set the focus.
  virtual bool OnInitDialog();
  virtual void DoDataExchange() {}
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  // Binds the new window and initialises it; the answer to WM_INITDIALOG.
  INT_PTR StartDialog(HWND window);

  const DLGTEMPLATE* dialogTemplate = nullptr;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  void OnEndRequest(WPARAM result, LPARAM unused);

  Window ownerWindow;
  std::optional<int> modalResult;
};
