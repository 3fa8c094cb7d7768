// Threads that their owner can stop and join, and the waits that notice a stop.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/sync.h"
#include "framework/win32.h"

// The thread that does one job. It may be started again while an earlier run is still ending, so
// that the starter never has to wait; stopping and joining cover every run. Any thread may use it.
class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Waits without limit. An owner that must not hang calls `Stop` first.
  ~WorkerThread();

  // False when the thread cannot be made, and for good once a stop was requested.
  [[nodiscard]] bool Start(std::function<void()> body);

  // Ends the thread's message loops and modal dialogs, and its waits below. Does not wait.
  void RequestStop();

  // Waits for the end, serving sent messages meanwhile. False when the time ran out.
  [[nodiscard]] bool Join(DWORD timeoutMs);

  // Requests a stop and joins. After false the caller must call `PinOwnModule`, and leak this
  // object and all else that the thread uses.
  [[nodiscard]] bool Stop(DWORD timeoutMs);

 private:
  struct Run;

  static unsigned __stdcall ThreadProc(void* run);
  [[nodiscard]] std::shared_ptr<Run> FindUnfinishedRun() const;

  mutable CCriticalSection lock;
  std::vector<std::shared_ptr<Run>> runs;
  bool stopRequested = false;
};

// These three are about the calling thread. One that is no `WorkerThread` is never asked to stop.
[[nodiscard]] bool IsStopRequested();
[[nodiscard]] bool SleepUnlessStopped(DWORD milliseconds);
[[nodiscard]] bool WaitUnlessStopped(HANDLE handle, DWORD timeoutMs = INFINITE);

// Waits until the calling thread has a message, or is asked to stop.
void WaitForMessageOrStop();

// True when the handle was signalled. Serves messages that other threads send, so that a thread
// which owns windows can wait for another without a deadlock; posted messages stay queued.
[[nodiscard]] bool WaitServingSentMessages(HANDLE handle, DWORD timeoutMs);
