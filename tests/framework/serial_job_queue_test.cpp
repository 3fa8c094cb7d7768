#include <doctest/doctest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "framework/serial_job_queue.h"
#include "framework/sync.h"
#include "framework/win32.h"
#include "framework/worker_thread.h"
#include "tests/support/wait.h"

namespace {

// A lock and what its jobs hold, which has another thread take that lock when it is let go of.
struct DroppedJobProbe {
  class Capture {
   public:
    explicit Capture(DroppedJobProbe& probe) : probe(probe) {}
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() {
      CHECK(probe.taker.Start([this] {
        const ScopedLock guard(probe.lock);
        probe.taken.Set();
      }));
      probe.lockWasFree = probe.taken.Wait(test::kPatienceMs);
    }

   private:
    DroppedJobProbe& probe;
  };

  [[nodiscard]] SerialJobQueue::Job MakeJob() {
    return [capture = std::make_shared<Capture>(*this)] {};
  }

  CCriticalSection lock;
  const Event taken = Event::ManualReset();
  bool lockWasFree = false;  // Read once the job has gone.
  WorkerThread taker;        // Last, so that it is joined first.
};

}  // namespace

TEST_CASE("a lasting queue runs what came before its stop, and refuses jobs outside its run") {
  std::atomic<int> strays = 0;
  SerialJobQueue queue(SerialJobQueue::Mode::kLasting);
  CHECK_FALSE(queue.Queue([&] { ++strays; }));
  REQUIRE(queue.Start());

  std::vector<int> ran;  // Only the queue's thread writes, and it has been joined when it is read.
  bool refusedDuringStop = false;
  const Event never = Event::ManualReset();
  REQUIRE(queue.Queue([&] {
    // Holds the thread until the stop has been asked for, with the next two jobs queued.
    CHECK_FALSE(WaitUnlessStopped(never.Get(), test::kPatienceMs));
    refusedDuringStop = !queue.Queue([&] { ran.push_back(99); });
    ran.push_back(1);
  }));
  REQUIRE(queue.QueueAll({[&] { ran.push_back(2); }, [&] { ran.push_back(3); }}));
  REQUIRE(queue.Stop(test::kPatienceMs));

  CHECK(ran == std::vector{1, 2, 3});
  CHECK(refusedDuringStop);
  CHECK_FALSE(queue.Queue([&] { ++strays; }));
  CHECK(strays == 0);
}

TEST_CASE("an on-demand queue has a thread only while it has jobs, and drops them once told to") {
  std::atomic<bool> mayGoOn = true;
  std::atomic<int> strays = 0;
  SerialJobQueue queue(SerialJobQueue::Mode::kOnDemand, [&] { return mayGoOn.load(); });
  const DWORD caller = GetCurrentThreadId();

  // Each job while the queue is idle starts a thread, which ends when the list is empty.
  for (int round = 0; round < 2; ++round) {
    std::atomic<DWORD> ranOn = 0;
    REQUIRE(queue.Queue([&] { ranOn = GetCurrentThreadId(); }));
    REQUIRE(queue.GetThread().Join(test::kPatienceMs));
    CHECK(ranOn != 0);
    CHECK(ranOn != caller);
  }

  // Jobs that come while one runs follow it in order on its thread; once the check says no, those
  // that wait and those that come later run not at all.
  const Event gate = Event::ManualReset();
  std::vector<DWORD> ranOn;
  REQUIRE(queue.Queue([&] {
    CHECK(gate.Wait(test::kPatienceMs));
    ranOn.push_back(GetCurrentThreadId());
  }));
  REQUIRE(queue.Queue([&] { ranOn.push_back(GetCurrentThreadId()); }));
  REQUIRE(queue.Queue([&] {
    ranOn.push_back(GetCurrentThreadId());
    mayGoOn = false;
  }));
  queue.Queue([&] { ++strays; });
  gate.Set();
  REQUIRE(queue.GetThread().Join(test::kPatienceMs));
  REQUIRE(ranOn.size() == 3);
  CHECK(ranOn[0] != caller);
  CHECK(ranOn[1] == ranOn[0]);
  CHECK(ranOn[2] == ranOn[0]);

  // A job that is dropped is let go, with what it holds.
  const auto held = std::make_shared<int>(0);
  queue.Queue([&, held] { ++strays; });
  CHECK(queue.GetThread().Join(test::kPatienceMs));
  CHECK(strays == 0);
  CHECK(held.use_count() == 1);
}

TEST_CASE("a queue may run its jobs on its owner's thread") {
  CCriticalSection lock;
  WorkerThread thread;
  SerialJobQueue queue(SerialJobQueue::Mode::kLasting, lock, thread);
  REQUIRE(queue.Start());

  // Only a job on that thread sees it asked to stop.
  const Event never = Event::ManualReset();
  std::atomic<bool> sawStop = false;
  REQUIRE(queue.Queue(
      [&] { sawStop = !WaitUnlessStopped(never.Get(), test::kPatienceMs) && IsStopRequested(); }));
  thread.RequestStop();
  REQUIRE(thread.Join(test::kPatienceMs));
  CHECK(sawStop);
}

TEST_CASE("the jobs that a queue drops are let go of outside its lock") {
  DroppedJobProbe probe;
  WorkerThread thread;
  std::atomic<bool> mayGoOn = true;
  SerialJobQueue queue(SerialJobQueue::Mode::kOnDemand, probe.lock, thread,
                       [&] { return mayGoOn.load(); });
  SUBCASE("when no thread can be had") {
    thread.RequestStop();
    CHECK_FALSE(queue.Queue(probe.MakeJob()));
  }
  SUBCASE("when the queue may not go on") {
    mayGoOn = false;
    CHECK(queue.Queue(probe.MakeJob()));
    REQUIRE(thread.Join(test::kPatienceMs));
  }
  CHECK(probe.lockWasFree);
}
