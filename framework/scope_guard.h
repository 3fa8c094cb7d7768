// Runs a clean-up when its scope is left, by whatever way.
#pragma once

#include <utility>

template <typename Cleanup>
class [[nodiscard]] ScopeGuard {
 public:
  explicit ScopeGuard(Cleanup cleanup) : cleanup(std::move(cleanup)) {}
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  ~ScopeGuard() {
    if (armed) cleanup();
  }

  void Dismiss() { armed = false; }

 private:
  Cleanup cleanup;
  bool armed = true;
};
