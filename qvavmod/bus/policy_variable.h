// Owns one variable of the policy API and closes it. Used by one thread at a time.
#pragma once

#include "framework/handles.h"
#include "sdk/qvpmapi.h"

class PolicyVariable : public UniqueHandle<QvpVariable, QvpClose> {
 public:
  using UniqueHandle::UniqueHandle;

  // Makes a new variable with this OID. Returns the policy API's code, and is empty on failure.
  [[nodiscard]] int Create(const char* oid) {
    int result = QvpCreatePolicyVar(Receive());
    if (result == 0) result = QvpSetOID(Get(), oid);
    if (result != 0) Reset();
    return result;
  }
};
