/*
 * A module is taken through registration, pumping, stopping and leaving against a running broker,
 * with a peer that sends it messages and answers its requests. Handlers run on the module's pump
 * threads while the test's thread sends and waits, so results are read after an answer has come,
 * and events hold a handler in place where the timing matters. The last test covers the conversion
 * between session ids and OID suffixes, which needs no broker.
 */
#include "qvavmod/bus/qvma_module.h"

#include <doctest/doctest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>

#include "framework/worker_thread.h"
#include "tests/bus/bus_fixture.h"
#include "tests/support/leaks.h"

using namespace standin;
using test::kClientOid;
using test::kPatienceMs;
using State = QvmaModule::State;

namespace {

constexpr char kPeerOid[] = "1.2.4";
constexpr uint32_t kQueryValue = MSG_QUERY_VALUE;
constexpr uint32_t kPing = MSG_PING;
constexpr uint32_t kSetValue = MSG_SET_VALUE;
constexpr uint32_t kShutdown = MSG_SHUTDOWN;
constexpr uint32_t kOwnMessage = 77;
constexpr QvmaStatus kOwnStatus = 0x04000055;

// A running total for the process, so tests compare two readings of it.
uint32_t Attempts() { return BusControlCounts().registrationAttempts; }

class ScriptedModule : public QvmaModule {
 public:
  // Leaving belongs in this destructor: a pump thread may still call the overrides and `handler`,
  // which are gone by the time the base class is destroyed.
  ~ScriptedModule() override { LeaveBus(); }

  uint32_t QueryValue() override { return 0xABCD; }
  QvmaStatus OnValueSet() override { return kOwnStatus; }
  QvmaStatus HandleMessage(QvmaMessage message) override {
    // A test must set `handler` before it sends message 77, since calling an empty std::function
    // throws.
    if (QVMAGetMessageID(message) != kOwnMessage) return QvmaModule::HandleMessage(message);
    return handler(message);
  }

  std::function<QvmaStatus(QvmaMessage)> handler;
};

struct ModuleAndPeer : test::Broker {
  ModuleAndPeer() {
    REQUIRE(peer.Start());
    REQUIRE(module.Initialize(kClientOid, 0, nullptr) == QVMA_OK);
  }

  void StartPump(QvmaModule::MessageFilter filter = nullptr) {
    REQUIRE(module.StartMessagePump(filter) == QVMA_OK);
  }

  // Leaves a handler running until `release` is set.
  void BlockHandler() {
    module.handler = [this](QvmaMessage) {
      entered.Set();
      // The wait is limited, so a test that fails before it sets `release` does not hang here.
      release.Wait(kPatienceMs);
      return QVMA_OK;
    };
    peer.Post(kClientOid, {kOwnMessage});
    // Once this returns, the pump thread is known to be inside the handler and not just about to
    // enter it.
    REQUIRE(entered.Wait(kPatienceMs));
  }

  const Event entered = Event::ManualReset();
  const Event release = Event::ManualReset();
  BusPeer peer{kPeerOid};
  // Declared last and so destroyed first, while the events and the peer that a running handler may
  // use still exist.
  ScriptedModule module;
};

}  // namespace

TEST_CASE_FIXTURE(test::Broker, "a failed registration says why and undoes the library's set-up") {
  const struct {
    const char* name;
    QvmaStatus refusal;
    uint32_t seconds;
    QvmaModule::CancelCallback cancel;
    QvmaStatus status;
    uint32_t attempts;
  } cases[] = {
      {"rejected for good", QVMA_E_REJECTED, QVMA_INFINITE, nullptr, QVMA_E_REJECTED, 1},
      {"no time allowed", QVMA_E_RETRY_LATER, 0, nullptr, QVMA_E_RETRY_LATER, 1},
      {"two tries a second", QVMA_E_RETRY_LATER, 1, nullptr, QVMA_E_RETRY_LATER, 2},
      {"neither OK nor an error", kOwnStatus, 0, nullptr, QVMA_E_TIMEOUT, 1},
      {"cancelled at once", QVMA_OK, 10, [](uint32_t) { return true; }, QVMA_E_TIMEOUT, 0},
      {"cancelled later", QVMA_E_FAILED, 10, [](uint32_t n) { return n == 1; }, QVMA_E_FAILED, 1},
  };
  for (const auto& each : cases) {
    INFO(std::string(each.name));
    BusControlRefuseRegistrations(each.refusal);
    const uint32_t before = Attempts();
    QvmaModule module;
    CHECK(module.Initialize(kClientOid, each.seconds, each.cancel) == each.status);
    CHECK(Attempts() - before == each.attempts);
    CHECK(module.GetState() == State::None);
    CHECK(BusControlCounts().initializations == 0);
  }
}

