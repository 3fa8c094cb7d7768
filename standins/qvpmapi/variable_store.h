// The variables and packages behind the policy API's handles. Any thread may call: one lock guards
// them all.
#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <vector>

#include "framework/sync.h"
#include "sdk/qvpmapi.h"
#include "standins/qvpmapi/policy_control.h"
#include "standins/qvpmapi/policy_format.h"

namespace standin {

struct Variable {
  PolicyEntry entry;
  std::vector<uint8_t> packedOid;  // What QchGetPackedOID last gave out.
};

struct VariableStore {
  Variable* Find(QvpVariable handle) {
    const auto found = variables.find(handle);
    return found != variables.end() ? &found->second : nullptr;
  }

  CCriticalSection lock;
  std::map<QvpVariable, Variable> variables;
  std::map<void*, std::vector<uint8_t>> packages;
  QvpVariable lastHandle = 0;  // Never used twice, so that a stale handle is noticed.
};

inline VariableStore store;

// The frame of an exported call: the failure plan, the lock, and no exception for the caller. Call
// it from the export itself, whose return address `caller` then is.
template <typename Work>
int WithStore(Work work, const void* caller = __builtin_return_address(0)) {
  if (ControlCallFails(caller)) return QVP_E_FAILED;
  try {
    const ScopedLock guard(store.lock);
    return work();
  } catch (const std::exception&) {
    return QVP_E_NO_MEMORY;
  }
}

template <typename Work>
int WithVariable(QvpVariable handle, Work work, const void* caller = __builtin_return_address(0)) {
  return WithStore(
      [&]() -> int {
        Variable* variable = store.Find(handle);
        return variable != nullptr ? work(variable->entry) : QVP_E_INVALID_PARAMETER;
      },
      caller);
}

// Copies a text with its NUL, or leaves the buffer alone.
template <typename Char>
int CopyText(const std::basic_string<Char>& text, Char* buffer, uint32_t size) {
  if (buffer == nullptr) return QVP_E_INVALID_PARAMETER;
  if (text.size() >= size) return QVP_E_BUFFER_TOO_SMALL;
  std::copy_n(text.c_str(), text.size() + 1, buffer);
  return 0;
}

}  // namespace standin
