#include <doctest/doctest.h>

#include "qvavmod/core/policy_values.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "tests/support/bus_log.h"
#include "tests/support/controls.h"
#include "tests/support/linked_plugin.h"
#include "tests/support/pretence.h"
#include "tests/support/sample_texts.h"
#include "tests/support/updates_sheet.h"
#include "tests/support/wait.h"

using standin::PolicyValue;
using standin::Words;
using test::LinkedPlugin;
using test::Oid;
using Plugin = QVMPropertiesDialog;
using Rows = std::vector<std::vector<CString>>;

TEST_CASE("a policy date is a day in local standard time") {
  tm day{};
  day.tm_year = 105;
  day.tm_mon = 2;
  day.tm_mday = 17;
  const time_t expected = mktime(&day);
  for (const char* text : {"2005-03-17", "2005/03/17_02 and more", "2005- 3-177"}) {
    time_t date = 0;
    CHECK(ParsePolicyDate(text, date));
    CHECK(date == expected);
  }
  for (const CString text : {"", "2005-03-1", "2005-13-01", "2005-00-01", "2005-03-32",
                             "2005-03-00", "1900-01-01", "1960-01-01", "yesterday!"}) {
    CAPTURE(text);
    time_t date = 1;
    CHECK_FALSE(ParsePolicyDate(text, date));
    CHECK(date == 0);
  }
}

TEST_CASE("a change touches the settings whose OID contains it") {
  const std::pair<CString, std::vector<CString>> cases[] = {
      {Oid("12.1.22.10.10"), {Oid("12.1.22.10.10")}},
      {Oid("31.1.22.10.1"), {Oid("12.1.22.10.1"), Oid("12.1.22.10.10")}},
      {Oid("12.2"), {Oid("12.2.12"), Oid("12.2.22.3"), Oid("12.2.120")}},
      {Oid("11.1.13"), {Oid("11.1.13.10.1"), Oid("11.1.13.10.2")}},
      {Oid("12.1.22.3.1"), {}},
      {Oid("11.1.22.3"), {}},
  };
  for (const auto& [changed, expected] : cases) {
    std::vector<CString> touched;
    for (const PolicyEntry* setting : Policy::kWatched) {
      if (ChangeTouches(changed, *setting)) touched.emplace_back(setting->oid);
      CHECK(ChangeTouches("1.3.6.1.4.1.6627", *setting));
    }
    CHECK(touched == expected);
  }
}

TEST_CASE_FIXTURE(LinkedPlugin, "each setting has its OID and its value on failure") {
  const struct {
    int (Plugin::*get)();
    const char* arcs;
    int onFailure;
  } cases[] = {
      {&Plugin::GetAlertSetting1, "12.1.111.2.100.200.20.10", 5},
      {&Plugin::GetAlertSetting2, "12.1.111.2.100.200.20.20", 5},
      {&Plugin::GetUpdateAgentStatus, "42.2.12.1", 0},
      {&Plugin::GetReminderDays, "12.1.22.100.20", 7},
      {&Plugin::GetUpdateRoutingPolicy, "12.1.22.17", 20},
      {&Plugin::GetExtraActionRights, "38.1.300.100.200.300.300", 20},
      {&Plugin::GetSpywareActionPolicy, "38.1.300.200.100.200", 8},
      {&Plugin::GetScanActionPolicy, "12.1.112.2.100.20", 8},
      {&Plugin::GetScanLabelPolicy, "12.1.112.2.100.11", 1},
      {&Plugin::GetRootkitDisplayPolicy, "12.1.112.2.300.300", 0},
      {&Plugin::GetRootkitScanPolicy, "12.1.112.2.300.200", 1},
      {&Plugin::GetProductMode, "11.4.25.1", -1},
  };
  Start();
  for (const auto& row : cases) {
    CAPTURE(Oid(row.arcs));
    policy.Set(Oid(row.arcs), 77);
    CHECK((plugin.*row.get)() == 77);
    policy.Set(Oid(row.arcs), "no number");
    CHECK((plugin.*row.get)() == row.onFailure);
  }
  policy.Stop();
  for (const auto& row : cases) CHECK((plugin.*row.get)() == row.onFailure);
  CHECK(plugin.GetProductVariant() == 2);
  CHECK(plugin.CanUserChangeSettings());
  CHECK(plugin.GetPolicyRestriction(standin::policy::kUpdatesAllowed) == 4);
}

