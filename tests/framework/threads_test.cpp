/*
 * Exercises the mailbox, through which other threads hand tasks to an owner thread, and the way a
 * stop breaks into a thread's waits. MailboxThread opens its mailbox as the thread begins and
 * closes it as the thread ends, so a test can post as soon as the constructor is done. Many cases
 * finish with an empty Call, which returns only after the tasks queued before it have run.
 */
#include <doctest/doctest.h>

#include <atomic>
#include <memory>

#include "framework/application.h"
#include "framework/dialog.h"
#include "framework/mailbox.h"
#include "framework/message_loop.h"
#include "framework/worker_thread.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/import_patch.h"
#include "tests/support/wait.h"

namespace {

class MailboxThread : public CWinThread {
 public:
  MailboxThread() {
    REQUIRE(CreateThread());
    // A call fails until InitInstance has opened the mailbox on the new thread, so it is repeated
    // until one gets through.
    REQUIRE(test::WaitUntil([this] { return mailbox.Call([] {}); }));
  }
  ~MailboxThread() override { CHECK(Stop(test::kPatienceMs)); }

  Mailbox mailbox;

 private:
  bool InitInstance() override { return mailbox.Open(); }
  int ExitInstance() override {
    mailbox.Close();
    return 0;
  }
};

// As a thread's message queue does when it holds 10,000 messages.
BOOL WINAPI RefusePost(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  return FALSE;
}

}  // namespace

TEST_CASE("a flood of work arrives whole and in order, and never fills more than the mailbox") {
  constexpr size_t kTasks = 50'000;
  std::atomic<size_t> next = 0;
  // Needs no atomic: only the owner's thread writes it, and it is read after the Call below has
  // waited for the last task.
  bool inOrder = true;
  size_t mostQueued = 0;
  MailboxThread owner;
  for (size_t index = 0; index < kTasks; ++index) {
    // The index is captured by value, as the loop has moved on by the time the task runs.
    owner.mailbox.PostWhenRoom([&, index] {
      if (next++ != index) inOrder = false;
      // Slower than the sender, so that the queue does fill.
      if (index % 1000 == 0) Sleep(1);
    });
    // Posted less begun: after index 9, with 4 tasks begun, 6 are still queued.
    mostQueued = std::max(mostQueued, index + 1 - next);
  }
  REQUIRE(owner.mailbox.Call([] {}));
  CHECK(next == kTasks);
  CHECK(inOrder);
  // The one extra is a task that has left the mailbox but has not yet counted itself in next.
  CHECK(mostQueued <= Mailbox::kCapacity + 1);
}

TEST_CASE("every task that a post takes runs, however full the queues are") {
  constexpr size_t kTasks = Mailbox::kCapacity + 100;
  std::atomic<size_t> ran = 0;
  MailboxThread owner;
  SUBCASE("the mailbox's own, past its capacity") {
    const Event go = Event::ManualReset();
    // Holds the owner, so that the posts that follow pile up beyond the capacity.
    REQUIRE(owner.mailbox.Post([&] { go.Wait(); }));
    for (size_t index = 0; index < kTasks; ++index) REQUIRE(owner.mailbox.Post([&] { ++ran; }));
    go.Set();
  }
  SUBCASE("the owner's message queue, which refuses the wake-up") {
    const test::ImportPatch refuse("PostMessageA", RefusePost);
    for (size_t index = 0; index < kTasks; ++index) {
      REQUIRE(owner.mailbox.Post([&] { ++ran; }));
      // Each post finds the owner idle, and must wake it anew.
      if (index % 500 == 0) REQUIRE(test::WaitUntil([&] { return ran == index + 1; }));
    }
  }
  CHECK(test::WaitUntil([&] { return ran == kTasks; }));
}

TEST_CASE("work goes on under a task's own modal loop, and what is retired outlives that loop") {
  std::atomic<bool> closeBox = false;
  auto object = std::make_shared<int>();
  const std::weak_ptr<int> watcher = object;
  MailboxThread owner;
  owner.mailbox.Post([&] { PumpMessagesUntil([&] { return closeBox.load(); }); });
  // Runs inside the modal loop of the task before it, which is still on the owner's stack. What
  // that task uses must not be destroyed beneath it.
  REQUIRE(owner.mailbox.Call([&] { owner.DeleteLater(std::move(object)); }));
  // A further task under the same loop gives the owner an opportunity to release the object too
  // early.
  REQUIRE(owner.mailbox.Call([] {}));
  CHECK_FALSE(watcher.expired());

  owner.mailbox.Post([&] { closeBox = true; });
  CHECK(test::WaitUntil([&] { return watcher.expired(); }));
}

TEST_CASE("a task that throws fails its call and leaves the mailbox working") {
  MailboxThread owner;
  // The exception must stay on the owner's side; the sender only sees that its call failed.
  CHECK_FALSE(owner.mailbox.Call([] { throw std::bad_alloc(); }));
  CHECK(owner.mailbox.Call([] {}));
}

TEST_CASE("closing a mailbox releases a sender that waits for room") {
  Mailbox mailbox;
  std::atomic<size_t> accepted = 0;
  WorkerThread sender;
  // This mailbox has no owner to empty it, so the sender fills it to exactly its capacity and then
  // blocks.
  REQUIRE(sender.Start([&] {
    while (mailbox.PostWhenRoom([] {})) ++accepted;
  }));
  REQUIRE(test::WaitUntil([&] { return accepted == Mailbox::kCapacity; }));
  mailbox.Close();
  CHECK(sender.Join(test::kPatienceMs));
  CHECK(accepted == Mailbox::kCapacity);
  // A call to a closed mailbox has to fail at once, as nobody will ever run it.
  CHECK_FALSE(mailbox.Call([] {}));
}

TEST_CASE("a stop ends a thread's waits and dialogs, with no answer") {
  std::function<bool()> blocks;
  SUBCASE("a sleep") {
    blocks = [] { return !SleepUnlessStopped(INFINITE); };
  }
  SUBCASE("a dialog of ours") {
    blocks = [] { return CDialog(IDD_RESTART).DoModal() == CDialog::kNoAnswer; };
  }
  SUBCASE("the system's message box") {
    blocks = [] { return MessageBoxA(nullptr, "text", "title", MB_YESNO) != IDYES; };
  }
  std::atomic<bool> entered = false;
  bool unanswered = false;
  WorkerThread thread;
  REQUIRE(thread.Start([&] {
    entered = true;
    unanswered = blocks();
  }));
  REQUIRE(test::WaitUntil([&] { return entered.load(); }));
  // The flag is set just before the wait begins, so it does not prove that the thread is blocked.
  // That it has not ended after 200 ms does.
  CHECK_FALSE(thread.Join(200));
  CHECK(thread.Stop(test::kPatienceMs));
  CHECK(unanswered);
  // A stop is final: the thread takes no new work afterwards.
  CHECK_FALSE(thread.Start([] {}));
}

TEST_CASE("a dialog that cannot be set up ends with no answer") {
  class FailingDialog : public CDialog {
    using CDialog::CDialog;
    // Throws while the window is being created, so DoModal has to turn the exception into a result
    // and leave no window behind.
    bool OnInitDialog() override { throw std::bad_alloc(); }
  } dialog(IDD_RESTART);
  CHECK(dialog.DoModal() == CDialog::kNoAnswer);
  CHECK_FALSE(dialog.Exists());
}
