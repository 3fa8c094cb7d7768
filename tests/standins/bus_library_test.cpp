/*
 * Exercises the message bus and its failure controls, partly through two BusPeer objects and
 * partly through the plain QVMA and Qvp calls. The receiver of TwoPeers echoes what it gets, so a
 * sender can tell its own answer from another's. Tests that depend on timing first hold the
 * receiver at a message, which keeps later ones queued until it is released or stopped.
 */
#include <doctest/doctest.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/library.h"
#include "framework/worker_thread.h"
#include "standins/qvma32/bus_control.h"
#include "standins/services/bus_peer.h"
#include "tests/support/leaks.h"
#include "tests/support/wait.h"

using namespace standin;
using test::kPatienceMs;

namespace {

constexpr char kSender[] = "1.1";
constexpr char kReceiver[] = "1.2";

using Variable = UniqueHandle<QvpVariable, QvpClose>;

struct TwoPeers {
  TwoPeers() {
    REQUIRE(sender.Start());
    REQUIRE(receiver.Start());
    receiver.SetOverride([](const Message& message) { return Answer{QVMA_OK, message.data}; });
  }

  BusPeer sender{kSender};
  BusPeer receiver{kReceiver};
};

}  // namespace

TEST_CASE_FIXTURE(TwoPeers, "the bus keeps the order of posts and sends") {
  receiver.Hold(1);
  for (const uint32_t id : {1, 2, 3}) CHECK(sender.Post(kReceiver, {id}) == QVMA_OK);
  receiver.Release();
  // The answer comes only after the three posts queued ahead have been handled, so the log is
  // complete when it is read.
  CHECK(sender.Send(kReceiver, {4, Words({9})}).data == Words({9}));
  CHECK(receiver.ReceivedIds() == std::vector<uint32_t>{1, 2, 3, 4});
  CHECK(receiver.Received().front().sender == kSender);
}

TEST_CASE_FIXTURE(TwoPeers, "a send that timed out still arrives, and its late answer is dropped") {
  receiver.Hold(1);
  sender.Post(kReceiver, {1});
  // The receiver is held at message 1, so this send cannot be answered within its 1 ms. The next
  // one must get {6} and not the late {5}.
  CHECK(sender.Send(kReceiver, {2, Words({5})}, 1).status == QVMA_E_TIMEOUT);
  receiver.Release();
  CHECK(sender.Send(kReceiver, {3, Words({6})}).data == Words({6}));
  REQUIRE(receiver.Count(2) == 1);
  CHECK(receiver.Received(2).front().data == Words({5}));
}

TEST_CASE_FIXTURE(TwoPeers, "senders on many threads, some giving up, each get their own answer") {
  receiver.KeepLog(false);
  std::atomic<int> wrong = 0;
  WorkerThread threads;
  for (uint32_t thread = 0; thread < 4; ++thread) {
    REQUIRE(threads.Start([&, thread] {
      for (uint32_t round = 0; round < 300; ++round) {
        const bool patient = round % 2 == 0;
        const Bytes data = Words({thread, round});
        const Answer answer = sender.Send(kReceiver, {1, data}, patient ? kPatienceMs : 0);
        // Even rounds wait and must get their own data back. Odd rounds have a timeout of 0 and
        // may either time out or get their own data. Anything else, such as the echo of another
        // thread, counts as wrong.
        if (answer.data != data && (patient || answer.status != QVMA_E_TIMEOUT)) ++wrong;
      }
    }));
  }
  REQUIRE(threads.Join(INFINITE));
  CHECK(wrong == 0);
}

TEST_CASE_FIXTURE(TwoPeers, "nobody waits for a module that is not there, or that leaves") {
  CHECK(sender.Send("1.3", {1}, QVMA_INFINITE).status == QVMA_E_UNREACHABLE);
  CHECK(sender.Post("1.3", {1}) == QVMA_E_UNREACHABLE);

  receiver.Hold(1);
  sender.Post(kReceiver, {1});
  QvmaStatus status = QVMA_OK;
  WorkerThread thread;
  REQUIRE(thread.Start([&] { status = sender.Send(kReceiver, {2}, QVMA_INFINITE).status; }));
  // Waits until the receiver is held at message 1 and the send is queued behind it, so that Stop
  // meets a send that is really waiting.
  REQUIRE(
      test::WaitUntil([&] { return receiver.Count(1) == 1 && BusControlCounts().messages == 1; }));
  receiver.Stop();
  REQUIRE(thread.Join(kPatienceMs));
  CHECK(status == QVMA_E_UNREACHABLE);
}

