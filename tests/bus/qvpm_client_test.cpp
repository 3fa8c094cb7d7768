/*
 * Policy requests go from a registered client to a policy manager on the same bus, and the tests
 * compare results, output buffers and what the manager received or stored. Some answers are
 * scripted to be short, malformed or absent, to show which error comes back and that nothing is
 * leaked. Change notices travel the other way, to a second module with a pump of its own, whose
 * handler walks them for the test to inspect.
 */
#include "qvavmod/bus/qvpm_client.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "standins/services/policy_manager.h"
#include "tests/bus/bus_fixture.h"
#include "tests/support/leaks.h"

using namespace standin;

namespace {

constexpr char kNumber[] = "1.7.1";
constexpr char kText[] = "1.7.2";
constexpr char kMissing[] = "1.7.3";
constexpr char kData[] = "1.7.4";

struct Policy : test::Client {
  Policy() {
    REQUIRE(manager.Start());
    manager.Set(kNumber, -5);
    manager.Set(kText, CString("hello"));
    // Requests fail with -11 before this call, which is why the test of the set-up uses the plain
    // client fixture.
    QvpmInitialize(module);
  }

  PolicyManager manager;
};

// The variable carries an OID and no value yet. The returned object owns it, so a handle from Get
// on a temporary lasts until the end of the full expression.
PolicyVariable VariableAt(const char* oid) {
  PolicyVariable variable;
  REQUIRE(variable.Create(oid) == 0);
  return variable;
}

std::string OidOf(const PolicyVariable& variable) {
  char oid[100] = {};
  QvpGetOID(variable.Get(), oid, sizeof oid);
  return oid;
}

// Walks each notice that it gets.
class NoticeReader : public QvmaModule {
 public:
  // Leaves while the override and the fields it writes still exist, since a pump thread may be
  // using them.
  ~NoticeReader() override { LeaveBus(); }

  QvmaStatus HandleMessage(QvmaMessage message) override {
    PolicyChangeIterator iterator;
    PolicyVariable variable;
    QvpCreatePolicyVar(variable.Receive());
    oids.clear();
    begun = QvpmBeginChangeNotice(message, iterator);
    // One variable serves the whole walk and takes the OID of each record in turn. The walk is
    // tried even after a failed beginning, to see that it yields nothing.
    while ((ended = QvpmNextChangedOid(iterator, variable.Get())) == 0) {
      oids.push_back(OidOf(variable));
    }
    return QVMA_OK;
  }

  int begun = 0;
  int ended = 0;
  std::vector<std::string> oids;
};

}  // namespace

TEST_CASE_FIXTURE(test::Client, "policy requests need the set-up, a destination and a manager") {
  int value = 3;
  CHECK(QvpmGetInt(module, kNumber, value, 9) == -11);
  CHECK(QvpmUnsubscribeAll(module) == -11);
  QvpmInitialize(module);
  ControlSetFailurePlan({.nthCall = 1});
  CHECK(QvpmUnsubscribeAll(module) == -509);
  CHECK(QvpmGetInt(module, kNumber, value, 9) == static_cast<int>(QVMA_E_UNREACHABLE));
  // A request that fails on the way leaves the output alone; the default of 9 is not used.
  CHECK(value == 3);
}

TEST_CASE_FIXTURE(Policy, "a policy request gives up after the library's time-out") {
  int timeout = 0;
  CHECK(QvpmSetTimeout(0) == -8);
  QvpmGetTimeout(timeout);
  // The refused value has not replaced the earlier time-out.
  CHECK(timeout == 15000);

  CHECK(QvpmSetTimeout(1) == 0);
  // The manager withholds its answer, so the request can end only by the time-out.
  manager.Hold(MSG_POLICY_SET);
  CHECK(QvpmSetInt(module, kNumber, 1) == static_cast<int>(QVMA_E_TIMEOUT));
}

TEST_CASE_FIXTURE(Policy, "the default stands in for a value of another type, not a missing one") {
  int value = 3;
  CHECK(QvpmGetInt(module, kMissing, value, 9) == kPolicyNotFound);
  CHECK(value == 3);
  CHECK(QvpmGetInt(module, kText, value, 9) == QVP_E_WRONG_TYPE);
  CHECK(value == 9);

  const struct {
    const char* oid;
    uint32_t size;
    int result;
    std::string text;
  } cases[] = {
      {kText, 6, 0, "hello"},
      {kText, 5, -2, "before"},
      {kMissing, 6, kPolicyNotFound, "before"},
      {kNumber, 4, QVP_E_WRONG_TYPE, "eng"},
      {kNumber, 3, -2, "en"},
      {kNumber, 0, -2, "before"},
  };
  for (const auto& each : cases) {
    INFO(std::string(each.oid), " into ", each.size);
    char text[] = "before";
    wchar_t wide[] = L"before";
    CHECK(QvpmGetStringA(module, each.oid, text, each.size, "eng") == each.result);
    CHECK(QvpmGetStringW(module, each.oid, wide, each.size, L"eng") == each.result);
    CHECK(text == each.text);
    CHECK(wide == std::wstring(each.text.begin(), each.text.end()));
  }
}

