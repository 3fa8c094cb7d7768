#include "tests/support/hostile_round.h"

#include <doctest/doctest.h>

#include <algorithm>

#include "framework/format.h"
#include "framework/path.h"
#include "framework/window.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fault_watch.h"
#include "tests/support/hostile_records.h"
#include "tests/support/hostile_settings.h"
#include "tests/support/shell_spy.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test {
namespace {

using namespace standin;

constexpr uint32_t kInputsPerRound = 30;
constexpr uint32_t kRecordsInFlight = 200;
// A flood leaves hundreds of detections, each with an alert of its own. The rest stay open.
constexpr int kMostAlertsClosed = 3;
// Far from all that a flood has announced in the service's name.
constexpr uint32_t kUnusedTask = 1'234'567;

bool IsAlert(HWND window) { return GetDlgItem(window, IDC_ALERT_DETAILS) != nullptr; }

std::vector<HWND> UsableControls(HWND window) {
  std::vector<HWND> controls;
  const WNDENUMPROC collect = [](HWND control, LPARAM list) WINAPI {
    if (IsWindowVisible(control) && IsWindowEnabled(control) &&
        (Window(control).GetStyle() & (WS_TABSTOP | BS_AUTORADIOBUTTON)) != 0) {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
    }
    return TRUE;
  };
  EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

CString Describe(HWND window) {
  CString line = Format("%s '%s'%s", Window(window).GetClass(), TextOf(window),
                        IsWindowEnabled(window) ? "" : ", disabled");
  for (const HWND control : UsableControls(window)) line += Format(" [%s]", TextOf(control));
  return line;
}

// Works one control of one window, or lets time pass.
void MeddleOnce(Mischief& mischief) {
  std::vector<HWND> windows = VisibleWindows();
  std::erase_if(windows, [](HWND window) { return !IsWindowEnabled(window); });
  if (windows.empty()) return;
  const HWND window = mischief.Among(windows);
  const std::vector<HWND> controls = UsableControls(window);
  if (controls.empty() || mischief.OneIn(8)) {
    user::LetTimePass();
    return;
  }
  const HWND control = mischief.Among(controls);
  if (Window(control).GetId() == IDC_SCAN_LIST) {
    user::Post(control, WM_KEYDOWN, mischief.OneOf({VK_HOME, VK_DOWN, VK_END}));
    user::Post(window, WM_COMMAND, ID_ITEM_DETAILS);
  } else if (Window(control).GetClass().EqualsNoCase(WC_BUTTONA)) {
    user::Press(control);
  }
}

using Kinds = std::vector<const RecordKind*>;

// Each kind that is `wanted`, as often as its weight says.
Kinds Mix(const std::function<bool(const RecordKind&)>& wanted) {
  Kinds mixture;
  for (const RecordKind& kind : HostileRecordKinds()) {
    if (wanted(kind)) mixture.insert(mixture.end(), kind.weight, &kind);
  }
  return mixture;
}

class Round : ModuleHost {
 public:
  explicit Round(uint32_t seed) : forger(seed), watch(Library()), shell(Library()) {}
  ~Round() { Stop(); }

  HostileOutcome Play(const HostileState& state, uint32_t records) {
    SpoiltReads spoilt;
    {
      const HostileSettings settings(*this, Library(), forger.Below(UINT32_MAX));
      if (state.road) Reach(state);
      service.SetScripted(true);
      settings.SpoilPolicy();
      if (!state.road) JoinBus();
      const bool ofAlert = state.road == Road::Alert || state.road == Road::Restart;
      forger.pageTask = ofAlert ? kRealTimeTask : AntiVirusService::kFirstTask;
      Flood(records, settings);
      WaitUntilReady();
      spoilt = HostileSettings::Reads();
    }
    // Every round reads policy and texts, so one that spoils none of them has missed the module.
    // Only a spyware item leads it to the catalogue: the callers know which rounds show one.
    CHECK_MESSAGE(spoilt.answers > 0, "no spoilt policy answer reached the module");
    CHECK_MESSAGE(spoilt.texts > 0, "no spoilt text reached the module");
    const bool works = CalmDown() && ScanNormally();
    Stop();
    CHECK(watch.Count() == 0);
    // Half of the records are damaged. A flood that ends at the decoders would prove little.
    CHECK(watch.DroppedRecords() < records / 4);
    return {works && watch.Count() == 0, watch.DroppedRecords(), spoilt};
  }

 private:
  void JoinBus() {
    Initialize();
    REQUIRE(WaitUntil([this] { return service.Tell(Message{MSG_PING}).status == QVMA_OK; }));
  }

  void Reach(const HostileState& state) {
    Start();
    Flow flow(*this, *state.road);
    while (flow.StepsTaken() < state.steps) REQUIRE(WaitUntil([&flow] { return flow.Step(); }));
    // Now and then the request is quicker, and the round plays the other state once more.
    service.SetScripted(state.waiting);
    service.HoldScans();
    REQUIRE(WaitUntil(user::IsInputTaken));
  }

  // The first half leaves the state alone as far as it can. In the second anything comes.
  void Flood(uint32_t records, const HostileSettings& settings) {
    const Kinds feeding =
        Mix([](const RecordKind& kind) { return kind.effect == RecordKind::Effect::Feeds; });
    // Some kinds are left out, or the same few would always decide where the module goes.
    const Kinds mixture = Mix([this](const RecordKind& /*kind*/) { return !forger.OneIn(3); });
    const std::span<const RecordKind> kinds = HostileRecordKinds();
    const size_t firstKind = forger.Below(kinds.size());

    TakeAim();
    while (forged < records / 2) Forge(*forger.Among(feeding));
    for (size_t each = 0; each < kinds.size(); ++each) {
      Forge(kinds[(firstKind + each) % kinds.size()]);
    }
    while (forged < records) {
      Forge(*forger.Among(mixture));
      if (!forger.OneIn(records / 2 / kInputsPerRound + 1)) continue;
      AwaitPump();
      Mischief hand(forger.Below(UINT32_MAX));
      MeddleOnce(hand);
      settings.SpoilCatalogue();
      TakeAim();
    }
    AwaitPump();
  }

  void TakeAim() {
    const std::vector<ScanRequest> requests = service.Requests();
    forger.latestTask = service.NextTask() - 1;
    if (!requests.empty()) forger.awaitedPaths = requests.back().ItemPaths();
  }

  void Forge(const RecordKind& kind) {
    Message message = kind.make(forger);
    if (forger.OneIn(2)) forger.Damage(message.data);
    REQUIRE(service.Post(moduleOid, message) == QVMA_OK);
    if (++forged % kRecordsInFlight == 0) AwaitPump();
  }

  void AwaitPump() { REQUIRE(service.Tell(Message{MSG_PING}).status == QVMA_OK); }

  // Closes the windows until the module has worked off all that it was sent.
  bool CalmDown() {
    REQUIRE(policy.Load(JoinPath(installation.Folder(), "policy.txt")));
    policy.Notify({policy::kRoot});
    service.SetObserver([this](const Message& message) {
      if (message.id != MSG_CANCEL_SCAN && message.id != MSG_STOP_SCAN_TASK) return;
      service.Post(UiModuleOid(), Encode(ScanFinished{.task = TaskOf(message)}));
    });
    service.ResumeScans();
    const bool calm =
        CloseWindowsUntil([this] { return IsPolicyWorkerThrough(); }) &&
        CloseWindowsUntil(AskForLastScan()) &&
        CloseWindowsUntil([] { return std::ranges::all_of(VisibleWindows(), IsAlert); });
    service.SetObserver({});
    return calm;
  }

  // A menu selection waits in line behind the changes of policy. The menu may be being rebuilt.
  bool IsPolicyWorkerThrough() {
    if (!std::exchange(flyerAsked, true)) flyer.ClearLog();
    if (flyer.Count(MSG_SHOW_FLYER) > 0) return true;
    if (const std::optional<MenuItem> item = session.FindItem(kMenuFlyer)) session.Select(*item);
    return false;
  }

  // A scan command waits in line behind the others, and then behind every record.
  std::function<bool()> AskForLastScan() {
    service.ClearLog();
    ScanPath(temp.Path());
    return [this] {
      return std::ranges::any_of(service.Requests(), [this](const ScanRequest& request) {
        return request.targets == std::vector{temp.Path()};
      });
    };
  }

  bool CloseWindowsUntil(const std::function<bool()>& condition) {
    const bool reached = WaitUntil([&] {
      if (!user::IsInputTaken()) return false;
      if (condition()) return true;
      if (!CloseOneWindow()) user::LetTimePass();
      return false;
    });
    if (reached) return true;
    for (const HWND window : VisibleWindows()) FAIL_CHECK("still open: ", Describe(window));
    FAIL_CHECK("the module does not come to rest");
    return false;
  }

  bool CloseOneWindow() {
    std::vector<HWND> windows = VisibleWindows();
    if (alertsClosed >= kMostAlertsClosed) std::erase_if(windows, IsAlert);
    if (windows.empty()) return false;
    // In turns, since a menu or box cannot go while the loop of another runs above its own.
    const auto first = static_cast<ptrdiff_t>(turn++ % windows.size());
    std::rotate(windows.begin(), windows.begin() + first, windows.end());
    // The wait box has no button that works, but it has a close box.
    return std::ranges::any_of(windows, [this](HWND window) {
      const bool isAlert = IsAlert(window);
      const bool closed = user::Dismiss(window) || user::Close(window);
      if (closed && isAlert) ++alertsClosed;
      return closed;
    });
  }

  // It finds one virus, and disinfects that when asked to.
  bool ScanNormally() {
    service.SetNextTask(kUnusedTask);
    service.SetScripted(false);
    const CString virus = AddSample("afterwards.exe");
    ScanPath(virus);
    HWND page = nullptr;
    const auto shows = [&page](int id) { return IsWindowVisible(GetDlgItem(page, id)); };
    const bool ended =
        WaitUntil([&] {
          page = FindWindowHolding(IDC_SCAN_LIST);
          return shows(IDC_SCAN_CHOICE_AUTOMATIC) && user::Press(GetDlgItem(page, IDC_SCAN_NEXT));
        }) &&
        WaitUntil([&] { return shows(IDC_SCAN_SHOW_REPORT); });
    const CString verdict = TextOf(GetDlgItem(page, IDC_SCAN_COUNTER_LINE));
    const bool works =
        ended && verdict.StartsWith("All items have been handled") && !Examine(virus).sample;
    CHECK_MESSAGE(works, "the scan afterwards says: ", verdict);
    return works;
  }

  Forger forger;
  const FaultWatch watch;
  const ShellSpy shell;
  const CString moduleOid = UiModuleOid();
  uint32_t forged = 0;
  bool flyerAsked = false;
  int alertsClosed = 0;
  size_t turn = 0;
};

}  // namespace

std::vector<HostileState> StatesOf(Road road) {
  ModuleHost host;
  std::vector<HostileState> states;
  // The last step only waits for the windows to go.
  for (size_t steps = 1, count = Flow(host, road).StepCount(); steps < count; ++steps) {
    states.push_back({road, steps, false});
    states.push_back({road, steps, true});
  }
  return states;
}

HostileOutcome PlayHostileRound(const HostileState& state, uint32_t seed, uint32_t records) {
  INFO(Format("%s, step %u%s, seed %u, %u records", state.road ? NameOf(*state.road) : "start-up",
              state.steps, state.waiting ? ", waiting" : "", seed, records));
  return Round(seed).Play(state, records);
}

}  // namespace test
