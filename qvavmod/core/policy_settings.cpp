// QVMPropertiesDialog: the settings by name, the exclusion lists, and the rights of the user.

#include <initializer_list>
#include <utility>

#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/policy_values.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "qvavmod/system/platform.h"
#include "qvavmod/system/user_rights.h"

namespace {

constexpr int kEngineKindColumn = 2;
constexpr int kEngineKind2 = 2;

constexpr size_t kMaxExcludedObjectLength = MAX_PATH - 1;
constexpr size_t kMaxExcludedSpywareLength = 49;

constexpr std::pair<IntPolicy, uint32_t ScanCounters::*> kStatistics[] = {
    {Policy::kScannedCount, &ScanCounters::scannedCount},
    {Policy::kIncrementScanned, &ScanCounters::incrementScanned},
    {Policy::kVirusCount, &ScanCounters::virusCount},
    {Policy::kIncrementInfected, &ScanCounters::incrementInfected},
    {Policy::kHandled1, &ScanCounters::handled1},
    {Policy::kIncrementHandled1, &ScanCounters::incrementHandled1},
    {Policy::kHandled3, &ScanCounters::handled3},
    {Policy::kHandled2, &ScanCounters::handled2},
};

bool IsListed(QvpVariable table, int rows, const CString& key, size_t maxLength) {
  for (int row = 0; row < rows; ++row) {
    const std::optional<CString> cell = ReadCellText(table, row, 0, maxLength);
    if (cell && cell->EqualsNoCase(key)) return true;
  }
  return false;
}

bool AppendRow(QvmaModuleHandle module, QvpVariable table, int rows,
               std::initializer_list<CString> cells) {
  if (QvpInsertRow(table, rows) != 0) return false;
  int column = 0;
  for (const CString& cell : cells) {
    if (QvpSetCellStringA(table, rows, column++, cell.GetString()) != 0) return false;
  }
  return QvpmSetValue(module, table) == 0;
}

}  // namespace

int QVMPropertiesDialog::GetAlertSetting1() { return GetPolicy(Policy::kAlertSetting1); }
int QVMPropertiesDialog::GetAlertSetting2() { return GetPolicy(Policy::kAlertSetting2); }
int QVMPropertiesDialog::GetUpdateAgentStatus() { return GetPolicy(Policy::kUpdateAgentStatus); }
int QVMPropertiesDialog::GetReminderDays() { return GetPolicy(Policy::kReminderDays); }
int QVMPropertiesDialog::GetUpdateRoutingPolicy() { return GetPolicy(Policy::kUpdateRouting); }
int QVMPropertiesDialog::GetExtraActionRights() { return GetPolicy(Policy::kExtraActionRights); }
int QVMPropertiesDialog::GetSpywareActionPolicy() { return GetPolicy(Policy::kSpywareAction); }
int QVMPropertiesDialog::GetScanActionPolicy() { return GetPolicy(Policy::kScanAction); }
int QVMPropertiesDialog::GetScanLabelPolicy() { return GetPolicy(Policy::kScanLabel); }
int QVMPropertiesDialog::GetRootkitDisplayPolicy() { return GetPolicy(Policy::kRootkitDisplay); }
int QVMPropertiesDialog::GetRootkitScanPolicy() { return GetPolicy(Policy::kRootkitScan); }
int QVMPropertiesDialog::GetProductMode() { return GetPolicy(Policy::kProductMode); }

int QVMPropertiesDialog::GetProductVariant() {
  if (const std::optional<int> variant = ReadPolicy(Policy::kProductVariant)) {
    productVariant = *variant;
  }
  return productVariant;
}

bool QVMPropertiesDialog::IsProductVariant1() {
  if (productVariant == kVariantUnknown) GetProductVariant();
  return productVariant == 1;
}

bool QVMPropertiesDialog::GetDatabaseDate(time_t& date) {
  return ParsePolicyDate(ReadPolicy(Policy::kDatabaseDate).value_or(""), date);
}

