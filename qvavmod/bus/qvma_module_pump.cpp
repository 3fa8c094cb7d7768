// QvmaModule: the pump threads.
#include <algorithm>
#include <iterator>

#include <process.h>

#include "framework/deadline.h"
#include "framework/diagnostics.h"
#include "framework/scope_guard.h"
#include "framework/sync.h"
#include "qvavmod/bus/qvma_module.h"

struct QvmaModule::PumpThread {
  bool WaitForEnd(DWORD timeoutMs) const {
    return WaitForSingleObject(handle.Get(), timeoutMs) != WAIT_TIMEOUT;
  }

  KernelHandle handle;
  unsigned id = 0;
};

// Lies on the starter's stack, and is gone once `ready` is set.
struct QvmaModule::PumpStart {
  QvmaModule& module;
  QvmaModuleHandle moduleHandle;
  bool isMain;
  Event ready = Event::AutoReset();
  QvmaPump pump = 0;
  QvmaStatus status = QVMA_E_NOT_READY;
};

QvmaStatus QvmaModule::StartMessagePump(MessageFilter messageFilter) {
  {
    const QvmaScopedLock guard(lock);
    if (state != State::Registered) return QVMA_E_NOT_REGISTERED;
    filter = messageFilter;
  }
  std::optional<QvmaPump> pump;
  return StartPumpThread(true, pump);
}

// `pump` is set when the thread started: to 0 when that thread could not make its pump.
QvmaStatus QvmaModule::StartPumpThread(bool isMain, std::optional<QvmaPump>& pump) {
  PumpStart start = {*this, GetBusHandle(), isMain};
  if (!start.ready) return QVMA_E_FAILED;

  const auto thread = std::make_shared<PumpThread>();
  {
    const QvmaScopedLock guard(lock);
    pumpThreads.reserve(pumpThreads.size() + 1);  // Nothing may throw once the thread runs.
    thread->handle.Reset(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, PumpThreadProc, &start, 0, &thread->id)));
    if (!thread->handle) return QVMA_E_FAILED;
    pumpThreads.push_back(thread);
  }

  const HANDLE outcomes[] = {start.ready.Get(), thread->handle.Get()};
  const bool ready =
      WaitForMultipleObjects(std::size(outcomes), outcomes, FALSE, INFINITE) == WAIT_OBJECT_0;
  pump = ready ? start.pump : 0;
  if (ready) return QVMA_OK;
  ReapPumpThreads();
  return start.status;
}

unsigned __stdcall QvmaModule::PumpThreadProc(void* context) {
  PumpStart& start = *static_cast<PumpStart*>(context);
  start.status = QVMAInitMessagePump(start.moduleHandle, &start.pump);
  if (QVMA_IS_ERROR(start.status)) return start.status;

  QvmaModule& module = start.module;
  const QvmaPump pump = start.pump;
  if (start.isMain) {
    // Here and not on the starter's thread: the very first message may be MSG_SHUTDOWN.
    const QvmaScopedLock guard(module.lock);
    module.mainPump = pump;
    module.state = State::Pumping;
  }
  start.ready.Set();
  return QVMARunMessagePump(pump, PumpCallback, &module);
}

QvmaStatus __cdecl QvmaModule::PumpCallback(uint32_t /*reserved*/, QvmaMessage message,
                                            void* context) {
  if (context == nullptr) return QVMA_E_NOT_READY;
  QvmaStatus status = QVMA_E_FAILED;
  RunGuarded([&] { status = static_cast<QvmaModule*>(context)->DispatchIncoming(message); });
  return status;
}

QvmaStatus QvmaModule::DispatchIncoming(QvmaMessage message) {
  ReapPumpThreads();
  std::optional<QvmaPump> extraPump;
  {
    const QvmaScopedLock guard(lock);
    if (state != State::Stopping && filter != nullptr && filter(QVMAGetMessageID(message))) {
      StartPumpThread(false, extraPump);
    }
  }
  const ScopeGuard stopExtraPump([&] {
    if (extraPump.value_or(0) != 0) QVMAStopMessagePump(*extraPump);
  });
  const QvmaStatus status = HandleMessage(message);
  return extraPump == 0u ? QVMA_E_NOT_READY : status;
}

void QvmaModule::ReapPumpThreads() {
  const QvmaScopedLock guard(lock);
  // Passing over the caller, which plainly runs, saves a system call for each message.
  std::erase_if(pumpThreads, [](const auto& thread) {
    return thread->id != GetCurrentThreadId() && thread->WaitForEnd(0);
  });
}

QvmaStatus QvmaModule::StopMessagePump() {
  QvmaPump pump = 0;
  {
    const QvmaScopedLock guard(lock);
    if (state != State::Pumping) return QVMA_OK;
    state = State::Stopping;
    pump = mainPump;
  }
  // The library may hold a lock of its own over the callback, which takes ours.
  return QVMAStopMessagePump(pump);
}

QvmaStatus QvmaModule::WaitForPumpThreads() { return WaitForPumpThreadsWithin(QVMA_INFINITE); }

QvmaStatus QvmaModule::WaitForPumpThreadsWithin(uint32_t timeoutMs) {
  const State before = GetState();
  if (before != State::Pumping && before != State::Stopping) return QVMA_E_NOT_REGISTERED;

  const Deadline deadline(timeoutMs);
  const auto isCaller = [](const auto& thread) { return thread->id == GetCurrentThreadId(); };
  for (;;) {
    std::shared_ptr<PumpThread> running;
    {
      const QvmaScopedLock guard(lock);
      ReapPumpThreads();
      if (std::ranges::any_of(pumpThreads, isCaller)) return QVMA_E_FAILED;
      if (pumpThreads.empty()) {
        // Another waiter may have been quicker, and its owner have unregistered since.
        if (state != State::None) state = State::Registered;
        return QVMA_OK;
      }
      running = pumpThreads.front();
    }
    if (!running->WaitForEnd(deadline.Remaining())) return QVMA_E_TIMEOUT;
  }
}
