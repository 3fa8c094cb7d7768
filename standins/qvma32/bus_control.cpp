#include "standins/qvma32/bus_control.h"

#include <algorithm>
#include <utility>

#include "standins/qvma32/router.h"

namespace standin {

void BusControlRefuseRegistrations(QvmaStatus status, const char* oidPrefix) {
  const ScopedLock guard(router.lock);
  router.refusal = status;
  router.refusedPrefix = oidPrefix != nullptr ? oidPrefix : "";
}

void BusControlSetHook(BusHook hook, void* context) {
  auto other = hook != nullptr ? std::make_shared<const Hook>(Hook{hook, context}) : nullptr;
  {
    const ScopedLock guard(router.lock);
    router.hook.swap(other);
  }
  while (other.use_count() > 1) Sleep(1);
}

bool BusControlIsRegistered(const char* oid) {
  const ScopedLock guard(router.lock);
  return oid != nullptr && router.FindModule(oid) != nullptr;
}

BusCounts BusControlCounts() {
  const ScopedLock guard(router.lock);
  const auto outgoing = std::ranges::count_if(
      router.messages, [](const auto& message) { return !message.second->incoming; });
  return {router.initializations, router.modules.size(), router.pumps.size(),
          static_cast<uint32_t>(outgoing), router.registrationAttempts};
}

}  // namespace standin