TEST_CASE_FIXTURE(LinkedPlugin, "the rights policies decide by who the user is") {
  const struct {
    int value;
    bool administrator;
    bool mayChange;
    bool mayExclude;
  } cases[] = {
      {0, true, false, false}, {1, true, true, true},    {1, false, false, false},
      {2, false, true, true},  {20, false, true, false}, {20, true, true, false},
  };
  policy.Restrict(standin::policy::kUpdatesAllowed, standin::kPolicyHidden);
  Start();
  for (const auto& row : cases) {
    CAPTURE(&row - cases);
    std::optional<test::PretendOrdinaryUser> user;
    if (!row.administrator) user.emplace(GetOwnModule());
    policy.Set(standin::policy::kConsoleRights, row.value);
    policy.Set(standin::policy::kExtraActionRights, row.value);
    CHECK(plugin.CanUserChangeSettings() == row.mayChange);
    CHECK(plugin.MayUseExtraAction() == row.mayExclude);
    CHECK(plugin.GetPolicyRestriction(standin::policy::kUpdatesAllowed) == (row.mayChange ? 1 : 3));
  }
}

TEST_CASE("a restriction hides or locks a control, and gives it back") {
  CWnd parent;
  CWnd control;
  REQUIRE(parent.CreateEx(0, WC_STATICA, "", WS_POPUP, {}, {}));
  REQUIRE(control.CreateEx(0, WC_BUTTONA, "", WS_CHILD | WS_VISIBLE, {}, parent));
  const struct {
    uint32_t word;
    bool locked;
    bool shown;
    bool enabled;
  } cases[] = {{1, false, false, true},
               {2, false, true, false},
               {4, false, true, true},
               {0, true, true, false}};
  for (const auto& row : cases) {
    Plugin::ApplyRestrictionToControl(control, row.word, row.locked);
    CHECK(control.IsShown() == row.shown);
    CHECK(control.IsEnabled() == row.enabled);
  }
}

TEST_CASE_FIXTURE(LinkedPlugin, "an exclusion is listed once, and a refused one is a failure") {
  using namespace standin::policy;
  Start();
  CHECK(plugin.AddToPolicyList(R"(C:\a.exe)"));
  policy.Set(kExclusionsInUse, 0);
  CHECK_FALSE(plugin.AddToPolicyList(R"(c:\A.EXE)"));
  CHECK(policy.GetInt(kExclusionsInUse) == 1);
  CHECK_FALSE(plugin.AddToPolicyList(""));
  CHECK(plugin.AddToPolicyList(R"(C:\b.exe)"));

  CHECK(plugin.AddPolicyTableRow("key", "b", "c", "d"));
  CHECK(plugin.AddPolicyTableRow("KEY", "x", "y", "z"));

  policy.Restrict(kExcludedObjects, standin::kPolicyLocked);
  policy.Restrict(kExcludedSpyware, standin::kPolicyLocked);
  CHECK_FALSE(plugin.AddToPolicyList(R"(C:\c.exe)"));
  CHECK_FALSE(plugin.AddPolicyTableRow("other", "b", "c", "d"));
  CHECK(policy.GetRows(kExcludedObjects) == Rows{{R"(C:\a.exe)"}, {R"(C:\b.exe)"}});
  CHECK(policy.GetRows(kExcludedSpyware) == Rows{{"key", "b", "c", "d"}});

  policy.Set(kExcludedSpyware, 1);
  CHECK_FALSE(plugin.AddPolicyTableRow("key", "b", "c", "d"));
}

TEST_CASE_FIXTURE(LinkedPlugin,
                  "the search for an engine of kind 2 ends at a cell that is no kind") {
  Start();
  const auto hasKind2 = [&](const PolicyValue& first, const PolicyValue& second) {
    policy.Set(standin::policy::kEngines,
               PolicyValue::Table(5, {{{}, {}, first}, {{}, {}, second}}));
    return plugin.HasEngineTableKind2();
  };
  CHECK(hasKind2(PolicyValue::Int(1), PolicyValue::Int(2)));
  CHECK_FALSE(hasKind2(PolicyValue::Int(1), PolicyValue::Int(3)));
  CHECK_FALSE(hasKind2(PolicyValue::Text("2"), PolicyValue::Int(2)));
}

