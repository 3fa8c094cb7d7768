#include "framework/property_sheet.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "framework/application.h"
#include "framework/library.h"

namespace {

// The sheet's callback has no argument of ours. Sheets are not made on two threads at once.
std::atomic<DWORD> styleOfNewSheet = 0;

void SetTemplateStyle(BYTE* dialogTemplate, DWORD style) {
  constexpr DWORD kExtendedTemplateMark = 0xFFFF0001;
  constexpr size_t kExtendedStyleOffset = 12;
  DWORD word = 0;
  std::memcpy(&word, dialogTemplate, sizeof word);
  BYTE* place = dialogTemplate + (word == kExtendedTemplateMark ? kExtendedStyleOffset : 0);
  std::memcpy(&word, place, sizeof word);
  // The font bits say how the rest of the template is laid out.
  word = style | (word & DS_SHELLFONT);
  std::memcpy(place, &word, sizeof word);
}

int CALLBACK SheetCallback(HWND /*sheet*/, UINT event, LPARAM data) {
  if (event == PSCB_PRECREATE) SetTemplateStyle(reinterpret_cast<BYTE*>(data), styleOfNewSheet);
  return 0;
}

}  // namespace

CPropertyPage::CPropertyPage(HINSTANCE module, int templateId)
    : resourceModule(module != nullptr ? module : GetOwnModule()) {
  dialogTemplate = LoadDialogTemplate(resourceModule, templateId);
}

void CPropertyPage::SetModified(bool modified) const {
  GetParent().Send(modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(GetSafeHwnd()));
}

PROPSHEETPAGEA CPropertyPage::Describe() {
  PROPSHEETPAGEA page{};
  page.dwSize = PROPSHEETPAGEA_V1_SIZE;
  page.dwFlags = PSP_DLGINDIRECT | (hasHelp ? PSP_HASHELP : 0);
  page.hInstance = resourceModule;
  page.pResource = dialogTemplate;
  page.pfnDlgProc = PageProc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

const MessageMap& CPropertyPage::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Notify<&CPropertyPage::OnHelpRequest>(static_cast<UINT>(PSN_HELP)),
      on::Message<&CPropertyPage::OnHelpRequest>(WM_HELP),
  };
  static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
  return map;
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND window, UINT message, WPARAM /*wParam*/,
                                         LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  const auto& page = *reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
  return reinterpret_cast<CPropertyPage*>(page.lParam)->StartDialog(window);
}

void CPropertyPage::OnHelpRequest() {
  if (hasHelp) CWinApp::SendCommand(ID_HELP);
}

CPropertySheet::CPropertySheet(CString caption, const Window& parent, UINT firstPage)
    : caption(std::move(caption)), parentWindow(parent), firstPage(firstPage) {}

bool CPropertySheet::Create(DWORD style) {
  if (Exists() || pages.empty()) return false;
  // An array of page records is walked in steps of their stated size, so handles are given instead.
  std::vector<HPROPSHEETPAGE> handles;
  PROPSHEETHEADERA header{};
  header.dwFlags = PSH_MODELESS | PSH_USECALLBACK;
  for (CPropertyPage* page : pages) {
    const PROPSHEETPAGEA description = page->Describe();
    if ((description.dwFlags & PSP_HASHELP) != 0) header.dwFlags |= PSH_HASHELP;
    if (description.pResource != nullptr) handles.push_back(CreatePropertySheetPageA(&description));
  }
  header.dwSize = PROPSHEETHEADERA_V1_SIZE;
  header.hwndParent = parentWindow.GetSafeHwnd();
  header.hInstance = GetOwnModule();
  header.pszCaption = caption.GetString();
  header.nPages = handles.size();
  header.nStartPage = firstPage;
  header.phpage = handles.data();
  header.pfnCallback = SheetCallback;

  InitCommonControls();
  styleOfNewSheet = style;
  const INT_PTR window = PropertySheetA(&header);
  if (window == 0 || window == -1) return false;
  Adopt(reinterpret_cast<HWND>(window));
  OnInitDialog();
  return true;
}

void CPropertySheet::SetActivePage(const CPropertyPage& page) const {
  const auto found = std::ranges::find(pages, &page);
  if (found != pages.end()) Send(PSM_SETCURSEL, static_cast<WPARAM>(found - pages.begin()));
}

Window CPropertySheet::GetTabControl() const {
  return Window(reinterpret_cast<HWND>(Send(PSM_GETTABCONTROL)));
}

bool CPropertySheet::PreTranslateMessage(MSG& message) {
  return Send(PSM_ISDIALOGMESSAGE, 0, &message) != FALSE;
}

const MessageMap& CPropertySheet::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {on::Message<&CPropertySheet::OnHelpRequest>(WM_HELP)};
  static const MessageMap map{&CWnd::GetMessageMap(), kEntries};
  return map;
}

// F1 on the tabs or the buttons is the page's. What comes up from an owned window is not.
void CPropertySheet::OnHelpRequest(WPARAM /*unused*/, LPARAM request) {
  const auto* info = reinterpret_cast<const HELPINFO*>(request);
  if (info == nullptr) return;
  const Window source(static_cast<HWND>(info->hItemHandle));
  if (source.GetTopLevel().GetSafeHwnd() != GetSafeHwnd()) return;
  Window(reinterpret_cast<HWND>(Send(PSM_GETCURRENTPAGEHWND))).Send(WM_HELP, 0, request);
}

bool CPropertySheet::OnInitDialog() {
  if (!stackedTabs) GetTabControl().ModifyStyle(TCS_MULTILINE, 0);
  CenterWindow();
  return true;
}