TEST_CASE_FIXTURE(Policy, "values of every type are written and read back") {
  CHECK(QvpmSetInt(module, kNumber, -70000) == 0);
  // -70000 does not fit in 16 bits, so this also shows that the full width and the sign survive.
  CHECK(manager.GetInt(kNumber) == -70000);
  CHECK(QvpmSetIntByOid(module, VariableAt(kNumber).Get(), 4) == 0);
  int value = 0;
  CHECK(QvpmGetIntByOid(module, VariableAt(kNumber).Get(), value, 9) == 0);
  CHECK(value == 4);

  CHECK(QvpmSetStringW(module, kText, L"wide") == 0);
  CHECK(manager.GetText(kText) == CString("wide"));
  CHECK(QvpmSetStringA(module, kText, "narrow") == 0);
  char text[7] = {};
  CHECK(QvpmGetStringByOid(module, VariableAt(kText).Get(), text, sizeof text, "") == 0);
  CHECK(std::string(text) == "narrow");

  CHECK(QvpmSetBinary(module, kData, "a\0b", 3) == 0);
  uint32_t size = 0;
  CHECK(QvpmGetBinary(module, kData, text, sizeof text, &size) == 0);
  // The size is needed here, because the data has a zero byte in the middle.
  CHECK(std::string(text, size) == std::string("a\0b", 3));

  manager.Restrict(kNumber, kPolicyLocked);
  CHECK(QvpmSetInt(module, kNumber, 5) == kPolicyRefused);
}

TEST_CASE_FIXTURE(Policy, "a group write names the variable that failed") {
  const PolicyVariable variables[] = {VariableAt(kText), VariableAt(kNumber)};
  // These handles are borrowed from the variables above, which must outlive the group.
  const QvpVariable group[] = {variables[0].Get(), variables[1].Get()};
  for (const QvpVariable variable : group) QvpSetStringA(variable, "new");
  int index = 0;
  CHECK(QvpmSetGroup(module, group, index) == 0);
  // The group write also changes the type: this variable held a number before.
  CHECK(manager.GetText(kNumber) == CString("new"));

  manager.Restrict(kNumber, kPolicyLocked);
  CHECK(QvpmSetGroup(module, group, index) == kPolicyRefused);
  CHECK(index == 1);

  manager.AnswerWith(MSG_POLICY_SET_GROUP, {QVMA_OK, Words({0})});
  CHECK(QvpmSetGroup(module, group, index) == -503);
  // The answer reports success but is too short to carry an index, so no variable can be named.
  CHECK(index == -1);
}

TEST_CASE_FIXTURE(Policy, "a truncated or lying policy answer is refused and leaves nothing") {
  const Bytes whole = Join({Words({0}), PackGetPackage({kNumber, PolicyValue::Int(1), {}})});
  const struct {
    Answer answer;
    int read;
    int written;
  } cases[] = {
      {{QVMA_OK, {}}, -9, -503},
      {{QVMA_OK, {0, 0, 0}}, -9, -503},
      {{QVMA_OK, Words({0})}, -9, 0},
      {{QVMA_OK, Words({12, 1})}, 12, -503},
      {{QVMA_OK, Bytes(whole.begin(), whole.end() - 1)}, QVP_E_BAD_DATA, -503},
      {{0x04000001, whole}, 0x04000001, 0x04000001},
      {{0, whole}, static_cast<int>(QVMA_E_FAILED), static_cast<int>(QVMA_E_FAILED)},
  };
  // A log that grew with the requests would count as a leak.
  manager.KeepLog(false);
  const auto askAll = [&] {
    for (const auto& each : cases) {
      CAPTURE(&each - cases);
      manager.AnswerWith(MSG_POLICY_GET, each.answer);
      manager.AnswerWith(MSG_POLICY_SET, each.answer);
      PolicyVariable variable = VariableAt(kText);
      CHECK(QvpmFetchVar(module, kNumber, variable) == each.read);
      // The variable held an OID before the call, so this shows that a failed fetch releases what
      // it was given.
      CHECK_FALSE(variable);
      CHECK(QvpmSetInt(module, kNumber, 1) == each.written);
    }
  };
  CHECK(test::LeaksOf(askAll) == test::kNoLeaks);
}

TEST_CASE_FIXTURE(Policy, "a policy operation reports whichever library call fails") {
  manager.KeepLog(false);
  int value = 0;
  char text[10];
  const PolicyVariable oid = VariableAt(kNumber);
  // The failures are planned for the test's own thread, so the manager's thread goes on answering.
  test::CheckEveryFailure([&] { return QvpmGetInt(module, kNumber, value, 0) == 0; });
  test::CheckEveryFailure(
      [&] { return QvpmGetStringA(module, kText, text, sizeof text, "") == 0; });
  test::CheckEveryFailure([&] { return QvpmSetIntByOid(module, oid.Get(), 1) == 0; });
  test::CheckEveryFailure([&] { return QvpmSetStringA(module, kText, "a") == 0; });
  test::CheckEveryFailure([&] { return QvpmSubscribe(module, oid.Get()) == 0; });
}

