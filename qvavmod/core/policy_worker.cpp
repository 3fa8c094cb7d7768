// QVMPropertiesDialog: the policy worker. The pump queues the changed OIDs, and the worker reads
// their settings again, so that neither the pump nor the UI thread waits for the policy manager.

#include <algorithm>
#include <iterator>
#include <utility>

#include "framework/diagnostics.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/policy_values.h"

namespace {

constexpr size_t kMaxChangedOidLength = 255;

// Runs when a change touches one of its settings.
struct PolicyStep {
  std::array<const PolicyEntry*, 3> settings;
  void (*apply)(QVMPropertiesDialog& plugin);

  [[nodiscard]] bool IsTouchedBy(const CString& oid) const {
    return std::ranges::any_of(settings, [&](const PolicyEntry* setting) {
      return setting != nullptr && ChangeTouches(oid, *setting);
    });
  }
};

template <auto Operation>
void Run(QVMPropertiesDialog& plugin) {
  (plugin.*Operation)();
}

std::vector<CString> ReadChangeNotice(QvmaMessage message) {
  std::vector<CString> oids;
  PolicyChangeIterator notice;
  PolicyVariable variable;
  if (QvpmBeginChangeNotice(message, notice) != 0 ||
      QvpCreatePolicyOID(nullptr, variable.Receive()) != 0) {
    return oids;
  }
  while (QvpmNextChangedOid(notice, variable.Get()) == 0) {
    char oid[kMaxChangedOidLength + 1] = "";
    if (QvpGetOID(variable.Get(), oid, sizeof oid) == 0 && oid[0] != '\0') oids.emplace_back(oid);
  }
  return oids;
}

}  // namespace

void QVMPropertiesDialog::ApplyPolicyChange(const CString& oid) {
  using Plugin = QVMPropertiesDialog;
  static constexpr PolicyStep kSteps[] = {
      {{&Policy::kProductVariant}, Run<&Plugin::GetProductVariant>},
      {{&Policy::kConsoleRights, &Policy::kRemoteRights}, Run<&Plugin::ApplyMenuRights>},
      {{&Policy::kRootkitScan}, Run<&Plugin::RebuildConsoleMenu>},
      {{&Policy::kEngineTable}, Run<&Plugin::LoadEngineTable>},
      {{&Policy::kDatabaseChanged}, Run<&Plugin::LoadDatabaseDate>},
      {{&Policy::kInfoSite}, Run<&Plugin::LoadSites>},
      {{&Policy::kInfoDomain}, Run<&Plugin::LoadInfoDomain>},
      {{&Policy::kInfoPath}, Run<&Plugin::LoadInfoPath>},
      {{&Policy::kInfoExtra}, Run<&Plugin::LoadInfoExtra>},
      {{&Policy::kInfoUrl}, Run<&Plugin::LoadInfoUrl>},
      {{&Policy::kReminderEnabled}, Run<&Plugin::LoadReminderSwitch>},
      {{&Policy::kReminderInterval}, Run<&Plugin::LoadReminderInterval>},
      {{&Policy::kLastReminderTime}, Run<&Plugin::LoadReminderTime>},
      {{&Policy::kUpdateServerUrl}, Run<&Plugin::LoadUpdateServerUrl>},
      {{&Policy::kUpdatesAllowed, &Policy::kProductMode, &Policy::kProductVariant},
       Run<&Plugin::LoadUpdatesLock>},
  };
  for (const PolicyStep& step : kSteps) {
    if (shuttingDown) return;
    if (step.IsTouchedBy(oid)) RunGuarded([&] { step.apply(*this); });
  }
}

void QVMPropertiesDialog::OnPolicyChanged(QvmaMessage message) {
  std::vector<SerialJobQueue::Job> jobs;
  for (const CString& oid : ReadChangeNotice(message)) {
    if (oid.Contains(Policy::kRealTimeStatistics.oid)) continue;
    // A variant keeps its own copy of a setting, which is watched too; its change is the setting's.
    jobs.emplace_back([this, oid] {
      if (ready) ApplyPolicyChange(oidMapper.UnmapOid(oid.GetString()).c_str());
    });
  }
  // In one step, so that the notice's OIDs stay together.
  changedOids.QueueAll(std::move(jobs));
}

void QVMPropertiesDialog::QueuePolicyChange(const CString& oid) {
  QueuePolicyJob([this, oid] {
    if (ready) ApplyPolicyChange(oid);
  });
}

void QVMPropertiesDialog::ReapplyAllPolicies() {
  if (IsConnected()) QueuePolicyChange(OID_QV_ROOT);
}

bool QVMPropertiesDialog::QueuePolicyJob(std::function<void()> job) {
  return changedOids.Queue(std::move(job));
}
