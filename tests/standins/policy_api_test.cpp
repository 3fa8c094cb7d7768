/*
 * Tests the policy API on variables that start out empty. Packages made by PackGetPackage fill a
 * variable as the manager would, the Qvp calls read and change it, and the package made from it is
 * unpacked again for comparison. Sizes, indexes and types are tried on both sides of their limits,
 * and the error code is checked each time.
 */
#include <doctest/doctest.h>

#include <string>

#include "framework/handles.h"
#include "standins/qvpmapi/policy_format.h"
#include "standins/services/bytes.h"

using namespace standin;

namespace {

// 4000000000 does not fit a signed 32-bit number but does fit an unsigned one, so the OID also
// tests that its parts are read as unsigned.
const PolicyEntry kTable = {
    "1.3.4000000000", PolicyValue::Table(2, {{PolicyValue::Text("name"), PolicyValue::Int(-2)}}),
    PolicyRestriction{2, {PolicyValue::Text("a"), PolicyValue::Text("bc")}}};

// Owns one variable with neither OID nor value; the handle closes it when the test ends.
struct EmptyVariable {
  EmptyVariable() { REQUIRE(QvpCreatePolicyVar(owner.Receive()) == 0); }

  QvpVariable Get() const { return owner.Get(); }
  int Unpack(std::span<const uint8_t> package) const {
    return QchUnpackPolicyGetPackage(Get(), package.data(), package.size());
  }

  UniqueHandle<QvpVariable, QvpClose> owner;
};

}  // namespace

TEST_CASE_FIXTURE(EmptyVariable, "a variable takes only a well-formed OID") {
  // The last one is 2^32, one more than a 32-bit part can hold.
  for (const char* bad : {"", "1.", ".1", "1..2", "1.x", "1.-2", "1 ", "4294967296"}) {
    CHECK_MESSAGE(QvpSetOID(Get(), bad) == QVP_E_INVALID_PARAMETER, std::string(bad));
  }
  char oid[5] = {};
  // The leading zero is dropped, which leaves "1.22": length 4 without the terminator, so a buffer
  // of 4 is too small and one of 5 fits.
  CHECK(QvpSetOID(Get(), "1.022") == 0);
  CHECK(QvpGetOID(Get(), nullptr, 0) == 4);
  CHECK(QvpGetOID(Get(), oid, 4) == QVP_E_BUFFER_TOO_SMALL);
  CHECK(QvpGetOID(Get(), oid, 5) == 0);
  CHECK(std::string(oid) == "1.22");
  CHECK(QvpSetOID(Get() + 1, "1") == QVP_E_INVALID_PARAMETER);
}

TEST_CASE_FIXTURE(EmptyVariable, "a table comes from the manager, grows and goes back") {
  REQUIRE(Unpack(PackGetPackage(kTable)) == 0);
  int rows = 0;
  int columns = 0;
  int number = 0;
  char text[5] = {};
  CHECK(QvpGetTableDimensions(Get(), &rows, &columns) == 0);
  CHECK(columns == 2);
  CHECK(QvpGetCellInt(Get(), 0, 1, &number) == 0);
  CHECK(number == -2);
  CHECK(QvpGetCellStringA(Get(), 0, 0, text, sizeof text) == 0);
  CHECK(std::string(text) == "name");
  CHECK(QvpGetCellInt(Get(), 0, 0, &number) == QVP_E_WRONG_TYPE);
  CHECK(QvpGetCellInt(Get(), 0, 2, &number) == QVP_E_OUT_OF_RANGE);
  CHECK(QvpInsertRow(Get(), rows + 1) == QVP_E_OUT_OF_RANGE);
  // An index equal to the row count appends; one more is out of range.
  CHECK(QvpInsertRow(Get(), rows) == 0);
  CHECK(QvpSetCellStringA(Get(), rows, 1, "new") == 0);

  UniqueHandle<void*, QchFreeMemory> package;
  uint32_t size = 0;
  REQUIRE(QchCreatePolicySetPackage(Get(), package.Receive(), &size) == 0);
  // A package for setting carries no restriction, and the new row's untouched first cell arrives
  // as empty text.
  PolicyEntry expected = {kTable.oid, kTable.value, std::nullopt};
  expected.value.rows.push_back({PolicyValue::Text(""), PolicyValue::Text("new")});
  CHECK(UnpackSetPackage({static_cast<const uint8_t*>(package.Get()), size}) == expected);
}

TEST_CASE_FIXTURE(EmptyVariable, "a value and a choice have their text at byte 8") {
  // Two words, the type and the length, take the first 8 bytes. The length 3 counts the terminator
  // of "bc".
  const Bytes expected = Join({Words({QVP_TYPE_STRING, 3}), Text("bc")});
  uint32_t word = 0;
  QvpRestriction restriction = 0;
  CHECK(QvpGetRestriction(Get(), &word, &restriction) == QVP_E_NO_RESTRICTION);

  const EmptyVariable source;
  REQUIRE(source.Unpack(PackGetPackage(kTable)) == 0);
  REQUIRE(QvpCopy(Get(), source.Get()) == 0);
  REQUIRE(QvpGetRestriction(Get(), &word, &restriction) == 0);
  CHECK(word == 2);
  CHECK(QvpGetNumChoices(restriction) == 2);
  uint32_t size = 0;
  CHECK(QvpGetChoiceSize(restriction, 2, &size) == QVP_E_OUT_OF_RANGE);
  CHECK(QvpGetChoiceSize(restriction, 1, &size) == 0);
  Bytes record(size);
  CHECK(QvpGetChoice(restriction, 1, record.data(), size - 1) == QVP_E_BUFFER_TOO_SMALL);
  CHECK(QvpGetChoice(restriction, 1, record.data(), size) == 0);
  CHECK(record == expected);

  QvpSetStringA(Get(), "bc");
  CHECK(QvpGetValueSize(Get(), &size) == 0);
  record.assign(size, 0);
  CHECK(QvpGetValue(Get(), record.data(), size) == 0);
  CHECK(record == expected);
}

TEST_CASE_FIXTURE(EmptyVariable, "a truncated or lying package leaves the variable as it was") {
  const Bytes whole = PackGetPackage(kTable);
  // Every proper prefix is tried, from no bytes at all up to one byte short.
  for (size_t size = 0; size < whole.size(); ++size) {
    CHECK(Unpack({whole.data(), size}) == QVP_E_BAD_DATA);
  }
  constexpr uint32_t kHuge = 0xFFFFFFFF;
  // Counts far beyond the data that follows, and a type that does not exist.
  for (const Bytes& value : {Words({QVP_TYPE_STRING, kHuge}), Words({QVP_TYPE_TABLE, 0, kHuge}),
                             Words({QVP_TYPE_TABLE, kHuge, kHuge}), Words({99})}) {
    CHECK(Unpack(Join({PackOid("1.2"), value, Words({0})})) == QVP_E_BAD_DATA);
  }
  // The OID 1.2 in those packages was well-formed, yet none of it was kept.
  CHECK(QvpGetOID(Get(), nullptr, 0) == QVP_E_NO_OID);
}
