// QVMPropertiesDialog: the updates page's settings, read from policy and saved there. The policy
// worker does the reading and the writing; only plain values pass between it and the page.

#include <algorithm>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/library.h"
#include "framework/multibyte.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/policy_values.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/resources/resource_ids.h"

namespace {

constexpr int kMaxSites = 16;
constexpr int kUpdatesAreAllowed = 1;

constexpr std::pair<int, std::vector<CString> EngineTable::*> kEngineColumns[] = {
    {1, &EngineTable::engineNames},
    {3, &EngineTable::engineColumn3Texts},
    {4, &EngineTable::engineColumn4Texts},
};

using SiteBuffer = std::array<char, Policy::kMaxTextLength + 1>;

CString ReadSite(QvpVariable variable) {
  SiteBuffer site{};
  return QvpGetStringA(variable, site.data(), site.size()) == 0 ? site.data() : "";
}

CString ReadSiteChoice(QvpRestriction restriction, int index) {
  uint32_t size = 0;
  if (QvpGetChoiceSize(restriction, index, &size) != 0) return {};
  std::vector<uint8_t> value(size);
  if (QvpGetChoice(restriction, index, value.data(), size) != 0) return {};
  SiteBuffer site{};
  CopyText(site.data(), site.size(), TextOfValue(value));
  return site.data();
}

std::optional<std::vector<CString>> ReadSiteChoices(QvpVariable variable) {
  uint32_t word = 0;
  QvpRestriction restriction = 0;
  if (QvpGetRestriction(variable, &word, &restriction) != 0) return std::nullopt;
  const int count = std::min(QvpGetNumChoices(restriction), kMaxSites);
  if (count < 0) return std::nullopt;
  std::vector<CString> sites(static_cast<size_t>(count));
  for (int index = 0; CString & site : sites) site = ReadSiteChoice(restriction, index++);
  return sites;
}

}  // namespace

// The page arms the reminder itself, when it gets its window.
void QVMPropertiesDialog::CreateUpdatesPage() {
  updatesPage = std::make_unique<CQAVUpdatesPage>(GetOwnModule());
  updatesPage->AddHelpButton();
  AddPage(*updatesPage);
  hasUpdatesPage = true;
  if (IsConnected()) ApplyPolicyChange(OID_QV_ROOT);
}

void QVMPropertiesDialog::TellUpdatesPage(std::function<void(CQAVUpdatesPage&)> news) {
  if (!hasUpdatesPage) return;
  if (uiMailbox.IsOwnerThread()) {
    news(*updatesPage);
  } else {
    uiMailbox.Post([this, news = std::move(news)] { news(*updatesPage); });
  }
}

void QVMPropertiesDialog::OnUpdateResult(const UpdateResult& result) {
  if (!hasUpdatesPage) return;
  uiMailbox.PostWhenRoom([this, result] { updatesPage->ShowUpdateResult(result); });
}

bool QVMPropertiesDialog::LoadEngineTable() {
  const PolicyVariable table = OpenPolicy(Policy::kEngineTable);
  const std::optional<int> rows = CountRows(table.Get());
  if (!rows) return true;
  EngineTable engines;
  for (int row = 0; row < *rows; ++row) {
    for (const auto& [column, texts] : kEngineColumns) {
      const auto text = ReadCellText(table.Get(), row, column, Policy::kMaxTextLength);
      (engines.*texts).push_back(text.value_or(""));
    }
  }
  TellUpdatesPage([engines = std::move(engines)](CQAVUpdatesPage& page) {
    page.engines = engines;
    page.FillEngineList();
  });
  return true;
}

void QVMPropertiesDialog::LoadDatabaseDate() {
  time_t date = 0;
  if (!GetDatabaseDate(date)) return;
  TellUpdatesPage([date](CQAVUpdatesPage& page) {
    page.databaseDate = date;
    page.RefreshDatabaseDate();
  });
  LoadEngineTable();
}

void QVMPropertiesDialog::QueueDatabaseRefresh(Mailbox::Task followUp) {
  QueuePolicyJob([this, followUp = std::move(followUp)] {
    if (shuttingDown) return;
    RunGuarded([this] { LoadDatabaseDate(); });
    uiMailbox.Post(followUp);
  });
}

void QVMPropertiesDialog::LoadSites() {
  const PolicyVariable variable = OpenPolicy(Policy::kInfoSite);
  if (!variable) return;
  TellUpdatesPage([site = ReadSite(variable.Get()),
                   choices = ReadSiteChoices(variable.Get())](CQAVUpdatesPage& page) {
    page.site = site;
    page.siteDirty = false;
    if (choices) page.siteTable = *choices;
  });
}

void QVMPropertiesDialog::LoadPageText(CString CQAVUpdatesPage::*member,
                                       const std::optional<CString>& text) {
  if (text) TellUpdatesPage([member, text = *text](CQAVUpdatesPage& page) { page.*member = text; });
}

void QVMPropertiesDialog::LoadInfoDomain() {
  LoadPageText(&CQAVUpdatesPage::infoDomain, ReadPolicy(Policy::kInfoDomain).value_or(""));
}