TEST_CASE("registration waits for the broker, and a stop request ends the wait") {
  // Static because the callback is a plain function pointer and its lambda can capture nothing.
  // The value outlives a run of the test, and doctest runs the test once for each subcase, hence
  // the reset below.
  static std::atomic<uint32_t> rounds = 0;
  const auto countRounds = [](uint32_t attempt) {
    rounds = attempt;
    return false;
  };
  Installation installation("");
  QvmaModule module;
  QvmaStatus status = 0;
  rounds = 0;
  const uint32_t before = Attempts();
  WorkerThread starter;
  REQUIRE(
      starter.Start([&] { status = module.Initialize(kClientOid, QVMA_INFINITE, countRounds); }));
  REQUIRE(test::WaitUntil([] { return rounds > 0; }));
  // Rounds pass while the broker is absent, but none of them tries to register.
  CHECK(Attempts() == before);

  SUBCASE("the broker comes late") {
    REQUIRE(installation.StartBroker());
    REQUIRE(starter.Join(kPatienceMs));
    CHECK(status == QVMA_OK);
    CHECK(BusControlIsRegistered(kClientOid));
    module.Uninitialize();
  }
  SUBCASE("the thread is stopped") {
    REQUIRE(starter.Stop(kPatienceMs));
    // The status tells what the module was waiting for, not that time ran out.
    CHECK(status == QVMA_E_BROKER_NOT_READY);
  }
  CHECK(BusControlCounts().initializations == 0);
}

TEST_CASE_FIXTURE(test::Broker, "a module goes through its states in order, and only in order") {
  QvmaModule module;
  QvmaModuleHandle handle = 0;
  CHECK(module.GetRegisteredHandle(handle) == QVMA_E_NOT_REGISTERED);
  CHECK(module.StartMessagePump(nullptr) == QVMA_E_NOT_REGISTERED);
  CHECK(module.Uninitialize() == QVMA_E_NOT_READY);
  CHECK(module.Initialize("no OID", 0, nullptr) == QVMA_E_INVALID_PARAMETER);

  REQUIRE(module.Initialize(kClientOid, 0, nullptr) == QVMA_OK);
  CHECK(module.Initialize(kClientOid, 0, nullptr) == QVMA_E_ALREADY_INITIALIZED);
  CHECK(module.WaitForPumpThreads() == QVMA_E_NOT_REGISTERED);
  REQUIRE(module.StartMessagePump(nullptr) == QVMA_OK);
  CHECK(module.StartMessagePump(nullptr) == QVMA_E_NOT_REGISTERED);
  CHECK(module.StopMessagePump() == QVMA_OK);
  // Stopping is a state of its own: the handle can still be read, but the module can neither leave
  // nor pump again until the pump threads have been waited for.
  CHECK(module.Uninitialize() == QVMA_E_NOT_READY);
  CHECK(module.GetRegisteredHandle(handle) == QVMA_OK);
  CHECK(module.WaitForPumpThreads() == QVMA_OK);

  REQUIRE(module.StartMessagePump(nullptr) == QVMA_OK);
  CHECK(module.Ping(kClientOid));
  // From the pumping state one call is enough: it ends the pump and leaves the bus.
  CHECK(module.Uninitialize() == QVMA_OK);
  CHECK(module.GetState() == State::None);
  CHECK_FALSE(BusControlIsRegistered(kClientOid));
}

TEST_CASE_FIXTURE(test::Broker, "a module destroyed while pumping or stopping leaves nothing") {
  for (const bool stopping : {false, true}) {
    CAPTURE(stopping);
    // The module's whole life lies inside the lambda, so what its destructor fails to release
    // shows up as a leak.
    const auto live = [&] {
      QvmaModule module;
      REQUIRE(module.Initialize(kClientOid, 0, nullptr) == QVMA_OK);
      REQUIRE(module.StartMessagePump(nullptr) == QVMA_OK);
      // The module pings itself, which succeeds only once its pump answers.
      CHECK(module.Ping(kClientOid));
      if (stopping) module.StopMessagePump();
    };
    CHECK(test::LeaksOf(live) == test::kNoLeaks);
    CHECK(BusControlCounts().initializations == 0);
  }
}

