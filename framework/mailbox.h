// The hand-over of work to the thread that owns the mailbox: one queue with one wake-up message.
// Work runs in the order of its arrival, in short slices between which input and painting get
// their turn, and also inside modal loops, a task's own included. Nothing is dropped while the
// mailbox is open. `Open`, `RunPending` and `Close` are the owner's; any thread may do the rest.
#pragma once

#include <deque>
#include <functional>

#include "framework/sync.h"
#include "framework/wnd.h"

class Mailbox : public CWnd {
 public:
  using Task = std::function<void()>;

  // `PostWhenRoom` waits while this many tasks are queued.
  static constexpr size_t kCapacity = 2048;

  Mailbox() = default;

  // Makes the calling thread the owner. What was posted before is kept.
  [[nodiscard]] bool Open();

  // Runs what is queued now, without a message loop.
  void RunPending();

  // For good: drops what is queued and releases all who wait. Any thread may close a mailbox that
  // was never opened.
  void Close();

  [[nodiscard]] bool IsOwnerThread() const { return owner.IsCurrent(); }
  void CheckOwnerThread() const { owner.Check(); }

  // Never waits. False only once closed.
  bool Post(Task task);

  // For a source that could flood the owner: waits while the queue is full.
  bool PostWhenRoom(Task task);

  // Runs the task on the owner and waits for it, serving sent messages meanwhile; on the owner
  // itself it runs at once. False when it was not run to its end, as when the mailbox is not open.
  bool Call(Task task) { return CallWithin(INFINITE, std::move(task)); }

  // After a time-out the task still runs later, so it must own all that it uses.
  bool CallWithin(DWORD timeoutMs, Task task);

 private:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;

  void Wake(HWND window) const;
  void RunSlice();
  bool RunNext();
  void MeasureLoad(size_t tasksRun);
  void StartPolling();
  void StopPollingIfEmpty();

  ThreadOwner owner;
  const Event roomFreed = Event::ManualReset();

  CCriticalSection lock;
  std::deque<Task> tasks;
  HWND wakeWindow = nullptr;
  bool willLook = false;  // A wake-up is on its way or the timer runs, so posting needs no message.
  bool roomAwaited = false;
  bool closed = false;

  // The owner's alone.
  bool polling = false;
  bool flooded = false;
  DWORD periodStart = 0;
  size_t tasksInPeriod = 0;
};
