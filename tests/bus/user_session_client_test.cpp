#include "qvavmod/bus/user_session_client.h"

#include <doctest/doctest.h>

#include <functional>
#include <vector>

#include "sdk/qvavmsg.h"
#include "tests/bus/bus_fixture.h"

using namespace standin;
using test::kPatienceMs;

namespace {

constexpr uint32_t kPing = MSG_PING;
constexpr uint32_t kBlocking = QVAV_MSG_SESSION_BLOCKING_REQUEST;
constexpr uint32_t kV4 = 0x00040000;
constexpr uint32_t kV5 = 0x00050000;

struct Session : test::Client {
  struct Request {
    std::function<QvmaStatus()> make;
    uint32_t id;
    Bytes data;
    QvmaStatus withoutDestination = QVMA_E_INVALID_PARAMETER;
  };

  Session() {
    REQUIRE(host.Start());
    AnswerAll({QVMA_OK, Words({42})});
  }

  void AnswerAll(const Answer& answer) {
    host.SetOverride([answer](const Message&) { return answer; });
  }

  // Those that store an answer word in `word` come first.
  static constexpr size_t kRequestsWithAnswer = 5;
  std::vector<Request> Requests() {
    constexpr uint32_t kMs = kPatienceMs;
    return {
        {[this] { return QvusAddMenuItem(module, "a", word, kMs); },
         MSG_CONSOLE_MENU_ADD_ITEM,
         {0, 0, 4, 0, 'a', 0}},
        {[this] { return QvusAddMenuItemWithState(module, "a", false, true, word, kMs); },
         MSG_CONSOLE_MENU_ADD_ITEM, Join({Words({kV5, 0, 1}), Text("a")})},
        {[this] { return QvusSetMenuItem(module, "a", true, true, word = 7, kMs); },
         MSG_CONSOLE_MENU_MODIFY_ITEM, Join({Words({kV5, 7, 1, 1}), Text("a")})},
        {[this] { return QvusQueryText(module, "a", word, kMs); }, QVAV_MSG_SESSION_QUERY_TEXT,
         Join({Words({kV4}), Text("a")})},
        {[this] { return QvusRequest0C(module, "a", "b", 7, word, kMs); },
         QVAV_MSG_SESSION_REQUEST_0C, Join({Words({kV5}), Text("a"), Text("b"), Words({7})}),
         QVMA_E_FAILED},
        {[this] { return QvusModifyMenuItem(module, 7, "a", true, false, kMs); },
         MSG_CONSOLE_MENU_MODIFY_ITEM, Join({Words({kV5, 7, 1, 0}), Text("a")})},
        {[this] { return QvusRemoveMenuItem(module, 7, kMs); }, MSG_CONSOLE_MENU_REMOVE_ITEM,
         Words({kV4, 7})},
        {[this] { return QvusRequest07(module, kMs); }, QVAV_MSG_SESSION_REQUEST_07, {}},
        {[this] { return QvusRequest09(module, "a", kMs); }, QVAV_MSG_SESSION_REQUEST_09,
         Join({Words({kV5}), Text("a")}), QVMA_E_FAILED},
        {[this] { return QvusRequest0A(module, 7, kMs); }, QVAV_MSG_SESSION_REQUEST_0A,
         Words({kV5, 7}), QVMA_E_FAILED},
        {[this] { return QvusRequest0B(module, "", kMs); },
         QVAV_MSG_SESSION_REQUEST_0B,
         {0, 0, 5, 0, 0},
         QVMA_E_FAILED},
    };
  }

  BusPeer host{UserSessionOid("1.3.6.1.4.1.6627.11.1.13")};
  uint32_t word = 0;
};

struct BlockingSession : Session {
  // Returns once the request is complete.
  void Ask(uint32_t capacity) {
    REQUIRE(Begin(capacity) == QVMA_OK);
    REQUIRE(completed.Wait(kPatienceMs));
  }

  QvmaStatus Begin(uint32_t capacity) {
    return QvusSendBlockingRequest(module, "a", 7, "xy", 2, answer.data(), capacity, &answerSize,
                                   &completion);
  }

  const Event completed = Event::AutoReset();
  const QvusCompletion completion = {{}, completed.Get()};
  Bytes answer = Words({0});
  uint32_t answerSize = 99;
};

}  // namespace

