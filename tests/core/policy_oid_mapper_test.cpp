#include "qvavmod/core/policy_oid_mapper.h"

#include <doctest/doctest.h>

#include "qvavmod/bus/qvma_module.h"
#include "qvavmod/bus/qvpm_client.h"
#include "tests/support/pretence.h"
#include "tests/support/product.h"
#include "tests/support/sample_texts.h"

namespace {

using test::Oid;

struct Mapping : test::Product {
  Mapping() {
    REQUIRE(client.Initialize("1.2.3", 0, nullptr) == QVMA_OK);
    module = client.GetBusHandle();
    REQUIRE(QvpmInitialize(module) == 0);
  }

  void SetProductOid(const char* value) const {
    installation.Remove(standin::kAntiVirusKey, "ProductOID");
    if (value != nullptr) installation.Set(standin::kAntiVirusKey, "ProductOID", value);
  }

  void Read(const CString& oid, int times = 1) {
    int value = 0;
    for (int i = 0; i < times; ++i) mapper.GetInt(module, oid.GetString(), value, 0);
  }

  QvmaModule client;
  QvmaModuleHandle module = 0;
  CPolicyOidMapper mapper;
};

}  // namespace

TEST_CASE_FIXTURE(Mapping, "an OID is mapped by flavour and variant, where a value exists") {
  const struct {
    const char* productOid;
    const char* variant;  // Null for none.
    const char* asked;
    const char* existing;
    const char* read;
  } cases[] = {
      {"31", nullptr, "12.1.22.11", "9", "31.1.22.11"},
      {"31", "12.1.300.500", "11.1.14.1", "9", "31.1.14.1"},
      {"31", nullptr, "38.1.300", "9", "31.1.300"},
      {"12", nullptr, "12.1.22.11", "12.1.300.500.22.11", "12.1.22.11"},
      {"12", "12.1.300.500", "12.1.22.11", "12.1.300.500.22.11", "12.1.300.500.22.11"},
      {"12", "12.1.300.500", "12.1.22.12", "9", "12.1.22.12"},
      {"12", "12.1.300.300", "38.1.7", "38.1.600.300.7", "38.1.600.300.7"},
      {"12", "12.1.300.500", "38.1.7", "38.1.600.500.7", "38.1.600.500.7"},
      {"12", "12.1.300.900", "38.1.7", "38.1.600.900.7", "38.1.600.900.7"},
      {"12", "12.1.300.700", "38.1.7", "38.1.600.700.7", "38.1.7"},
      {"12", "12.1.300.500", "12.1.2", "12.1.300.500.2", "12.1.300.500.2"},
      {"12", "12.1.300.500", "12.10.200.60", "12.1.300.5000.200.60", "12.1.300.5000.200.60"},
      {"12", "12.1.300.500", "12.1", "12.1.300.500", "12.1"},
      {"12", "12.1.300.500", "12.2.12", "12.1.300.500.12", "12.2.12"},
  };
  for (const auto& row : cases) {
    SetProductOid(row.productOid);
    policy.Set(Oid("12.1.300.50"), row.variant != nullptr ? Oid(row.variant) : "1");
    policy.Set(Oid(row.existing), 1);
    CPolicyOidMapper fresh;
    fresh.DetectProduct(module);
    int value = 0;
    fresh.GetInt(module, Oid(row.asked).GetString(), value, 0);
    CHECK(policy.Reads().back() == Oid(row.read));
  }
}

TEST_CASE_FIXTURE(Mapping, "a change in a variant's copy is taken back to the OID of its setting") {
  const struct {
    const char* productOid;
    const char* variant;  // Null for none.
    const char* changed;
    const char* setting;
  } cases[] = {
      {"12", "12.1.300.500", "12.1.300.500.22.11", "12.1.22.11"},
      {"12", "12.1.300.500", "12.1.300.500", "12.1"},
      {"12", "12.1.300.500", "12.1.22.11", "12.1.22.11"},
      {"12", "12.1.300.500", "12.1.300.50", "12.1.300.50"},
      {"12", "12.1.300.300", "38.1.600.300.7", "38.1.7"},
      {"12", "12.1.300.300", "38.1.600.500.7", "38.1.600.500.7"},
      {"12", nullptr, "12.1.300.500.22.11", "12.1.300.500.22.11"},
      {"31", "12.1.300.500", "12.1.300.500.22.11", "12.1.300.500.22.11"},
  };
  for (const auto& row : cases) {
    CAPTURE(row.changed);
    SetProductOid(row.productOid);
    policy.Set(Oid("12.1.300.50"), row.variant != nullptr ? Oid(row.variant) : "1");
    CPolicyOidMapper fresh;
    fresh.DetectProduct(module);
    CHECK(CString(fresh.UnmapOid(Oid(row.changed).GetString()).c_str()) == Oid(row.setting));
  }
}