TEST_CASE_FIXTURE(TwoPeers, "a waiting send dispatches no window messages") {
  const UniqueHandle<HWND, DestroyWindow> window(
      CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
  // The window belongs to the test's thread, which is blocked in Send while this runs. If that
  // wait dispatched window messages, the call would be served within 100 ms and the answer would
  // be QVMA_E_FAILED.
  receiver.SetOverride([&](const Message&) {
    DWORD_PTR result = 0;
    const bool served = SendMessageTimeoutA(window.Get(), WM_NULL, 0, 0, SMTO_NORMAL, 100, &result);
    return Answer{served ? QVMA_E_FAILED : QVMA_OK};
  });
  CHECK(sender.Send(kReceiver, {1}).status == QVMA_OK);
}

TEST_CASE("the bus counts its set-ups, refuses stale handles and leaves nothing behind") {
  const auto live = [] {
    Variable oid;
    REQUIRE(QvpCreatePolicyOID(kSender, oid.Receive()) == 0);
    QvmaModuleHandle module = 0;
    CHECK(QVMARegisterModule(&module, oid.Get()) == QVMA_E_NOT_READY);
    // Two set-ups and one tear-down leave the bus ready, so the registration that follows
    // succeeds.
    QVMAInitialize(QVMA_API_VERSION, 0);
    QVMAInitialize(QVMA_API_VERSION, 0);
    QVMAUninitialize();
    REQUIRE(QVMARegisterModule(&module, oid.Get()) == QVMA_OK);
    CHECK(QVMARegisterModule(&module, oid.Get()) == QVMA_E_REJECTED);

    const QvmaMessage message = QVMACreateMessage(1);
    CHECK(QVMASendMessage(module, oid.Get(), message, 0) == QVMA_E_TIMEOUT);
    QvmaPump stopped = 0;
    QvmaPump neverRun = 0;
    QVMAInitMessagePump(module, &stopped);
    QVMAInitMessagePump(module, &neverRun);
    QVMAStopMessagePump(stopped);
    const QvmaMessageCallback callback = [](uint32_t, QvmaMessage, void*) { return QVMA_OK; };
    // A pump stopped before it runs returns at once, and its handle is no longer valid afterwards.
    // The pump that never runs is left for the tear-down, and the leak check covers it.
    CHECK(QVMARunMessagePump(stopped, callback, nullptr) == QVMA_OK);
    CHECK(QVMAStopMessagePump(stopped) == QVMA_E_INVALID_PARAMETER);

    CHECK(QVMADeleteMessage(message) == QVMA_OK);
    CHECK(QVMAPostMessage(module, oid.Get(), message, 0) == QVMA_E_INVALID_PARAMETER);
    CHECK(QVMAUnregisterModule(module) == QVMA_OK);
    CHECK(QVMAUnregisterModule(module) == QVMA_E_NOT_REGISTERED);
    CHECK(QVMAUninitialize() == QVMA_OK);
    CHECK(QVMAUninitialize() == QVMA_E_NOT_READY);
  };
  CHECK(test::LeaksOf(live) == test::kNoLeaks);
}

TEST_CASE_FIXTURE(TwoPeers, "the hook sees a message first and can fail it") {
  std::vector<std::string> seen;
  const BusHook hook = [](const BusTraffic& traffic, void* log) {
    static_cast<std::vector<std::string>*>(log)->push_back(
        std::string(traffic.sender) + (traffic.posted ? " posts to " : " sends to ") +
        traffic.destination + " within " + std::to_string(traffic.timeout));
    return traffic.id == 1 ? QVMA_E_RETRY_LATER : QVMA_OK;
  };
  BusControlSetHook(hook, &seen);
  CHECK(sender.Post(kReceiver, {1}) == QVMA_E_RETRY_LATER);
  // A timeout other than the 30000 seen for the post shows that the hook gets the caller's own
  // value.
  CHECK(sender.Send(kReceiver, {2}, 29999).status == QVMA_OK);
  // The hook holds a pointer to `seen`, so it is removed before that goes out of scope.
  BusControlSetHook(nullptr, nullptr);
  CHECK(seen ==
        std::vector<std::string>{"1.1 posts to 1.2 within 30000", "1.1 sends to 1.2 within 29999"});
  CHECK(receiver.ReceivedIds() == std::vector<uint32_t>{2});
}

TEST_CASE("a failure plan fails the calls of both libraries that it names") {
  const auto tryCalls = [](const FailurePlan& plan) {
    ControlSetFailurePlan(plan);
    Variable variable;
    // The braces evaluate from left to right, so the calls are numbered 1 to 3 across both
    // libraries.
    return std::array{QvpCreatePolicyVar(variable.Receive()) == 0, QVMACreateMessage(1) != 0,
                      QvpSetOID(variable.Get(), kSender) == 0};
  };
  // Call 2 alone fails here; with forGood, call 3 fails as well. A plan for calls made by
  // qvma32.dll does not count those that the test makes, so all three succeed.
  CHECK(tryCalls({.nthCall = 2, .caller = GetOwnModule()}) == std::array{true, false, true});
  CHECK(tryCalls({.nthCall = 2, .forGood = true}) == std::array{true, false, false});
  CHECK(tryCalls({.nthCall = 2, .caller = GetModuleHandleA("qvma32.dll")}) ==
        std::array{true, true, true});
}
