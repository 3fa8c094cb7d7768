// A modeless property sheet and its pages. They belong to the thread that creates the sheet's
// window; the sheet does not own its pages.
#pragma once

#include <vector>

#include "framework/dialog.h"

constexpr int ID_APPLY_NOW = 0x3021;

class CPropertyPage : public CDialog {
 public:
  // On the template `templateId` of `module`; of this module for null.
  CPropertyPage(HINSTANCE module, int templateId);

  // Before the sheet's window is made. The button and F1 go to the application's help command.
  void AddHelpButton() { hasHelp = true; }

  // Makes the sheet's Apply button available, or takes this page's reason for that away.
  void SetModified(bool modified) const;

  [[nodiscard]] HINSTANCE GetResourceModule() const { return resourceModule; }
  [[nodiscard]] PROPSHEETPAGEA Describe();

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

 private:
  static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  void OnHelpRequest();

  HINSTANCE resourceModule;
  bool hasHelp = false;
};

class CPropertySheet : public CWnd {
 public:
  CPropertySheet(CString caption, const Window& parent, UINT firstPage);

  // Before the window is made.
  void AddPage(CPropertyPage& page) { pages.push_back(&page); }
  void EnableStackedTabs(bool stacked) { stackedTabs = stacked; }

  // Makes the window, with OK, Cancel and Apply. Without WS_VISIBLE in `style` it stays hidden.
  bool Create(DWORD style);

  void SetActivePage(const CPropertyPage& page) const;
  [[nodiscard]] Window GetTabControl() const;

  bool PreTranslateMessage(MSG& message) override;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

  // Runs when the window and its first page exist.
  virtual bool OnInitDialog();

 private:
  void OnHelpRequest(WPARAM unused, LPARAM request);

  CString caption;
  Window parentWindow;
  UINT firstPage;
  std::vector<CPropertyPage*> pages;
  bool stackedTabs = true;
};
