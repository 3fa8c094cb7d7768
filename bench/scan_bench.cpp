#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "framework/format.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/input.h"
#include "tests/support/leaks.h"
#include "tests/support/module_host.h"
#include "tests/support/ratio.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace {

using namespace standin;
using test::Better;

constexpr uint32_t kObjects = 100'000;

struct Scan : test::ModuleHost {
  Scan() {
    service.SetScripted(true);
    client.KeepLog(false);
    Start();
    Open();
  }

  void Open() {
    service.Tell(TaskStarted{});
    page = test::WaitForWindowHolding(IDC_SCAN_STATUS);
  }

  void WaitForCount(int id, uint32_t count) const {
    REQUIRE(test::WaitUntil([&] { return test::TextOf(page, id) == Format("%u", count); }));
  }

  void SendObjects(const CString& destination, uint32_t count) {
    for (uint32_t each = 0; each < count; ++each) {
      ++sent;
      service.Send(destination,
                   Encode(ScanObject{.scanned = sent, .path = Format("C:\\Files\\%u.txt", sent)}));
    }
  }

  void ShowObjects(uint32_t count) {
    SendObjects(UiModuleOid(), count);
    WaitForCount(IDC_SCAN_SCANNED_COUNT, sent);
  }

  // Until a fresh page has counted them all.
  double TimeDetections(uint32_t count) {
    service.Tell(ScanFinished{});
    REQUIRE(test::WaitUntil([this] { return test::TextOf(page, IDCANCEL) == "Close"; }));
    test::Click(page, IDCANCEL);
    Open();
    const test::Stopwatch watch;
    for (uint32_t each = 0; each < count; each += 2) {
      service.Tell(Infection{.path = Format("C:\\Files\\%u.exe", each)});
      service.Tell(Spyware{.path = Format("C:\\Files\\%u.dll", each)});
    }
    WaitForCount(IDC_SCAN_SPYWARE_COUNT, count / 2);
    return watch.Seconds();
  }

  HWND page = nullptr;
  uint32_t sent = 0;
};

}  // namespace

TEST_CASE_FIXTURE(Scan, "scan: a flood of objects") {
  // In turns, so that a change in the machine's load falls on both.
  constexpr uint32_t kTurns = 5;
  double idle = 0;
  double shown = 0;
  std::vector<int> heapBlocks;
  for (uint32_t turn = 0; turn < kTurns; ++turn) {
    idle += test::BestSeconds([this] { SendObjects(client.Oid(), kObjects / kTurns); }, 1);
    shown += test::BestSeconds([this] { ShowObjects(kObjects / kTurns); }, 1);
    heapBlocks.push_back(test::CountResources().heapBlocks);
  }
  test::ReportRatio("scan: rate of objects, against a module that does nothing", idle / shown,
                    Better::Higher, 0.75, 0.9);
  test::ReportRatio("scan: memory after 100,000 objects, against 20,000",
                    static_cast<double>(heapBlocks.back()) / heapBlocks.front(), Better::Lower,
                    1.02, 1.005);
}

TEST_CASE_FIXTURE(Scan, "scan: a click during a flood") {
  constexpr int kClicks = 9;
  constexpr double kLimitSeconds = 0.1;
  const Event cancelled = Event::AutoReset();
  service.SetObserver([&](const Message& message) {
    if (message.id == MSG_CANCEL_SCAN) cancelled.Set();
  });
  REQUIRE(test::Activate(page));
  WorkerThread flood;
  REQUIRE(flood.Start([this] {
    while (!IsStopRequested()) SendObjects(UiModuleOid(), 100);
  }));

  double slowest = 0;
  for (int click = 0; click < kClicks; ++click) {
    const CString before = test::TextOf(page, IDC_SCAN_SCANNED_COUNT);
    CHECK(test::WaitUntil([&] {
      const CString count = test::TextOf(page, IDC_SCAN_SCANNED_COUNT);
      return count != before && count != "0" && test::IsEnabled(page, IDCANCEL);
    }));
    const test::Stopwatch watch;
    test::ClickMouse(test::Control(page, IDCANCEL));
    CHECK(cancelled.Wait(test::kPatienceMs));
    slowest = std::max(slowest, watch.Seconds());
    // The page takes this for a task that goes on, and offers Cancel again.
    service.Tell(TaskStarted{});
  }
  CHECK(flood.Stop(test::kPatienceMs));
  service.SetObserver({});
  test::ReportRatio("scan: slowest click during a flood, against 100 ms", slowest / kLimitSeconds,
                    Better::Lower, 1, 0.5);
}

TEST_CASE_FIXTURE(Scan, "scan: many detections") {
  constexpr int kRuns = 3;
  std::vector<double> few;
  std::vector<double> many;
  for (int run = 0; run < kRuns; ++run) {
    few.push_back(TimeDetections(1'000));
    many.push_back(TimeDetections(10'000));
  }
  test::ReportRatio("scan: ten times the detections",
                    std::ranges::min(many) / std::ranges::min(few), Better::Lower, 13, 10.5);
}
