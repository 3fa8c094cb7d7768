#include <doctest/doctest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "bench/bare_list.h"
#include "tests/support/ratio.h"
#include "tests/support/wait.h"
#include "tests/support/wizard.h"

using namespace standin;

namespace {

test::Wizard FindViruses(test::ModuleHost& host, const std::vector<CString>& names) {
  std::vector<Infection> infections;
  infections.reserve(names.size());
  for (const CString& name : names) {
    infections.push_back({.path = CString("C:\\Files\\") + name, .name = CString("Virus.") + name});
  }
  return test::PlayFullCheck(host, infections);
}

// The seconds that each stretch of `stretch` actions takes, in a phase over `actions` items.
std::vector<double> TimePhase(size_t actions, size_t stretch) {
  constexpr DWORD kPhaseMs = 600'000;
  constexpr uint32_t kFirstActionTask = 1000;
  const test::Stopwatch watch;
  std::vector<double> starts;
  test::ModuleHost host;
  const test::Wizard wizard = FindViruses(host, MakeNames(static_cast<int>(actions) + 1));
  host.service.KeepLog(false);
  host.service.SetObserver([&](const Message& message) {
    const std::optional<ScanRequest> request = DecodeScanRequest(message);
    if (!request) return;
    starts.push_back(watch.Seconds());
    const uint32_t task = kFirstActionTask + starts.size();
    host.AnnounceAction(task);
    host.service.Tell(
        Infection{.task = task, .path = request->targets.front(), .result = RESULT_DISINFECTED});
    host.EndAction(task);
  });
  wizard.StartItemByItem();
  wizard.Next();
  REQUIRE(test::WaitUntil([&] { return test::IsEnabled(wizard.page, IDC_SCAN_NEXT); }, kPhaseMs));
  REQUIRE(wizard.InfoLine().StartsWith("All items"));

  std::vector<double> seconds;
  for (size_t end = stretch; end <= actions; end += stretch) {
    seconds.push_back(starts.at(end) - starts.at(end - stretch));
  }
  return seconds;
}

}  // namespace

TEST_CASE("wizard: a long list step") {
  constexpr int kRows = 10'000;
  constexpr int kRuns = 7;
  const std::vector<CString> names = MakeNames(kRows);
  test::ModuleHost host;
  const test::Wizard wizard = FindViruses(host, names);
  double bare = std::numeric_limits<double>::max();
  double ours = bare;
  for (int run = 0; run < kRuns; ++run) {
    bare = std::min(bare, TimeBareList(names));
    const test::Stopwatch watch;
    wizard.StartItemByItem();
    ours = std::min(ours, watch.Seconds());
    REQUIRE(test::RowCount(wizard.list) == kRows);
    wizard.Back();
  }
  test::ReportRatio("wizard: a list step of 10,000 items against a bare list view", ours / bare,
                    test::Better::Lower, 3, 2);
}

TEST_CASE("wizard: a long phase") {
  const std::vector<double> seconds = TimePhase(2000, 200);
  test::ReportRatio("wizard: the last 200 of 2,000 actions against the first 200",
                    seconds.back() / seconds.front(), test::Better::Lower, 1.5, 1.2);
}
