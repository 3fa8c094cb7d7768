// The exports that register modules and run their pumps.
#include <algorithm>
#include <utility>

#include "framework/scope_guard.h"
#include "standins/qvma32/router.h"

using namespace standin;

namespace {

// Needs the lock.
void Stop(Pump& pump) {
  pump.stopped = true;
  if (std::exchange(pump.idle, false)) pump.wake.Set();
}

struct Incoming {
  QvmaMessage handle = 0;
  std::shared_ptr<Message> message;
};

// Waits for the next message; there is none once the pump is stopped.
Incoming TakeMessage(Pump& pump) {
  for (;; pump.wake.Wait()) {
    const ScopedLock guard(router.lock);
    if (pump.stopped) return {};
    auto& queue = pump.module->queue;
    pump.idle = queue.empty();
    if (pump.idle) continue;
    Incoming incoming = {router.Add(router.messages, queue.front()), queue.front()};
    queue.pop_front();
    return incoming;
  }
}

void Answer(const Incoming& incoming, QvmaStatus status) {
  std::shared_ptr<Event> sender;
  {
    const ScopedLock guard(router.lock);
    router.messages.erase(incoming.handle);
    incoming.message->answer = status;
    sender = std::exchange(incoming.message->waitingSender, nullptr);
  }
  if (sender) sender->Set();
}

void Retire(QvmaPump handle, Module& module) {
  const ScopedLock guard(router.lock);
  router.pumps.erase(handle);
  const auto servesModule = [&](const auto& pump) { return pump.second->module.get() == &module; };
  if (std::ranges::none_of(router.pumps, servesModule)) {
    Router::MakeDeaf(module);
  } else if (const auto other = router.ClaimIdlePump(module)) {
    // This pump may have been woken for a message that it now leaves in the queue.
    other->wake.Set();
  }
}

}  // namespace

QvmaStatus QVMAInitialize(uint32_t version, uint32_t /*flags*/) {
  return Exported([&] {
    if (version != QVMA_API_VERSION) return QVMA_E_INVALID_PARAMETER;
    const ScopedLock guard(router.lock);
    ++router.initializations;
    return QVMA_OK;
  });
}

QvmaStatus QVMAUninitialize() {
  const ScopedLock guard(router.lock);
  if (router.initializations == 0) return QVMA_E_NOT_READY;
  --router.initializations;
  return QVMA_OK;
}

QvmaStatus QVMARegisterModule(QvmaModuleHandle* module, QvpVariable oid) {
  return Exported([&] {
    const auto added = std::make_shared<Module>();
    added->oid = OidOf(oid);
    if (module == nullptr || added->oid.empty()) return QVMA_E_INVALID_PARAMETER;

    const ScopedLock guard(router.lock);
    ++router.registrationAttempts;
    if (router.initializations == 0) return QVMA_E_NOT_READY;
    if (router.refusal != QVMA_OK && added->oid.starts_with(router.refusedPrefix)) {
      return router.refusal;
    }
    if (router.FindModule(added->oid)) return QVMA_E_REJECTED;
    *module = router.Add(router.modules, added);
    return QVMA_OK;
  });
}

QvmaStatus QVMAUnregisterModule(QvmaModuleHandle module) {
  const ScopedLock guard(router.lock);
  const auto leaving = router.modules.Find(module);
  if (!leaving) return QVMA_E_NOT_REGISTERED;
  router.modules.erase(module);
  Router::MakeDeaf(*leaving);
  for (const auto& [handle, pump] : router.pumps) {
    if (pump->module == leaving) Stop(*pump);
  }
  std::erase_if(router.pumps, [&](const auto& pump) {
    return pump.second->module == leaving && !pump.second->running;
  });
  return QVMA_OK;
}

QvmaStatus QVMAInitMessagePump(QvmaModuleHandle module, QvmaPump* pump) {
  return Exported([&] {
    if (pump == nullptr) return QVMA_E_INVALID_PARAMETER;
    const auto added = std::make_shared<Pump>();
    if (!added->wake) return QVMA_E_FAILED;

    const ScopedLock guard(router.lock);
    added->module = router.modules.Find(module);
    if (!added->module) return QVMA_E_NOT_REGISTERED;
    *pump = router.Add(router.pumps, added);
    added->module->deaf = false;
    return QVMA_OK;
  });
}

QvmaStatus QVMARunMessagePump(QvmaPump pump, QvmaMessageCallback callback, void* context) {
  return Exported([&] {
    std::shared_ptr<Pump> run;
    {
      const ScopedLock guard(router.lock);
      run = router.pumps.Find(pump);
      if (!run || run->running || callback == nullptr) return QVMA_E_INVALID_PARAMETER;
      run->running = true;
    }
    const ScopeGuard retire([&] { Retire(pump, *run->module); });
    for (;;) {
      const Incoming incoming = TakeMessage(*run);
      if (!incoming.message) return QVMA_OK;
      Answer(incoming, callback(0, incoming.handle, context));
    }
  });
}

QvmaStatus QVMAStopMessagePump(QvmaPump pump) {
  const ScopedLock guard(router.lock);
  const auto found = router.pumps.Find(pump);
  if (!found) return QVMA_E_INVALID_PARAMETER;
  Stop(*found);
  return QVMA_OK;
}
