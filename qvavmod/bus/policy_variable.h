// Owns one variable of the policy API and closes it. Used by one thread at a time.
#pragma once

#include <utility>

#include "sdk/qvpmapi.h"

class PolicyVariable {
 public:
  PolicyVariable() = default;
  explicit PolicyVariable(QvpVariable variable) : variable(variable) {}
  PolicyVariable(PolicyVariable&& other) noexcept : variable(other.Release()) {}
  PolicyVariable& operator=(PolicyVariable&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~PolicyVariable() { Reset(); }

  // Makes a new variable with this OID. Returns the policy API's code, and is empty on failure.
  [[nodiscard]] int Create(const char* oid) {
    int result = QvpCreatePolicyVar(Put());
    if (result == 0) result = QvpSetOID(variable, oid);
    if (result != 0) Reset();
    return result;
  }

  explicit operator bool() const { return variable != 0; }
  QvpVariable Get() const { return variable; }

  // Closes the variable and gives the place for a call to store a new one.
  QvpVariable* Put() {
    Reset();
    return &variable;
  }

  [[nodiscard]] QvpVariable Release() { return std::exchange(variable, 0); }

  void Reset(QvpVariable replacement = 0) {
    const QvpVariable old = std::exchange(variable, replacement);
    if (old != 0) QvpClose(old);
  }

 private:
  QvpVariable variable = 0;
};
