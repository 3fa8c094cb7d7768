/*
 * Decides from one shared plan and two counters which library calls fail, and tells how many
 * variables and packages are still held. Each exported function takes the store's lock, so a new
 * plan and its zeroed counters take effect as one step.
 */
#include "standins/qvpmapi/policy_control.h"

#include "standins/qvpmapi/variable_store.h"

namespace standin {
namespace {

// Guarded by the store's lock.
FailurePlan currentPlan;
uint32_t countedCalls = 0;
uint32_t failedCalls = 0;

bool IsInModule(const void* address, HMODULE module) {
  MEMORY_BASIC_INFORMATION region{};
  // The allocation base of any address inside a loaded module is the module's handle, so comparing
  // the two tells whose code it is.
  return VirtualQuery(address, &region, sizeof region) != 0 && region.AllocationBase == module;
}

}  // namespace

void ControlSetFailurePlan(const FailurePlan& plan) {
  const ScopedLock guard(store.lock);
  currentPlan = plan;
  countedCalls = 0;
  failedCalls = 0;
}

uint32_t ControlFailedCalls() {
  const ScopedLock guard(store.lock);
  return failedCalls;
}

bool ControlCallFails(const void* returnAddress) {
  const ScopedLock guard(store.lock);
  const FailurePlan& plan = currentPlan;
  if (plan.nthCall == 0) return false;
  if (plan.thread != 0 && plan.thread != GetCurrentThreadId()) return false;
  if (plan.caller != nullptr && !IsInModule(returnAddress, plan.caller)) return false;
  // Only calls that passed the thread and module filters get here. With nthCall 3, the third
  // counted call fails; with forGood, so do the fourth and all later ones.
  ++countedCalls;
  const bool fails = plan.forGood ? countedCalls >= plan.nthCall : countedCalls == plan.nthCall;
  if (fails) ++failedCalls;
  return fails;
}

uint32_t PolicyControlLiveVariables() {
  const ScopedLock guard(store.lock);
  return store.variables.size();
}

uint32_t PolicyControlLivePackages() {
  const ScopedLock guard(store.lock);
  return store.packages.size();
}

}  // namespace standin