TEST_CASE_FIXTURE(LinkedPlugin,
                  "the statistics of a scan are written, however soon shut-down comes") {
  Start();
  CQAVStatisticsODSPage page(nullptr);
  // The totals include what the increments have counted.
  constexpr uint32_t kTotals = 1;
  constexpr uint32_t kIncrement = 3;
  ScanStatisticsRecord increment;
  increment.kind = kIncrement;
  increment.scanned = 2;
  increment.infected = 4;
  increment.handled1 = 6;
  ScanStatisticsRecord totals;
  totals.kind = kTotals;
  totals.scanned = 3;
  totals.infected = 7;
  totals.handled1 = 11;
  totals.handled2 = 8;
  totals.handled3 = 7;
  page.OnStatistics(&increment);
  page.OnStatistics(&totals);
  plugin.SaveStatisticsToPolicy(page);
  REQUIRE(plugin.Shutdown());
  for (int arc = 1; arc <= 8; ++arc) {
    CHECK(policy.GetInt(Format("1.3.6.1.4.1.6627.12.2.112.13.%d", arc)) == arc);
  }
}

TEST_CASE_FIXTURE(LinkedPlugin, "after shut-down has begun, one failed write ends the statistics") {
  Start();
  const CQAVStatisticsODSPage page(nullptr);
  std::optional<int> writes;
  const test::BusLog log([&](const test::SentMessage& message) {
    if (message.id == standin::MSG_CONSOLE_MENU_REMOVE_ITEM && !writes) {
      writes = 0;
      plugin.SaveStatisticsToPolicy(page);
    }
    if (message.id != standin::MSG_POLICY_SET || !writes) return QVMA_OK;
    ++*writes;
    return QVMA_E_TIMEOUT;
  });
  REQUIRE(plugin.Shutdown());
  CHECK(writes == 1);
}

TEST_CASE_FIXTURE(LinkedPlugin, "the small requests to the service, byte for byte") {
  CHECK_FALSE(plugin.PingService());
  CHECK(plugin.SendCancelScan(7) == QVMA_E_NOT_REGISTERED);
  Start();
  service.SetScripted(true);
  const test::BusLog log;
  CHECK(plugin.PingService());
  CHECK(plugin.SendScanReportRequest(7));
  CHECK(plugin.SendScanResultsClosed(7));
  CHECK(plugin.SendStopScanTask(7) == QVMA_OK);
  CHECK(plugin.SendCancelScan(7) == QVMA_OK);
  plugin.SendScanPageClosed(7);
  CHECK(plugin.SendDatabaseUpdated());
  plugin.SendRestartAnswer(6);
  plugin.SendRestartAnswer(0);

  const CString to = standin::OID_AV_SERVICE;
  const std::vector<test::SentMessage> expected = {
      {to, standin::MSG_PING, {}, 10000, false},
      {to, standin::MSG_SCAN_REPORT_REQUEST, Words({16, 7, 0, 0}), 5000, false},
      {to, standin::MSG_SCAN_RESULTS_CLOSED, Words({16, 7, 0, 0}), 5000, false},
      {to, standin::MSG_STOP_SCAN_TASK, Words({7}), 5000, false},
      {to, standin::MSG_CANCEL_SCAN, Words({8, 7}), 5000, false},
      {to, standin::MSG_SCAN_PAGE_CLOSED, Words({7, 1}), 2000, true},
      {to, standin::MSG_DATABASE_UPDATED, {}, 2000, true},
      {to, standin::MSG_RESTART_PROMPT_ANSWER, Words({6}), 2000, true},
      {to, standin::MSG_RESTART_PROMPT_ANSWER, {}, 2000, true},
  };
  std::vector<test::SentMessage> sent = log.Messages();
  std::erase_if(sent, [&](const test::SentMessage& message) { return message.destination != to; });
  REQUIRE(sent.size() == expected.size());
  for (size_t i = 0; i < sent.size(); ++i) CHECK_MESSAGE(sent[i] == expected[i], "request ", i);
}

TEST_CASE_FIXTURE(test::UpdatesSheet,
                  "a change of a variant's copy of a setting is the setting's") {
  using namespace standin::policy;
  const CString variant = Oid("12.1.300.500");
  const auto copyOf = [&](const char* setting) {
    return variant + CString(setting).Mid(Oid("12.1").GetLength());
  };
  policy.Set(kProductVariant, 2);
  policy.Set(kVariantString, variant);
  policy.Set(copyOf(kReminderInterval), 7);
  policy.Set(copyOf(kRootkitScan), 1);
  Open();
  REQUIRE(test::TextOf(sheet, IDC_UPDATES_DAYS) == "7");
  REQUIRE(test::WaitUntil([&] { return session.Menu().size() == 6; }));

  policy.Set(copyOf(kReminderInterval), 14);
  policy.Set(copyOf(kRootkitScan), 0);
  CHECK(test::WaitUntil([&] { return test::TextOf(sheet, IDC_UPDATES_DAYS) == "14"; }));
  CHECK(test::WaitUntil([&] { return session.Menu().size() == 5; }));
}