TEST_CASE_FIXTURE(ModuleAndPeer, "a pump that cannot be made is reported, and can be tried again") {
  // With `forGood` the failures go on after the first call, so the plan has to be cleared before
  // the second try.
  ControlSetFailurePlan({.nthCall = 1, .forGood = true});
  CHECK(module.StartMessagePump(nullptr) == QVMA_E_FAILED);
  CHECK(module.GetState() == State::Registered);
  ControlSetFailurePlan({});
  StartPump();
  CHECK(peer.Send(kClientOid, {kPing}).status == QVMA_OK);
}

TEST_CASE_FIXTURE(ModuleAndPeer, "the generic messages are answered") {
  StartPump();
  CHECK(peer.Send(kClientOid, {kQueryValue}).data == Words({0xABCD}));
  CHECK(peer.Send(kClientOid, {kOwnMessage + 1}).status == QVMA_E_UNKNOWN_MESSAGE);
  // A value that is not exactly one word is stored as 0, yet OnValueSet still gives the status.
  // Setting 9 first shows that the 0 is new.
  for (const Bytes& wrongSize : {Bytes{1, 2, 3}, Words({1, 2})}) {
    CHECK(peer.Send(kClientOid, {kSetValue, Words({9})}).status == kOwnStatus);
    CHECK(module.GetSetValue() == 9);
    CHECK(peer.Send(kClientOid, {kSetValue, wrongSize}).status == kOwnStatus);
    CHECK(module.GetSetValue() == 0);
  }
}

TEST_CASE_FIXTURE(ModuleAndPeer, "a shut-down message ends the pump, even as its first message") {
  // Both messages wait in the queue until the pump starts. The first ends it, so the 9 is not
  // stored.
  peer.Post(kClientOid, {kShutdown});
  peer.Post(kClientOid, {kSetValue, Words({9})});
  StartPump();
  CHECK(module.WaitForPumpThreadsWithin(kPatienceMs) == QVMA_OK);
  CHECK(module.GetState() == State::Registered);
  CHECK(module.GetSetValue() == 0);
}

TEST_CASE_FIXTURE(ModuleAndPeer, "a handler learns its sender, may throw, and cannot join itself") {
  StartPump();
  std::vector<char> sender;
  module.handler = [&](QvmaMessage message) -> QvmaStatus {
    sender = CopySenderOid(message);
    throw std::bad_alloc();
  };
  // The exception becomes a failure status for the sender and does not end the pump, as the
  // messages that follow show.
  CHECK(peer.Send(kClientOid, {kOwnMessage}).status == QVMA_E_FAILED);
  // std::end takes in the terminating zero, so the copied OID has six characters for "1.2.4".
  CHECK(sender == std::vector<char>(std::begin(kPeerOid), std::end(kPeerOid)));

  // A handler that waited for its own pump thread would wait for ever, so the call has to fail
  // instead.
  module.handler = [&](QvmaMessage) { return module.WaitForPumpThreads(); };
  CHECK(peer.Send(kClientOid, {kOwnMessage}).status == QVMA_E_FAILED);
  CHECK(peer.Send(kClientOid, {kPing}).status == QVMA_OK);
}

TEST_CASE_FIXTURE(ModuleAndPeer, "the limited wait gives up on a handler that is still running") {
  StartPump();
  BlockHandler();
  module.StopMessagePump();
  CHECK(module.WaitForPumpThreadsWithin(1) == QVMA_E_TIMEOUT);
  CHECK(module.GetState() == State::Stopping);
  // A module that is stopping can still send requests.
  CHECK(module.Ping(kPeerOid));
  release.Set();
  CHECK(module.WaitForPumpThreadsWithin(kPatienceMs) == QVMA_OK);
}

