/*
 * Forges the messages that a flood sends to the module. Each maker draws the fields of one record
 * from the Forger, mixing plausible values with arbitrary ones, and encodes them in the right
 * layout; damage to the encoded bytes is left to the caller. The makers keep no state of their
 * own, so the caller must set the Forger's tasks and awaited paths before it draws. The table at
 * the end gives each maker the weight and effect by which a flood chooses.
 */
#include "tests/support/hostile_records.h"

#include "framework/format.h"
#include "standins/services/policy_manager.h"
#include "standins/services/scan_records.h"

namespace test {
namespace {

using namespace standin;

// The strangers are few too, so that records meet the pages that others have opened.
uint32_t Task(Forger& m) {
  // About 6 in 100 draws end here. A quarter of the others take kDefaultTask or the number after
  // it, which leaves about 70 in 100 for the two tasks that the Forger knows.
  if (m.OneIn(16)) return m.OneOf({kRealTimeTask, kNoTask});
  return m.OneIn(4) ? kDefaultTask + m.Below(2) : m.OneOf({m.pageTask, m.latestTask});
}

uint32_t Options(Forger& m) {
  return m.NumberOr(m.OneOf({option::kFullCheck, option::kFullCheck, kItemAction, option::kSpyware,
                             option::kHidden, option::kTarget | option::kRecentTarget}));
}

CString Path(Forger& m) {
  // The list is empty until a request has named items, and nothing can be drawn from it then.
  if (!m.awaitedPaths.empty() && m.OneIn(4)) return m.Among(m.awaitedPaths);
  return m.TextOr(m.OneOf({Infection().path, Spyware().path, Format("C:\\%u.exe", m.Number())}));
}

std::vector<CString> Targets(Forger& m) {
  std::vector<CString> targets(m.OneOf({0, 1, 1, 2, 30}));
  for (CString& target : targets) target = m.TextOr("C:\\");
  return targets;
}

template <uint32_t Id>
Message MakeStart(Forger& m) {
  // Braces evaluate their members from left to right, so the draws follow the order of the fields.
  // Moving a field changes what a seed yields from there on.
  return Encode(ScanStart{Id, Task(m), m.NumberOr(m.Below(8)), Options(m), Targets(m)});
}

Message MakeTaskStarted(Forger& m) { return Encode(TaskStarted{Task(m), Options(m)}); }

Message MakeTaskInfo(Forger& m) {
  return Encode(TaskInfo{Task(m), m.OneOf({kNoTask, Task(m)}), m.Number(), m.Number(),
                         static_cast<uint8_t>(m.Number()), Targets(m)});
}

Message MakeObject(Forger& m) {
  return Encode(ScanObject{Task(m), Options(m), m.Number(), Path(m)});
}

template <uint32_t Id>
Message MakeStatistics(Forger& m) {
  return Encode(Statistics{Id, Task(m), m.NumberOr(0), m.NumberOr(m.Below(5)), m.Number(),
                           m.Number(), m.Number(), m.Number(), m.Number(), m.Number(), Path(m)});
}

template <uint32_t Id>
Message MakeInfection(Forger& m) {
  const Infection usual = m.OneIn(4) ? AsSuspected({}) : Infection();
  return Encode(Infection{Id, Task(m), Path(m), m.TextOr(usual.name), m.TextOr(usual.detail),
                          m.NumberOr(m.OneOf({RESULT_NONE, m.Below(6)})), m.NumberOr(0),
                          m.NumberOr(0), m.NumberOr(usual.itemFlags), m.NumberOr(usual.actionFlags),
                          !m.OneIn(4)});
}

Message MakeSpyware(Forger& m) {
  const Spyware usual;
  return Encode(Spyware{Task(m), Path(m), m.TextOr(m.OneOf({"adware", "riskware", "cookie"})),
                        m.TextOr(usual.category), m.NumberOr(0), m.OneIn(8),
                        m.NumberOr(usual.flags), static_cast<int>(m.Number()), m.Text(), m.Text()});
}

Message MakeActionStatus(Forger& m) {
  return Encode(ActionStatus{Task(m), m.OneOf({0U, kCodeRestartNeeded, m.Number()})});
}

Message MakeFinished(Forger& m) {
  return Encode(ScanFinished{Task(m), Options(m), m.Number(), m.NumberOr(m.Below(3))});
}

Message MakeReportPath(Forger& m) { return Encode(ReportPath{Task(m), Path(m)}); }

Message MakeUpdateResult(Forger& m) {
  // Gives 0 to 7 or 1000 to 1007 where NumberOr keeps the usual value.
  return Encode(UpdateResult{m.NumberOr(m.OneOf({0U, 1000U}) + m.Below(8)), m.Number()});
}

Message MakeScanCommand(Forger& m) {
  const uint32_t process = m.NumberOr(GetCurrentProcessId());
  return Encode(ScanCommand{m.NumberOr(option::kRecentTarget), process, m.Number(), Path(m)});
}

Message MakeChangeNotice(Forger& m) {
  const CString known = m.OneOf({policy::kRoot, policy::kEngines, policy::kDatabaseSerial,
                                 policy::kReminderOn, policy::kReminderInterval, policy::kSite});
  CString stranger = "1";
  // With 100 arcs of a dot and up to ten digits each, the name reaches at most 1 + 100 * 11 = 1101
  // characters. With no arcs it stays "1".
  for (int arcs = m.OneOf({0, 6, 100}); arcs > 0; --arcs) stranger += Format(".%u", m.Number());
  return EncodeChangeNotice({known, stranger});
}

template <uint32_t Id>
Message MakeWord(Forger& m) {
  return {Id, Words({m.Number()})};
}

Message MakeUnknown(Forger& m) {
  return {m.OneOf({MSG_UI_HELLO, MSG_SCAN_REQUEST, MSG_POLICY_GET, m.Number()}), Text(m.Text())};
}

using enum RecordKind::Effect;

// The weights add up to 2258, of which 48 belong to kinds that upset: about one record in 47. The
// first half of a flood draws from the kinds marked Feeds, so a wrong mark would drive the module
// out of the state under test too early.
constexpr RecordKind kKinds[] = {
    {Upsets, 4, MakeStart<MSG_SCAN_START_QUERY>},
    {Upsets, 4, MakeStart<MSG_SCAN_STARTED>},
    {Upsets, 6, MakeTaskStarted},
    {Upsets, 4, MakeTaskInfo},
    {Feeds, 400, MakeObject},
    {Feeds, 300, MakeStatistics<MSG_SCAN_PROGRESS>},
    {Feeds, 300, MakeStatistics<MSG_SCAN_PROGRESS_NOTICE>},
    {Upsets, 10, MakeStatistics<MSG_SCAN_STATUS>},
    {Upsets, 10, MakeFinished},
    {Feeds, 200, MakeInfection<MSG_SCAN_INFECTION>},
    {Feeds, 200, MakeInfection<MSG_INFECTION_FOUND>},
    {Feeds, 200, MakeInfection<MSG_ITEM_ACTION_RESULT>},
    {Feeds, 200, MakeSpyware},
    {Feeds, 200, MakeActionStatus},
    {Feeds, 100, MakeReportPath},
    {Upsets, 4, MakeUpdateResult},
    {Upsets, 4, MakeScanCommand},
    {Feeds, 10, MakeChangeNotice},
    {Upsets, 1, MakeWord<MSG_CONSOLE_MENU_ITEM_SELECTED>},
    {Upsets, 1, MakeWord<MSG_RESTART_PROMPT>},
    {Feeds, 20, MakeWord<MSG_SERVICE_NOTICE_0D>},
    {Feeds, 20, MakeWord<MSG_QUERY_VALUE>},
    {Feeds, 20, MakeWord<MSG_SET_VALUE>},
    {Feeds, 20, MakeWord<MSG_PING>},
    {Feeds, 20, MakeUnknown},
};

}  // namespace

// The table has static storage, so callers may keep pointers to its entries.
std::span<const RecordKind> HostileRecordKinds() { return kKinds; }

}  // namespace test
