// Jobs that run one at a time, in the order they were queued, on a thread of their own. Any thread
// may queue. The queue's lock guards its jobs and the state of its thread; it is held over no job,
// and the jobs that are dropped are let go of once it has been released.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "framework/sync.h"
#include "framework/worker_thread.h"

class SerialJobQueue {
 public:
  using Job = std::function<void()>;

  enum class Mode {
    // `Start` makes the thread, which waits for jobs until `Stop`. Jobs are refused before the
    // start and from the stop on; those queued before it still run.
    kLasting,
    // A job starts the thread when it is idle, and the thread ends when none is left. When no
    // thread can be had, the jobs that wait are dropped; so they are when `mayGoOn` says no.
    kOnDemand,
  };

  // With a lock and a thread of the queue's own. `mayGoOn` is asked under the lock before each job
  // of an on-demand queue.
  explicit SerialJobQueue(Mode mode, std::function<bool()> mayGoOn = {});
  // Over a lock and a thread that the owner holds, and that outlive the queue. The thread serves
  // this queue alone; the owner may take the lock, but holds it over nothing that waits.
  SerialJobQueue(Mode mode, CCriticalSection& lock, WorkerThread& thread,
                 std::function<bool()> mayGoOn = {});
  SerialJobQueue(const SerialJobQueue&) = delete;
  SerialJobQueue& operator=(const SerialJobQueue&) = delete;

  // Stops the thread and waits without limit. An owner that must not hang calls `Stop` first.
  ~SerialJobQueue();

  // Lasting. The thread runs `body`, which calls `RunUntilStopped`; without one it runs that alone.
  [[nodiscard]] bool Start(std::function<void()> body = {});
  // Lasting, on the queue's thread: runs the jobs as they come, until the thread is asked to stop.
  // The wait prefers a queued job to the stop.
  void RunUntilStopped();
  // Lasting. Refuses further jobs, asks the thread to stop and waits for it. False when the time
  // ran out.
  [[nodiscard]] bool Stop(DWORD timeoutMs);

  // False when the job was refused or dropped.
  bool Queue(Job job);
  // The same for all, in one step, so that no other job comes between them.
  bool QueueAll(std::vector<Job> jobs);

  // For an owner that stops it among other threads.
  [[nodiscard]] WorkerThread& GetThread() { return thread; }

 private:
  struct OwnParts {
    CCriticalSection lock;
    WorkerThread thread;
  };

  SerialJobQueue(Mode mode, std::unique_ptr<OwnParts> parts, std::function<bool()> mayGoOn);

  // Under the lock, with the jobs queued. The jobs that it drops go to `dropped`, which the caller
  // lets go of once the lock is released.
  bool Wake(std::deque<Job>& dropped);
  [[nodiscard]] Job Take();
  void RunWhileQueued();

  const Mode mode;
  const std::function<bool()> mayGoOn;
  std::unique_ptr<OwnParts> own;  // Null when the owner lends the lock and the thread.
  CCriticalSection& lock;         // Guards the next three.
  std::deque<Job> jobs;
  bool takesJobs = false;  // Lasting: between the start and the stop.
  bool running = false;    // On demand: while the thread runs.
  const Event queuedEvent;
  WorkerThread& thread;
};