TEST_CASE_FIXTURE(ModuleAndPeer,
                  "an extra pump serves others while a filtered message is handled") {
  StartPump([](uint32_t id) { return id == kOwnMessage; });
  BlockHandler();
  // Half the patience is less than the blocked handler's own wait, so an answer in this time
  // cannot come from the first pump after its handler gave up.
  CHECK(peer.Send(kClientOid, {kPing}, kPatienceMs / 2).status == QVMA_OK);
  module.StopMessagePump();
  release.Set();
  CHECK(module.WaitForPumpThreadsWithin(kPatienceMs) == QVMA_OK);
  CHECK(BusControlCounts().pumps == 1);  // The peer's.
}

TEST_CASE_FIXTURE(ModuleAndPeer, "a response is copied as far as it fits, and its size told") {
  peer.AnswerWith(kOwnMessage, {kOwnStatus, Words({1, 2})});
  const struct {
    uint32_t capacity;
    uint32_t size;
    Bytes buffer;
    // With room for 4 of 8 bytes, one word is copied and the size still says 8, so the caller can
    // see that the response was cut. With no room, the peer's own status is returned in place of
    // QVMA_OK.
    QvmaStatus status;
  } cases[] = {{12, 8, Words({1, 2, 7}), QVMA_OK},
               {4, 8, Words({1, 7, 7}), QVMA_OK},
               {0, 0, Words({7, 7, 7}), kOwnStatus}};
  for (const auto& each : cases) {
    CAPTURE(each.capacity);
    Bytes buffer = Words({7, 7, 7});
    uint32_t size = each.capacity;
    QvmaStatus sent = 0;
    CHECK(module.SendRequest(kPeerOid, kOwnMessage, "hi", 3, kPatienceMs, buffer.data(), &size,
                             &sent) == each.status);
    CHECK(sent == kOwnStatus);
    CHECK(size == each.size);
    CHECK(buffer == each.buffer);
  }
  CHECK(peer.Received().front().data == Text("hi"));
}

TEST_CASE_FIXTURE(ModuleAndPeer, "a request that cannot go out says why") {
  QvmaModule unregistered;
  QvmaStatus sent = 0;
  const auto send = [&](const QvmaModule& from, const char* to) {
    return from.SendRequest(to, kPing, nullptr, 0, kPatienceMs, nullptr, nullptr, &sent);
  };
  CHECK(send(module, "1.9") == QVMA_E_UNREACHABLE);
  CHECK(sent == QVMA_E_UNREACHABLE);
  CHECK(send(unregistered, kPeerOid) == QVMA_E_NOT_REGISTERED);
  // The two statuses differ here: the return value is the module's verdict, while `sent` gets the
  // sending status.
  CHECK(sent == QVMA_E_NOT_READY);
  CHECK(send(unregistered, "no OID") == QVMA_E_INVALID_PARAMETER);
  CHECK_FALSE(module.Ping("1.9"));

  test::CheckEveryFailure([&] {
    uint32_t word = 0;
    // Both capacity and result, so it is set anew for each run of the operation.
    uint32_t size = sizeof word;
    return module.SendRequest(kPeerOid, kOwnMessage, "hi", 3, kPatienceMs, &word, &size) == QVMA_OK;
  });
}

TEST_CASE("a session id becomes two arcs and is read back") {
  char oid[10];
  CHECK(FormatOidSuffix(oid, "1.5", 0x00020003) == 7);
  CHECK(std::string(oid) == "1.5.2.3");
  // Nine characters and the terminator fill the buffer exactly. With 0xFFFF000A the last arc is
  // 10, one character more, and the result is an empty text and 0.
  CHECK(FormatOidSuffix(oid, "1", 0xFFFF0001) == 9);
  CHECK(std::string(oid) == "1.65535.1");
  CHECK(FormatOidSuffix(oid, "1", 0xFFFF000A) == 0);
  CHECK(std::string(oid).empty());
  CHECK(FormatOidSuffixLength({}, "1", 1) == 0);

  CHECK(ParseOidSuffix("1.2.3") == 0x00020003);
  // The last two arcs become the high and low halves, cut to 16 bits: 65537 is 0x10001, which
  // leaves 1.
  CHECK(ParseOidSuffix("1.65535.65537") == 0xFFFF0001);
  for (const char* tooShort : {"1.2", ".5", "7", ""}) CHECK(ParseOidSuffix(tooShort) == 0);
}
