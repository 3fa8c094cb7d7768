// CQAVUpdatesPage: More Information, the product's web page and the site that it is taken from.

#include <algorithm>
#include <utility>

#include "framework/format.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/gui/window_placement.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/system/shell.h"

namespace {

class CSiteDialog : public CDialog {
 public:
  CSiteDialog(const CPropertyPage& page, const std::vector<CString>& sites) : sites(sites) {
    InitModalIndirect(LoadDialogTemplate(page.GetResourceModule(), IDD_SITE), page);
  }

  // The chosen site's index plus one; less than one for no choice.
  [[nodiscard]] int Ask() {
    const int result = DoModal();
    // Whoever ends a dialog from outside gives IDCANCEL, which would read as the second site.
    return answered ? result : kNoAnswer;
  }

 private:
  static constexpr int kCancelled = -2;

  [[nodiscard]] const MessageMap& GetMessageMap() const override {
    static constexpr MessageEntry kEntries[] = {
        on::Command<&CSiteDialog::SiteDlgProc>(IDC_SITE_OK),
        on::Command<&CSiteDialog::SiteDlgProc>(IDOK),
        on::Command<&CSiteDialog::SiteDlgProc>(IDCANCEL),
    };
    static const MessageMap map{&CDialog::GetMessageMap(), kEntries};
    return map;
  }

  bool OnInitDialog() override {
    const Window list = GetDlgItem(IDC_SITE_LIST);
    for (const CString& site : sites) list.Send(CB_ADDSTRING, 0, site.GetString());
    list.Send(CB_SETCURSEL, 0);
    CentreOnScreenTopmost(*this);
    return true;
  }

  void SiteDlgProc(WPARAM command, LPARAM /*button*/) {
    const int selected = std::max<int>(GetDlgItem(IDC_SITE_LIST).Send(CB_GETCURSEL), 0);
    answered = true;
    EndDialog(LOWORD(command) == IDCANCEL ? kCancelled : selected + 1);
  }

  const std::vector<CString>& sites;
  bool answered = false;
};

}  // namespace

void CQAVUpdatesPage::OnMoreInformation() {
  if (!infoUrl.IsEmpty()) {
    ShellOpen(CString(infoUrl));
  } else if (EnsureSite()) {
    ShellOpen(BuildProductInfoUrl());
  }
}

bool CQAVUpdatesPage::EnsureSite() { return !site.IsEmpty() || ChooseSite(); }

bool CQAVUpdatesPage::ChooseSite() {
  // Policy may change the table while the dialog is open.
  const std::vector<CString> offered = siteTable;
  if (offered.empty()) return false;
  const int choice = CSiteDialog(*this, offered).Ask();
  if (choice < 1 || std::cmp_greater(choice, offered.size())) return false;
  const CString& chosen = offered[static_cast<size_t>(choice) - 1];
  if (chosen.IsEmpty()) return false;
  site = chosen;
  siteDirty = true;
  return true;
}

CString CQAVUpdatesPage::BuildProductInfoUrl() const {
  return Format("http://www.%s.%s/%s", site, infoDomain, infoPath);
}

bool CQAVUpdatesPage::ShellOpen(const CString& target) {
  return OpenWithShell(target, {.showCommand = SW_SHOWMAXIMIZED});
}
