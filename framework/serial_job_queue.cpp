#include "framework/serial_job_queue.h"

#include <utility>

#include "framework/diagnostics.h"

SerialJobQueue::SerialJobQueue(Mode mode, std::function<bool()> mayGoOn)
    : SerialJobQueue(mode, std::make_unique<OwnParts>(), std::move(mayGoOn)) {}

SerialJobQueue::SerialJobQueue(Mode mode, std::unique_ptr<OwnParts> parts,
                               std::function<bool()> mayGoOn)
    : SerialJobQueue(mode, parts->lock, parts->thread, std::move(mayGoOn)) {
  own = std::move(parts);
}

SerialJobQueue::SerialJobQueue(Mode mode, CCriticalSection& lock, WorkerThread& thread,
                               std::function<bool()> mayGoOn)
    : mode(mode),
      mayGoOn(std::move(mayGoOn)),
      lock(lock),
      queuedEvent(mode == Mode::kLasting ? Event::AutoReset() : Event()),
      thread(thread) {}

// Before the jobs and the event go, whoever holds the thread.
SerialJobQueue::~SerialJobQueue() { static_cast<void>(thread.Stop(INFINITE)); }

bool SerialJobQueue::Start(std::function<void()> body) {
  if (!body) body = [this] { RunUntilStopped(); };
  const ScopedLock guard(lock);
  takesJobs = mode == Mode::kLasting && queuedEvent && thread.Start(std::move(body));
  return takesJobs;
}

void SerialJobQueue::RunUntilStopped() {
  while (WaitUnlessStopped(queuedEvent.Get())) {
    while (const Job job = Take()) RunGuarded(job);
  }
}

bool SerialJobQueue::Stop(DWORD timeoutMs) {
  {
    const ScopedLock guard(lock);
    takesJobs = false;
    thread.RequestStop();
  }
  return thread.Join(timeoutMs);
}

bool SerialJobQueue::Queue(Job job) {
  std::vector<Job> one;
  one.push_back(std::move(job));
  return QueueAll(std::move(one));
}

bool SerialJobQueue::QueueAll(std::vector<Job> newJobs) {
  std::deque<Job> dropped;  // Let go of once the lock is, as are jobs that are refused.
  const ScopedLock guard(lock);
  if (mode == Mode::kLasting && !takesJobs) return false;
  for (Job& job : newJobs) jobs.push_back(std::move(job));
  return Wake(dropped);
}

bool SerialJobQueue::Wake(std::deque<Job>& dropped) {
  if (mode == Mode::kLasting) {
    queuedEvent.Set();
    return true;
  }
  if (!running) running = thread.Start([this] { RunWhileQueued(); });
  if (!running) dropped.swap(jobs);
  return running;
}

SerialJobQueue::Job SerialJobQueue::Take() {
  const ScopedLock guard(lock);
  if (jobs.empty()) return {};
  Job job = std::move(jobs.front());
  jobs.pop_front();
  return job;
}

void SerialJobQueue::RunWhileQueued() {
  for (;;) {
    Job job;
    std::deque<Job> dropped;  // Let go of once the lock is.
    {
      const ScopedLock guard(lock);
      running = !jobs.empty() && (!mayGoOn || mayGoOn());
      if (!running) {
        dropped.swap(jobs);
        return;
      }
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    RunGuarded(job);
  }
}