void QVMPropertiesDialog::LoadInfoPath() {
  LoadPageText(&CQAVUpdatesPage::infoPath, ReadPolicy(Policy::kInfoPath).value_or(""));
}

void QVMPropertiesDialog::LoadInfoExtra() { static_cast<void>(ReadPolicy(Policy::kInfoExtra)); }

void QVMPropertiesDialog::LoadInfoUrl() {
  LoadPageText(&CQAVUpdatesPage::infoUrl, ReadPolicy(Policy::kInfoUrl));
}

void QVMPropertiesDialog::LoadUpdateServerUrl() {
  LoadPageText(&CQAVUpdatesPage::updateServerUrl, ReadPolicy(Policy::kUpdateServerUrl));
}

void QVMPropertiesDialog::LoadReminderSwitch() {
  TellUpdatesPage([value = ReadPolicy(Policy::kReminderEnabled)](CQAVUpdatesPage& page) {
    if (value) page.reminderEnabled = *value != 0;
    page.OnPolicyChanged(Policy::kReminderEnabled.oid);
  });
}

void QVMPropertiesDialog::LoadReminderInterval() {
  TellUpdatesPage([days = ReadPolicy(Policy::kReminderInterval)](CQAVUpdatesPage& page) {
    if (days) page.reminderInterval = IntervalOfDays(*days);
    page.OnPolicyChanged(Policy::kReminderInterval.oid);
  });
}

void QVMPropertiesDialog::LoadReminderTime() {
  TellUpdatesPage([seconds = ReadPolicy(Policy::kLastReminderTime)](CQAVUpdatesPage& page) {
    page.lastReminderTimeKnown = seconds.has_value();
    if (seconds) page.lastReminderTime = *seconds;
  });
}

void QVMPropertiesDialog::ReadUpdatesLockPolicy() {
  const std::optional<int> value = ReadPolicy(Policy::kUpdatesAllowed);
  if (!value) return;
  TellUpdatesPage([allowed = *value == kUpdatesAreAllowed](CQAVUpdatesPage& page) {
    page.updatesAllowed = allowed;
  });
}

void QVMPropertiesDialog::LoadUpdatesLock() {
  ReadUpdatesLockPolicy();
  TellUpdatesPage([restriction = GetPolicyRestriction(Policy::kUpdatesAllowed.oid),
                   mayChange = CanUserChangeSettings()](CQAVUpdatesPage& page) {
    page.updatesRestriction = restriction;
    page.userMayChangeSettings = mayChange;
    page.OnPolicyChanged(Policy::kUpdatesAllowed.oid);
  });
}

bool QVMPropertiesDialog::CanChangeUpdateSettings() {
  QVMPropertiesDialog* plugin = CQvavmodApp::GetInstance().GetPlugin();
  if (plugin == nullptr || !plugin->hasUpdatesPage) return false;
  plugin->ReadUpdatesLockPolicy();
  bool offered = false;
  plugin->uiMailbox.Call([&] {
    const Window button = plugin->updatesPage->GetDlgItem(IDC_UPDATES_UPDATE_NOW);
    offered = plugin->updatesPage->updatesAllowed && (!button.Exists() || button.IsEnabled());
  });
  return offered && plugin->CanUserChangeSettings();
}

bool QVMPropertiesDialog::StoreReminderTime() {
  uiMailbox.CheckOwnerThread();
  if (!hasUpdatesPage) return false;
  const time_t now = time(nullptr);
  updatesPage->lastReminderTime = now;
  // Known from now on, so that a check which starts before the write goes by the new time.
  const bool wasKnown = std::exchange(updatesPage->lastReminderTimeKnown, true);
  return QueuePolicyJob([this, now, wasKnown] {
    if (WritePolicy(Policy::kLastReminderTime, static_cast<int>(now))) return;
    TellUpdatesPage([wasKnown](CQAVUpdatesPage& page) { page.lastReminderTimeKnown = wasKnown; });
  });
}

bool QVMPropertiesDialog::SaveUpdatesPage() {
  uiMailbox.CheckOwnerThread();
  if (!IsConnected() || !hasUpdatesPage) return false;
  CQAVUpdatesPage& page = *updatesPage;
  UpdatesEdits edits;
  if (page.reminderFlagDirty) edits.reminderEnabled = page.reminderEnabled;
  if (page.intervalDirty) edits.reminderDays = DaysOfInterval(page.reminderInterval);
  if (page.siteDirty) edits.site = page.site;
  QueuePolicyJob([this, edits] {
    // The page must not go on showing what has not been saved.
    if (!WriteUpdatesEdits(edits)) ApplyPolicyChange(OID_QV_ROOT);
  });
  return page.ClearModified();
}

bool QVMPropertiesDialog::WriteUpdatesEdits(const UpdatesEdits& edits) {
  // The right may have been taken away since the sheet was shown.
  if (!CanUserChangeSettings()) return false;
  const auto& [enabled, days, site] = edits;
  bool written = true;
  if (enabled) written &= WritePolicy(Policy::kReminderEnabled, *enabled ? 1 : 0);
  if (days) written &= WritePolicy(Policy::kReminderInterval, *days);
  if (site) written &= WritePolicy(Policy::kInfoSite, *site);
  return written;
}
