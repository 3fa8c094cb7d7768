// QVMPropertiesDialog: the sheet, its window and hidden buttons, and the updates page it shows.
#include "qvavmod/core/plugin.h"

#include <utility>

#include "framework/library.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin_bus_module.h"
#include "qvavmod/core/property_dialog_thread.h"
#include "qvavmod/core/scan_command_table.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/platform.h"

namespace {

constexpr int kCommandButtonWidth = 80;
constexpr int kCommandButtonHeight = 24;

constexpr char kDialogClass[] = "#32770";
constexpr DWORD kNotifyForAllSessions = 1;
// Windows uses the low bits of a system command for itself.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

// How long the console waits to see the sheet. A UI thread that is busy shows it later.
constexpr DWORD kShowTimeoutMs = 2000;

template <size_t... Index>
constexpr std::array<MessageEntry, sizeof...(Index)> CommandButtonEntries(
    std::index_sequence<Index...> /*rows*/) {
  using Table = ScanCommandTable;
  return {
      on::Command<Table::kRows[Index].press>(static_cast<UINT>(Table::kRows[Index].buttonId))...};
}

BOOL CALLBACK CloseChildDialogsProc(HWND window, LPARAM owner) {
  HWND ownerWindow = reinterpret_cast<HWND>(owner);
  const bool owned = GetParent(window) == ownerWindow || GetWindow(window, GW_OWNER) == ownerWindow;
  if (owned && Window(window).GetClass() == kDialogClass) {
    EnumWindows(CloseChildDialogsProc, reinterpret_cast<LPARAM>(window));
    EndDialogWindow(window, IDCANCEL);
  }
  return TRUE;
}

}  // namespace

QVMPropertiesDialog::QVMPropertiesDialog(CString caption, const Window& parent, UINT firstPage)
    : CPropertySheet(std::move(caption), parent, firstPage),
      ownLibrary(ReferenceOwnModule()),
      busModule(std::make_unique<CPluginBusModule>(*this)) {
  InitMembers();
}

QVMPropertiesDialog::QVMPropertiesDialog(Text captionId, const Window& parent, UINT firstPage)
    : QVMPropertiesDialog(LoadText(captionId), parent, firstPage) {}

// Shut-down has ended every thread, and the UI thread has taken its windows with it.
QVMPropertiesDialog::~QVMPropertiesDialog() = default;

void QVMPropertiesDialog::InitMembers() { EnableStackedTabs(false); }

const CRuntimeClass& QVMPropertiesDialog::GetRuntimeClass() const {
  static constexpr CRuntimeClass kClass{"QVMPropertiesDialog"};
  return kClass;
}

const MessageMap& QVMPropertiesDialog::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&QVMPropertiesDialog::OnEndAllDialogs>(kEndAllDialogsMessage),
      on::Message<&QVMPropertiesDialog::OnCreateScanPage>(kCreateScanPageMessage),
      on::Message<&QVMPropertiesDialog::OnScanPathCommand>(kScanPathMessage),
      on::Command<&QVMPropertiesDialog::OnApply>(ID_APPLY_NOW),
      on::Message<&QVMPropertiesDialog::OnClose>(WM_CLOSE),
      on::Command<&QVMPropertiesDialog::OnOK>(IDOK),
      on::Command<&QVMPropertiesDialog::OnCancel>(IDCANCEL),
      on::Message<&QVMPropertiesDialog::OnSysCommand>(WM_SYSCOMMAND),
      on::Message<&QVMPropertiesDialog::OnSessionChange>(WM_WTSSESSION_CHANGE),
      on::Timer<&QVMPropertiesDialog::OnDoubtTimer>(),
  };
  // The hidden buttons' entries are searched after these.
  static constexpr auto kButtonEntries =
      CommandButtonEntries(std::make_index_sequence<std::size(ScanCommandTable::kRows)>());
  static const MessageMap buttons{&CPropertySheet::GetMessageMap(), kButtonEntries};
  static const MessageMap map{&buttons, kEntries};
  return map;
}

bool QVMPropertiesDialog::OnInitDialog() {
  const bool result = CPropertySheet::OnInitDialog();
  if (!IsConnected()) {
    GetDlgItem(IDOK).Enable(false);
    GetDlgItem(ID_APPLY_NOW).Enable(false);
  }
  const bool alternative = GetProductFlavour() == ProductFlavour::Alternative;
  SetText(LoadText(alternative ? Text::ProductNameAlternative : Text::ProductName));
  CreateCommandButtons();
  RegisterSessionNotification(GetSafeHwnd(), kNotifyForAllSessions);
  ready = true;
  return result;
}

