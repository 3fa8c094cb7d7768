#include "framework/mailbox.h"

#include <memory>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/worker_thread.h"

namespace {

constexpr UINT kWakeMessage = WM_APP;
constexpr UINT kStartPollingMessage = WM_APP + 1;

// A backlog is worked off by a timer, which Windows ranks below input and painting; posted messages
// would starve both. Under a flood the timer also saves the sender a message for each task.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollIntervalMs = 10;
constexpr DWORD kSliceMs = 15;
constexpr DWORD kLoadPeriodMs = 30;
constexpr size_t kFloodTasksPerMs = 2;

struct Completion {
  Event finished = Event::ManualReset();
  std::atomic<bool> ranToEnd = false;
};

}  // namespace

bool Mailbox::Open() {
  // Systems before Windows 2000 have no message-only windows.
  if (!CreateEx(0, WC_STATICA, "", 0, {}, Window(HWND_MESSAGE)) &&
      !CreateEx(0, WC_STATICA, "", WS_POPUP, {}, {})) {
    return false;
  }
  owner.Claim();
  {
    const ScopedLock guard(lock);
    wakeWindow = GetSafeHwnd();
    willLook = true;
  }
  Wake(GetSafeHwnd());
  return true;
}

void Mailbox::RunPending() {
  owner.Check();
  while (RunNext()) {
  }
}

void Mailbox::Close() {
  owner.Check();
  std::deque<Task> dropped;
  {
    const ScopedLock guard(lock);
    closed = true;
    wakeWindow = nullptr;
    dropped.swap(tasks);
    roomFreed.Set();
  }
  DestroyWindow();
  owner.Release();
}

bool Mailbox::Post(Task task) {
  HWND window = nullptr;
  {
    const ScopedLock guard(lock);
    if (closed) return false;
    tasks.push_back(std::move(task));
    if (!std::exchange(willLook, true)) window = wakeWindow;
  }
  if (window != nullptr) Wake(window);
  return true;
}

bool Mailbox::PostWhenRoom(Task task) {
  bool full = false;
  if (!IsOwnerThread()) {
    const ScopedLock guard(lock);
    full = !closed && tasks.size() >= kCapacity;
    if (full && !std::exchange(roomAwaited, true)) roomFreed.Reset();
  }
  if (full) roomFreed.Wait();
  return Post(std::move(task));
}

bool Mailbox::CallWithin(DWORD timeoutMs, Task task) {
  if (IsOwnerThread()) return RunGuarded(task);
  const auto completion = std::make_shared<Completion>();
  {
    const ScopedLock guard(lock);
    if (wakeWindow == nullptr || !completion->finished) return false;
  }
  // Signals when the queued task is destroyed, whether it ran or was dropped.
  std::shared_ptr<Completion> signal(completion.get(),
                                     [completion](Completion*) { completion->finished.Set(); });
  Post([task = std::move(task), signal = std::move(signal)] {
    task();
    signal->ranToEnd = true;
  });
  return WaitServingSentMessages(completion->finished.Get(), timeoutMs) && completion->ranToEnd;
}

const MessageMap& Mailbox::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Message<&Mailbox::RunSlice>(kWakeMessage),
      on::Message<&Mailbox::StartPolling>(kStartPollingMessage),
      on::Timer<&Mailbox::RunSlice>(),
  };
  static const MessageMap map{&CWnd::GetMessageMap(), kEntries};
  return map;
}

void Mailbox::Wake(HWND window) const {
  // A full message queue refuses posted messages, but not sent ones.
  if (!Window(window).Post(kWakeMessage)) SendNotifyMessageA(window, kStartPollingMessage, 0, 0);
}

void Mailbox::RunSlice() {
  const DWORD start = GetTickCount();
  size_t tasksRun = 0;
  bool timeLeft = true;
  while (timeLeft && RunNext()) {
    ++tasksRun;
    timeLeft = GetTickCount() - start < kSliceMs;
  }
  MeasureLoad(tasksRun);
  if (flooded) {
    StartPolling();
  } else {
    StopPollingIfEmpty();
  }
}

bool Mailbox::RunNext() {
  Task task;
  bool backlog = false;
  {
    const ScopedLock guard(lock);
    if (!tasks.empty()) {
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    backlog = !tasks.empty();
    if (!backlog && !polling) willLook = false;
    if (tasks.size() <= kCapacity / 2 && std::exchange(roomAwaited, false)) roomFreed.Set();
  }
  if (!task) return false;
  // Before the task runs, since it may enter a modal loop.
  if (backlog) StartPolling();
  RunGuarded(task);
  return true;
}

void Mailbox::MeasureLoad(size_t tasksRun) {
  tasksInPeriod += tasksRun;
  const DWORD elapsed = GetTickCount() - periodStart;
  if (elapsed < kLoadPeriodMs) return;
  flooded = tasksInPeriod / kFloodTasksPerMs >= elapsed;
  periodStart += elapsed;
  tasksInPeriod = 0;
}

void Mailbox::StartPolling() {
  if (polling || !Exists()) return;
  polling = SetTimer(GetSafeHwnd(), kPollTimer, kPollIntervalMs, nullptr) != 0;
  {
    const ScopedLock guard(lock);
    if (!polling && tasks.empty()) return;
    willLook = true;
  }
  if (!polling) Window::Post(kWakeMessage);
}

void Mailbox::StopPollingIfEmpty() {
  if (!polling) return;
  {
    const ScopedLock guard(lock);
    if (!tasks.empty()) return;
    willLook = false;
  }
  polling = false;
  KillTimer(GetSafeHwnd(), kPollTimer);
}