TEST_CASE_FIXTURE(Mapping, "the flavour comes from the registry, or else from policy") {
  const struct {
    const char* productOid;
    const char* standardBefore;
    const char* alternativeBefore;
    ProductFlavour flavour;
    const char* standardAfter;
    const char* alternativeAfter;
  } cases[] = {
      {"31", "", "", ProductFlavour::Alternative, "", "6.13"},
      {"31", "", "5.0", ProductFlavour::Alternative, "", "5.0"},
      {"310", "", "5.0", ProductFlavour::Standard, "6.13", "5.0"},
      {nullptr, "", "50", ProductFlavour::Alternative, "", "50"},
      {nullptr, "", "5", ProductFlavour::Standard, "", "5"},
  };
  for (const auto& row : cases) {
    CAPTURE(&row - cases);
    SetProductOid(row.productOid);
    policy.Set(Oid("12.2.1"), row.standardBefore);
    policy.Set(Oid("31.2.1"), row.alternativeBefore);
    CPolicyOidMapper fresh;
    fresh.DetectProduct(module);
    CHECK(fresh.GetFlavour() == row.flavour);
    CHECK(policy.GetText(Oid("12.2.1")) == row.standardAfter);
    CHECK(policy.GetText(Oid("31.2.1")) == row.alternativeAfter);
  }

  SetProductOid("31");
  const test::PretendWindows98 windows98;
  mapper.DetectProduct(module);
  CHECK(mapper.GetFlavour() == ProductFlavour::Standard);
}

TEST_CASE_FIXTURE(Mapping, "thirty failures in a row detect the product again") {
  mapper.DetectProduct(module);
  SetProductOid("31");
  Read(Oid("12.9"), 29);
  Read(standin::policy::kProductMode);
  Read(Oid("12.9"), 29);
  CHECK(mapper.GetFlavour() == ProductFlavour::Standard);
  Read(Oid("12.9"));
  CHECK(mapper.GetFlavour() == ProductFlavour::Alternative);
}

TEST_CASE_FIXTURE(Mapping, "a subscription covers a remapped OID that has no value yet") {
  policy.Set(standin::policy::kProductVariant, 3);
  policy.Set(Oid("12.4.300.50"), Oid("12.1.300.900"));
  mapper.DetectProduct(module);
  CHECK(mapper.Subscribe(module, standin::policy::kUpdatesAllowed) == 0);
  SetProductOid("31");
  mapper.DetectProduct(module);
  CHECK(mapper.Subscribe(module, standin::policy::kUpdatesAllowed) == 0);
  CHECK(policy.Subscriptions() ==
        std::vector{Oid("12.1.22.11"), Oid("12.1.300.900.22.11"), Oid("31.1.22.11")});
}

TEST_CASE_FIXTURE(Mapping, "a remapped OID is used only when it fits, and can bring its value") {
  const CString asked = Oid("12.1.7");
  const CString remapped = Oid("12.1.300.500.7");
  policy.Set(Oid("12.1.300.50"), Oid("12.1.300.500"));
  policy.Set(remapped, 42);
  mapper.DetectProduct(module);
  PolicyVariable variable;
  REQUIRE(variable.Create("1.2") == 0);
  std::vector<char> buffer(remapped.GetLength());
  uint32_t flags = 9;

  mapper.MapOidEx(asked.GetString(), buffer, 4, &flags, variable.Get());
  CHECK(buffer.data() == asked);
  CHECK(flags == 0);

  buffer.push_back('x');
  mapper.MapOidEx(asked.GetString(), buffer, 4, &flags, variable.Get());
  CHECK(buffer.data() == remapped);
  CHECK(flags == 7);
  int value = 0;
  QvpGetInt(variable.Get(), &value);
  CHECK(value == 42);
  CHECK(CString(mapper.SetBaseOid(nullptr)).IsEmpty());
}
