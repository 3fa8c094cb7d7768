#include "framework/worker_thread.h"

#include <process.h>

#include <algorithm>

#include "framework/deadline.h"
#include "framework/diagnostics.h"

namespace {

constexpr DWORD kInterruptIntervalMs = 50;

struct StopSignal {
  std::atomic<bool> requested = false;
  Event stopEvent = Event::ManualReset();
};

// The language's own thread storage would leave its index behind when the library is unloaded.
class CurrentStopSignal {
 public:
  CurrentStopSignal() = default;
  CurrentStopSignal(const CurrentStopSignal&) = delete;
  CurrentStopSignal& operator=(const CurrentStopSignal&) = delete;
  ~CurrentStopSignal() { TlsFree(index); }

  [[nodiscard]] StopSignal* Get() const { return static_cast<StopSignal*>(TlsGetValue(index)); }
  void Set(StopSignal* signal) const { TlsSetValue(index, signal); }

 private:
  DWORD index = TlsAlloc();
};

const CurrentStopSignal currentStopSignal;

BOOL CALLBACK CancelMode(HWND window, LPARAM /*unused*/) {
  PostMessageA(window, WM_CANCELMODE, 0, 0);
  return TRUE;
}

// Menus, drags and the system's dialogs run loops that know nothing of our stop signal.
void InterruptSystemLoops(DWORD threadId) {
  EnumThreadWindows(threadId, CancelMode, 0);
  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
}

}  // namespace

struct WorkerThread::Run {
  [[nodiscard]] bool HasEnded() const {
    return WaitForSingleObject(thread.Get(), 0) != WAIT_TIMEOUT;
  }

  std::function<void()> body;
  StopSignal signal;
  KernelHandle thread;
  unsigned threadId = 0;
};

WorkerThread::~WorkerThread() { static_cast<void>(Stop(INFINITE)); }

bool WorkerThread::Start(std::function<void()> body) {
  const auto run = std::make_shared<Run>();
  run->body = std::move(body);

  const ScopedLock guard(lock);
  if (stopRequested || !run->signal.stopEvent) return false;
  std::erase_if(runs, [](const auto& earlier) { return earlier->HasEnded(); });
  runs.reserve(runs.size() + 1);
  run->thread.Reset(reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, ThreadProc, run.get(), 0, &run->threadId)));
  if (!run->thread) return false;
  runs.push_back(run);
  return true;
}

unsigned __stdcall WorkerThread::ThreadProc(void* run) {
  Run& self = *static_cast<Run*>(run);
  currentStopSignal.Set(&self.signal);
  RunGuarded(self.body);
  self.body = nullptr;
  currentStopSignal.Set(nullptr);
  return 0;
}

void WorkerThread::RequestStop() {
  const ScopedLock guard(lock);
  stopRequested = true;
  for (const auto& run : runs) {
    run->signal.requested = true;
    run->signal.stopEvent.Set();
  }
}

bool WorkerThread::Join(DWORD timeoutMs) {
  const Deadline deadline(timeoutMs);
  while (const std::shared_ptr<Run> run = FindUnfinishedRun()) {
    const DWORD slice = std::min(deadline.Remaining(), kInterruptIntervalMs);
    if (WaitServingSentMessages(run->thread.Get(), slice)) continue;
    if (deadline.Remaining() == 0) return false;
    if (run->signal.requested) InterruptSystemLoops(run->threadId);
  }
  return true;
}

bool WorkerThread::Stop(DWORD timeoutMs) {
  RequestStop();
  return Join(timeoutMs);
}

std::shared_ptr<WorkerThread::Run> WorkerThread::FindUnfinishedRun() const {
  const ScopedLock guard(lock);
  const auto found = std::ranges::find_if(runs, [](const auto& run) { return !run->HasEnded(); });
  return found != runs.end() ? *found : nullptr;
}

bool IsStopRequested() {
  const StopSignal* signal = currentStopSignal.Get();
  return signal != nullptr && signal->requested;
}

bool SleepUnlessStopped(DWORD milliseconds) {
  if (const StopSignal* signal = currentStopSignal.Get()) {
    return !signal->stopEvent.Wait(milliseconds);
  }
  Sleep(milliseconds);
  return true;
}

bool WaitUnlessStopped(HANDLE handle, DWORD timeoutMs) {
  const StopSignal* signal = currentStopSignal.Get();
  const HANDLE handles[] = {handle, signal != nullptr ? signal->stopEvent.Get() : nullptr};
  const DWORD count = signal != nullptr ? 2 : 1;
  return WaitForMultipleObjects(count, handles, FALSE, timeoutMs) == WAIT_OBJECT_0;
}

void WaitForMessageOrStop() {
  const StopSignal* signal = currentStopSignal.Get();
  HANDLE event = signal != nullptr ? signal->stopEvent.Get() : nullptr;
  MsgWaitForMultipleObjects(signal != nullptr ? 1 : 0, &event, FALSE, INFINITE, QS_ALLINPUT);
}

bool WaitServingSentMessages(HANDLE handle, DWORD timeoutMs) {
  const Deadline deadline(timeoutMs);
  for (;;) {
    const DWORD result =
        MsgWaitForMultipleObjects(1, &handle, FALSE, deadline.Remaining(), QS_SENDMESSAGE);
    if (result != WAIT_OBJECT_0 + 1) return result == WAIT_OBJECT_0;
    MSG unused;
    PeekMessageA(&unused, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE);
    if (deadline.Remaining() == 0) return false;
  }
}