TEST_CASE_FIXTURE(Policy, "subscriptions are made, also to everything, and ended") {
  PolicyVariable noOid;
  REQUIRE(QvpCreatePolicyVar(noOid.Receive()) == 0);
  CHECK(QvpmSubscribe(module, VariableAt("1.7").Get()) == 0);
  // A variable without an OID asks for every change, and reaches the manager as an empty OID.
  CHECK(QvpmSubscribe(module, noOid.Get()) == 0);
  CHECK(manager.Subscriptions() == std::vector<CString>{"1.7", ""});
  CHECK(QvpmUnsubscribeAll(module) == 0);
  CHECK(manager.Subscriptions().empty());
}

TEST_CASE_FIXTURE(Policy, "a change notice yields its whole records and no more") {
  NoticeReader reader;
  // The fixture's client runs no pump, so a second module receives the notices.
  REQUIRE(reader.Initialize("1.8", 0, nullptr) == QVMA_OK);
  REQUIRE(reader.StartMessagePump(nullptr) == QVMA_OK);

  const Bytes header = {0, 0, 0, 0, 1, 0};  // The count of 1 is not what ends the walk.
  // After two bytes come a 16-bit count of arcs and one word per arc, so this record reads as
  // "1.70000".
  const Bytes first = Join({{9, 9, 2, 0}, Words({1, 70000})});
  const Bytes second = Join({{9, 9, 3, 0}, Words({4, 5, 6})});
  const struct {
    Message notice;
    int begun;
    std::vector<std::string> oids;
  } cases[] = {
      {{MSG_POLICY_CHANGED, Join({header, first, second})}, 0, {"1.70000", "4.5.6"}},
      {{MSG_POLICY_CHANGED, Join({header, first, {9, 9, 1}})}, 0, {"1.70000"}},
      {{MSG_POLICY_CHANGED, Join({header, {9, 9, 1, 0, 5, 0, 0}})}, 0, {}},
      {{MSG_POLICY_CHANGED, Join({header, {9, 9, 255, 255}, second})}, 0, {}},
      {{MSG_POLICY_CHANGED, header}, 0, {}},
      {{MSG_POLICY_CHANGED, {0, 0, 0, 0, 1}}, -9, {}},
      {{MSG_POLICY_CHANGED, {}}, -9, {}},
      {{MSG_POLICY_GET, Join({header, first})}, -8, {}},
  };
  for (const auto& each : cases) {
    CAPTURE(&each - cases);
    REQUIRE(manager.Send("1.8", each.notice).status == QVMA_OK);
    CHECK(reader.begun == each.begun);
    CHECK(reader.oids == each.oids);
    // The same code marks the proper end and a broken record, so a caller cannot tell them apart
    // by it.
    CHECK(reader.ended == -9);
  }
}

TEST_CASE_FIXTURE(Policy, "a block is copied only when it fits") {
  Bytes buffer = Words({7, 7});
  uint32_t size = 0;
  manager.AnswerWith(MSG_POLICY_QUERY_BLOCK, {QVMA_OK, Words({1, 2})});
  // A null buffer without capacity is a question about the size, and succeeds.
  CHECK(QvpmQueryBlock(module, nullptr, 0, size, 33) == 0);
  CHECK(size == 8);
  CHECK(manager.Received().back().data == Words({33}));
  // One byte too few copies nothing, not even the word that would fit.
  CHECK(QvpmQueryBlock(module, buffer.data(), 7, size, 0) == -2);
  CHECK(buffer == Words({7, 7}));
  CHECK(QvpmQueryBlock(module, buffer.data(), 8, size, 0) == 0);
  CHECK(buffer == Words({1, 2}));
  manager.AnswerWith(MSG_POLICY_QUERY_BLOCK, {});
  CHECK(QvpmQueryBlock(module, buffer.data(), 8, size, 0) == -503);
}

TEST_CASE_FIXTURE(Policy, "an OID is exchanged, and a file is submitted by its full path") {
  const PolicyVariable variable = VariableAt(kNumber);
  manager.AnswerWith(MSG_POLICY_QUERY_OID, {QVMA_OK, Join({Words({0}), PackOid(kText)})});
  CHECK(QvpmQueryOid(module, variable.Get()) == 0);
  CHECK(manager.Received().back().data == PackOid(kNumber));
  // The answer's OID replaces the one in the caller's variable, which served as the question.
  CHECK(OidOf(variable) == kText);

  manager.AnswerWith(MSG_POLICY_SUBMIT_FILE, {QVMA_OK, Words({6})});
  CHECK(QvpmSubmitFilePath(module, R"(C:\a\..\b)") == 6);
  // The path is made absolute and loses its "..", and travels without a terminator.
  CHECK(manager.Received().back().data == Bytes{'C', ':', '\\', 'b'});
  // With MAX_PATH characters there is no room for the terminator, and the request fails before a
  // message is sent; the count below stays at 1.
  CHECK(QvpmSubmitFilePath(module, std::string(MAX_PATH, 'x').c_str()) == -2);
  CHECK(manager.Count(MSG_POLICY_SUBMIT_FILE) == 1);
}