bool QVMPropertiesDialog::HasEngineTableKind2() {
  const PolicyVariable table = OpenPolicy(Policy::kEngineTable);
  const int rows = CountRows(table.Get()).value_or(0);
  for (int row = 0; row < rows; ++row) {
    int kind = 0;
    if (QvpGetCellInt(table.Get(), row, kEngineKindColumn, &kind) != 0) return false;
    if (kind == kEngineKind2) return true;
  }
  return false;
}

bool QVMPropertiesDialog::AddToPolicyList(const CString& text) {
  if (!WritePolicy(Policy::kExclusionsInUse, 1)) return false;
  const PolicyVariable table = OpenPolicy(Policy::kExcludedObjects);
  const std::optional<int> rows = CountRows(table.Get());
  return rows && !text.IsEmpty() && !IsListed(table.Get(), *rows, text, kMaxExcludedObjectLength) &&
         AppendRow(busModuleHandle, table.Get(), *rows, {text});
}

bool QVMPropertiesDialog::AddPolicyTableRow(const CString& text1, const CString& text2,
                                            const CString& text3, const CString& text4) {
  const PolicyVariable table = OpenPolicy(Policy::kExcludedSpyware);
  const std::optional<int> rows = CountRows(table.Get());
  return rows && (IsListed(table.Get(), *rows, text1, kMaxExcludedSpywareLength) ||
                  AppendRow(busModuleHandle, table.Get(), *rows, {text1, text2, text3, text4}));
}

bool QVMPropertiesDialog::ExcludeSpyware(const RawBlock& item) {
  using enum RawBlock::Field;
  return AddPolicyTableRow(item.Get(ExclusionKey), item.Get(ExclusionText), item.Get(Category),
                           item.Get(Type));
}

void QVMPropertiesDialog::SaveStatisticsToPolicy(const CQAVStatisticsODSPage& page) {
  const auto write = [this, counters = page.GetCounters()] {
    for (const auto& [policy, counter] : kStatistics) {
      // A silent policy manager would keep the module running for one time-out after another.
      if (!WritePolicy(policy, static_cast<int>(counters.*counter)) && shuttingDown) return;
    }
  };
  if (!QueuePolicyJob(write)) write();
}

uint32_t QVMPropertiesDialog::GetPolicyRestriction(const char* oid) {
  const PolicyVariable variable = OpenPolicy({oid});
  uint32_t word = 0;
  QvpRestriction restriction = 0;
  if (!variable || QvpGetRestriction(variable.Get(), &word, &restriction) != 0) {
    word = PolicyRestriction::kUnknown;
  }
  return CanUserChangeSettings() ? word : word | PolicyRestriction::kLocked;
}

void QVMPropertiesDialog::ApplyRestrictionToControl(const Window& control, uint32_t restriction,
                                                    bool locked) {
  // Unlike a change of the style alone, this also repaints what a hidden control uncovers.
  control.ShowWindow((restriction & PolicyRestriction::kHidden) != 0 ? SW_HIDE : SW_SHOWNA);
  control.Invalidate();
  control.Enable((restriction & PolicyRestriction::kLocked) == 0 && !locked);
}

bool QVMPropertiesDialog::CanUserChangeSettings() {
  if (busModuleHandle == 0) return true;
  const std::optional<int> rights =
      ReadPolicy(IsRemoteSession() ? Policy::kRemoteRights : Policy::kConsoleRights);
  return !rights || RightsAllowChanges(*rights, CanManageServices());
}

bool QVMPropertiesDialog::CanCurrentUserChangeSettings() {
  QVMPropertiesDialog* plugin = CQvavmodApp::GetInstance().GetPlugin();
  return plugin == nullptr || plugin->CanUserChangeSettings();
}

bool QVMPropertiesDialog::MayUseExtraAction() {
  return RightsAllowExtraAction(GetExtraActionRights(), IsCurrentUserAdmin());
}

bool QVMPropertiesDialog::IsCurrentUserAdmin() { return IsAdministratorsGroupMember(); }