TEST_CASE_FIXTURE(Session, "each user-session request has its id, its bytes and its failures") {
  for (const Request& request : Requests()) {
    CAPTURE(request.id);
    host.ClearLog();
    CHECK(request.make() == QVMA_OK);
    REQUIRE(host.ReceivedIds() == std::vector{request.id});
    CHECK(host.Received().front().data == request.data);

    ControlSetFailurePlan({.nthCall = 1, .thread = GetCurrentThreadId()});
    CHECK(request.make() == request.withoutDestination);
    ControlSetFailurePlan({});
    test::CheckEveryFailure([&] { return request.make() == QVMA_OK; });
  }
}

TEST_CASE_FIXTURE(Session, "an answer word is stored, and a short one is refused") {
  std::vector<Request> requests = Requests();
  requests.resize(kRequestsWithAnswer);
  for (const Request& request : requests) {
    CAPTURE(request.id);
    AnswerAll({QVMA_OK, Words({42, 43})});
    CHECK(request.make() == QVMA_OK);
    CHECK(word == 42);
    AnswerAll({QVMA_OK, {1, 2, 3}});
    CHECK(request.make() == QVMA_E_INVALID_PARAMETER);
    CHECK(word == 0);
  }

  AnswerAll({QVMA_OK, Words({0})});
  CHECK(QvusRemoveMenuItem(module, 7, kPatienceMs) == QVMA_E_INVALID_PARAMETER);

  AnswerAll({QVMA_E_RETRY_LATER, Words({42})});
  CHECK(QvusAddMenuItem(module, "a", word = 5, kPatienceMs) == QVMA_E_RETRY_LATER);
  CHECK(word == 5);
}

TEST_CASE_FIXTURE(Session, "a user-session request with a bad argument sends nothing") {
  AlertRecord old;
  old.version = 34;
  const QvmaStatus statuses[] = {
      QvusAddMenuItem(module, nullptr, word, 0),
      QvusSetMenuItem(module, nullptr, true, false, word, 0),
      QvusModifyMenuItem(module, 0, "a", true, false, 0),
      QvusQueryText(module, nullptr, word, 0),
      QvusRequest09(module, "", 0),
      QvusRequest0B(module, nullptr, 0),
      QvusRequest0C(module, "a", nullptr, 0, word, 0),
      QvusNotifyAlert(module, &old, 0),
      QvusSendBlockingRequest(module, "a", 0, nullptr, 0, nullptr, 0, &word, nullptr),
  };
  for (const QvmaStatus status : statuses) CHECK(status == QVMA_E_INVALID_PARAMETER);
  CHECK(client.Ping(host.Oid().GetString()));
  CHECK(host.ReceivedIds() == std::vector{kPing});
}

TEST_CASE_FIXTURE(Session, "notifications are posted") {
  constexpr uint32_t kNotify = QVAV_MSG_SESSION_NOTIFY;
  AlertRecord record;
  record.text1 = "a";
  Bytes packed;
  REQUIRE(AlertRecordWrite(&record, packed));

  host.Hold(kNotify);
  CHECK(QvusNotify(module, nullptr, "b", kPatienceMs) == QVMA_OK);
  CHECK(QvusNotifyAlert(module, &record, kPatienceMs) == QVMA_OK);
  host.Release();
  REQUIRE(test::WaitUntil([&] { return host.Count(kNotify) == 2; }));
  CHECK(host.Received()[0].data == Bytes{0, 0, 4, 0, 0, 'b', 0});
  CHECK(host.Received()[1].data == Join({Words({kV4}), packed}));
}

TEST_CASE_FIXTURE(BlockingSession, "a blocking request returns at once and completes later") {
  host.Hold(kBlocking);
  REQUIRE(Begin(4) == QVMA_OK);
  REQUIRE(test::WaitUntil([&] { return host.Count(kBlocking) == 1; }));
  CHECK_FALSE(completed.IsSet());
  host.Release();
  REQUIRE(completed.Wait(kPatienceMs));

  CHECK(host.ReceivedIds() == std::vector{kPing, kBlocking});
  CHECK(host.Received().back().data ==
        Join({Words({kV4}), Text("a"), Words({7, 2}), {'x', 'y'}, Words({4})}));
  CHECK(answerSize == 4);
  CHECK(answer == Words({42}));
}

TEST_CASE_FIXTURE(BlockingSession, "a blocking request completes empty when it gets no answer") {
  const auto before = test::LiveObjects();
  SUBCASE("that fits") { Ask(3); }
  SUBCASE("to its ping") {
    AnswerAll({QVMA_E_TIMEOUT});
    Ask(4);
    CHECK(host.Count(kBlocking) == 0);
  }
  CHECK(answerSize == 0);
  CHECK(answer == Words({0}));
  CHECK(test::LiveObjects() == before);
}
