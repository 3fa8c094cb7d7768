// QVMPropertiesDialog: the entries of the policy table, read, written and watched by their routes.

#include <string>

#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/plugin.h"

namespace {

// Direct entries use their OID as it stands in the policy client's calls; the others go through
// `oidMapper`, in reads and writes alike.
bool IsDirect(const PolicyEntry& policy) { return policy.route == PolicyRoute::Direct; }

}  // namespace

// `onFailure` stands in only for a failed read: a stored 0 comes back as 0.
int QVMPropertiesDialog::GetPolicy(const IntPolicyWithDefault& policy) {
  return ReadPolicy(policy).value_or(policy.onFailure);
}

std::optional<int> QVMPropertiesDialog::ReadPolicy(const IntPolicy& policy) {
  int value = 0;
  const int status = IsDirect(policy) ? QvpmGetInt(busModuleHandle, policy.oid, value, 0)
                                      : oidMapper.GetInt(busModuleHandle, policy.oid, value, 0);
  return status == 0 ? std::optional(value) : std::nullopt;
}

std::optional<CString> QVMPropertiesDialog::ReadPolicy(const TextPolicy& policy) {
  // One byte more than the longest text, for the closing null: a `maxLength` of 255 gives a buffer
  // of 256.
  std::string text(policy.maxLength + 1, '\0');
  const int status =
      IsDirect(policy)
          ? QvpmGetStringA(busModuleHandle, policy.oid, text.data(), text.size(), "")
          : oidMapper.GetString(busModuleHandle, policy.oid, text.data(), text.size(), "");
  if (status != 0) return std::nullopt;
  // Going through `c_str` ends the result at the first null, so the unused rest of the buffer is
  // left behind.
  return text.c_str();
}

PolicyVariable QVMPropertiesDialog::OpenPolicy(const PolicyEntry& policy) {
  PolicyVariable variable;
  const int status = IsDirect(policy) ? QvpmFetchVar(busModuleHandle, policy.oid, variable)
                                      : oidMapper.OpenVar(busModuleHandle, policy.oid, variable);
  // After a failure the caller gets a fresh, empty variable, whatever the call did to the local
  // one.
  if (status != 0) return {};
  return variable;
}

bool QVMPropertiesDialog::WritePolicy(const IntPolicy& policy, int value) {
  // Both routes report success as 0, which becomes true here.
  return (IsDirect(policy) ? QvpmSetInt(busModuleHandle, policy.oid, value)
                           : oidMapper.SetInt(busModuleHandle, policy.oid, value)) == 0;
}

bool QVMPropertiesDialog::WritePolicy(const TextPolicy& policy, const CString& text) {
  const char* value = text.GetString();
  return (IsDirect(policy) ? QvpmSetStringA(busModuleHandle, policy.oid, value)
                           : oidMapper.SetStringA(busModuleHandle, policy.oid, value)) == 0;
}

void QVMPropertiesDialog::SubscribePolicies(bool subscribe) {
  if (!subscribe) {
    QvpmUnsubscribeAll(busModuleHandle);
    return;
  }
  for (const PolicyEntry* policy : Policy::kWatched) {
    // Asked before each entry, so that a stop need not wait for the whole list. Subscriptions
    // already made stay until this is called with false.
    if (IsStopRequested()) return;
    oidMapper.Subscribe(busModuleHandle, policy->oid);
  }
}
