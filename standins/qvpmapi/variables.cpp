// The exports that make and close variables and handle their OIDs.
#include <optional>
#include <string>

#include "framework/library.h"
#include "standins/qvpmapi/variable_store.h"

using namespace standin;

namespace {

// An OID is kept in one spelling, since the bus compares the texts.
std::optional<std::string> NormalizeOid(const char* oid) {
  // This check has to come first: PackOid turns a text that is no OID into the empty OID, which
  // would then pass as valid.
  if (oid == nullptr || !ParseOid(oid)) return std::nullopt;
  // Packing to numbers and back drops differences in spelling: "1.03" becomes "1.3".
  return UnpackOid(PackOid(oid));
}

// The high and low word of the terminal-session id; empty on a system that has no sessions.
std::string SessionSuffix() {
  auto* const getSessionId = FindFunction<decltype(ProcessIdToSessionId)>(
      GetModuleHandleA("kernel32.dll"), "ProcessIdToSessionId");
  DWORD id = 0;
  if (getSessionId == nullptr || !getSessionId(GetCurrentProcessId(), &id)) return {};
  // Session 1 gives ".0.1", and session 65537, which is 0x10001, gives ".1.1".
  return "." + std::to_string(HIWORD(id)) + "." + std::to_string(LOWORD(id));
}

// Both arguments are checked before the insert, so a failed call leaves no variable behind. The
// handle is counted up before use, so the first one is 1 and 0 is not given out.
int AddVariable(const std::optional<std::string>& oid, QvpVariable* variable) {
  if (!oid || variable == nullptr) return QVP_E_INVALID_PARAMETER;
  store.variables.emplace(++store.lastHandle, Variable{{*oid, {}, std::nullopt}, {}});
  *variable = store.lastHandle;
  return 0;
}

}  // namespace

int QvpCreatePolicyVar(QvpVariable* variable) {
  return WithStore([&] { return AddVariable("", variable); });
}

int QvpCreatePolicyOID(const char* oid, QvpVariable* variable) {
  // Null is taken as the empty OID here, which makes a variable without one, as QvpCreatePolicyVar
  // does.
  return WithStore([&] { return AddVariable(NormalizeOid(oid != nullptr ? oid : ""), variable); });
}

int QvpCreateUserSessionPolicyOID(const char* oid, QvpVariable* variable) {
  return WithStore([&] {
    const std::optional<std::string> module = NormalizeOid(oid);
    // An empty OID is refused because the suffix starts with a dot and would not form an OID
    // alone.
    if (!module || module->empty()) return QVP_E_INVALID_PARAMETER;
    return AddVariable(*module + SessionSuffix(), variable);
  });
}

int QvpClose(QvpVariable variable) {
  const ScopedLock guard(store.lock);
  // The packed OID lives in the variable, so a pointer from QchGetPackedOID ends with it too.
  return store.variables.erase(variable) != 0 ? 0 : QVP_E_INVALID_PARAMETER;
}

int QvpSetOID(QvpVariable variable, const char* oid) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    const std::optional<std::string> normalized = NormalizeOid(oid);
    // Unlike at creation, an empty OID is an error, so this call cannot take an OID away.
    if (!normalized || normalized->empty()) return QVP_E_INVALID_PARAMETER;
    entry.oid = *normalized;
    return 0;
  });
}

int QvpCopyOID(QvpVariable variable, QvpVariable source) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    // WithVariable already holds the lock, so the source can be looked up directly and cannot be
    // closed during the copy.
    const Variable* from = store.Find(source);
    if (from == nullptr) return QVP_E_INVALID_PARAMETER;
    entry.oid = from->entry.oid;
    return 0;
  });
}

int QvpGetOID(QvpVariable variable, char* buffer, uint32_t size) {
  return WithVariable(variable, [&](const PolicyEntry& entry) {
    if (entry.oid.empty()) return QVP_E_NO_OID;
    // A null buffer asks for the length, which leaves out the NUL: for "1.3.6" the answer is 5 and
    // the buffer needs 6.
    if (buffer == nullptr) return static_cast<int>(entry.oid.size());
    return CopyText(entry.oid, buffer, size);
  });
}

int QvpCopy(QvpVariable variable, QvpVariable source) {
  return WithVariable(variable, [&](PolicyEntry& entry) {
    const Variable* from = store.Find(source);
    if (from == nullptr) return QVP_E_INVALID_PARAMETER;
    // Takes OID, value and restriction, but not the packed OID, which QchGetPackedOID renews when
    // it next finds it out of date.
    entry = from->entry;
    return 0;
  });
}