void QVMPropertiesDialog::CreateCommandButtons() {
  static_assert(std::size(ScanCommandTable::kRows) == std::tuple_size_v<decltype(commandButtons)>);
  // Beyond the right edge of the client area.
  const int left = GetWindowRect().Width();
  for (size_t index = 0; index < commandButtons.size(); ++index) {
    const ScanCommandTable::Row& row = ScanCommandTable::kRows[index];
    const CRect rect(left, row.top, left + kCommandButtonWidth, row.top + kCommandButtonHeight);
    commandButtons[index].CreateEx(WS_EX_CLIENTEDGE, WC_BUTTONA, row.caption,
                                   WS_CHILD | WS_VISIBLE | WS_BORDER, rect, *this, row.buttonId);
    commandButtons[index].SetFont(GetFont());
  }
}

void QVMPropertiesDialog::PressCommandButton(int buttonId) {
  uiMailbox.Post([this, buttonId] {
    const Window button = GetDlgItem(buttonId);
    if (!button.Exists() || shuttingDown) return;
    Post(WM_COMMAND, static_cast<WPARAM>(buttonId), reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
  });
}

bool QVMPropertiesDialog::ShowPropertyDialog() {
  // The console expects success until start-up has ended, and for good when it has failed.
  if (!pluginInitialised) return true;
  if (!ready) return false;
  uiMailbox.CallWithin(kShowTimeoutMs, [this] {
    if (shuttingDown) return;
    ShowWindow(SW_SHOWNORMAL);
    ForceToForeground();
  });
  return true;
}

bool QVMPropertiesDialog::ShowUpdatesPage() {
  if (!ShowPropertyDialog()) return false;
  uiMailbox.Post([this] { ActivateUpdatesPage(); });
  return true;
}

void QVMPropertiesDialog::ShowWindow(int showCommand) {
  uiMailbox.CheckOwnerThread();
  if (showCommand == SW_SHOW || showCommand == SW_SHOWNORMAL) {
    QueuePolicyChange(Policy::kUpdatesAllowed.oid);
  }
  CPropertySheet::ShowWindow(showCommand);
}

void QVMPropertiesDialog::ActivateUpdatesPage() const {
  if (updatesPage) SetActivePage(*updatesPage);
}

void QVMPropertiesDialog::DeleteLater(std::shared_ptr<void> object) {
  uiMailbox.CheckOwnerThread();
  if (CPropertyDialogThread* thread = CQvavmodApp::GetInstance().GetUiThread()) {
    thread->DeleteLater(std::move(object));
  }
}

LRESULT QVMPropertiesDialog::OnEndAllDialogs() {
  EnumWindows(CloseChildDialogsProc, reinterpret_cast<LPARAM>(GetSafeHwnd()));
  Post(WM_COMMAND, IDCANCEL);
  return 1;
}

void QVMPropertiesDialog::OnOK() {
  OnApply();
  ShowWindow(SW_HIDE);
}

void QVMPropertiesDialog::OnApply() {
  if (IsConnected() && updatesPage->Exists() && updatesPage->ApplyReminderSettings()) {
    SaveUpdatesPage();
  } else {
    updatesPage->ClearModified();
  }
}

void QVMPropertiesDialog::OnCancel() {
  ShowWindow(SW_HIDE);
  // The edits go at once: the sheet may be shown again before policy has been read.
  updatesPage->ClearModified();
  updatesPage->UpdateControls();
  QueuePolicyChange(OID_QV_ROOT);
}

bool QVMPropertiesDialog::OnSysCommand(WPARAM command, LPARAM /*position*/) {
  if ((command & kSystemCommandMask) != SC_CLOSE) return false;
  OnCancel();
  return true;
}

void QVMPropertiesDialog::OnSessionChange() { QueuePolicyChange(OID_QV_ROOT); }

void QVMPropertiesDialog::OnClose() {
  DeleteScanPages();
  ready = false;
  if (!Exists()) return;
  UnregisterSessionNotification(GetSafeHwnd());
  DestroyWindow();
}
