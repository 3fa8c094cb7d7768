#include "tests/support/model_alert_orders.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "framework/path.h"
#include "tests/support/alerts.h"
#include "tests/support/user.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test::model {
namespace {

using namespace standin;

constexpr uint32_t kTicksWithoutWaitBox = 3;
constexpr auto kTicksToTimeOut = static_cast<uint32_t>(test::kTicksToTimeOut);
constexpr uint32_t kTicksAfterActivity = 4;
constexpr UINT_PTR kSheetDoubtTimer = 1;
constexpr UINT_PTR kAlertWaitTimer = 1;
constexpr uint32_t kMemoryMs = 600'000;
// A service announces the task of a request within so long of it, or never.
constexpr DWORD kTurnMs = 3'000;
constexpr DWORD kTickMs = 1'000;
constexpr size_t kCommon = 4;

// The module's clock stands still but for the silences that the model lets pass, so that how long
// the test takes changes nothing.
std::atomic<DWORD> moduleClock = 0;
std::atomic<HWND> sheetWindow = nullptr;

DWORD WINAPI ModuleClock() { return moduleClock; }

// Time passes only when the model says so: the sheet's doubt timer and the alert's wait timer
// tick only when the test sends their ticks.
UINT_PTR WINAPI TimerOnCall(HWND window, UINT_PTR id, UINT ms, TIMERPROC procedure) {
  const bool ofSheet = window != nullptr && window == sheetWindow.load() && id == kSheetDoubtTimer;
  const bool ofAlert = window != nullptr && id == kAlertWaitTimer &&
                       GetDlgItem(window, IDC_ALERT_DETAILS) != nullptr;
  return ofSheet || ofAlert ? id : SetTimer(window, id, ms, procedure);
}

// Two files of one spyware, one of another, and two viruses.
std::vector<Object> MakeObjects() {
  return {
      {R"(C:\Files\a.exe)", {SampleKind::Virus, "Virus.A"}},
      {R"(C:\Files\b.exe)", {SampleKind::Virus, "Virus.B"}},
      {R"(C:\bar\one.dll)", {SampleKind::Spyware, "BarBar"}},
      {R"(C:\bar\two.dll)", {SampleKind::Spyware, "BarBar"}},
      {R"(C:\baz\three.dll)", {SampleKind::Spyware, "BazBar"}},
  };
}

bool IsSameSpyware(const Object& one, const Object& other) {
  return one.sample.IsSpywareType() && other.sample.IsSpywareType() &&
         one.sample.name == other.sample.name;
}

bool operator==(const AlertEvent& one, const AlertEvent& other) {
  return one.kind == other.kind && one.object == other.object && one.other == other.other &&
         one.value == other.value;
}

CString ActionName(uint32_t action) {
  switch (action) {
    case ACTION_NONE: return "Do nothing";
    case ACTION_DISINFECT: return "Disinfect";
    case ACTION_DELETE: return "Delete";
    case ACTION_QUARANTINE: return "Quarantine";
    case kExclude: return "Exclude";
    default: return Format("action %u", action);
  }
}

// A report of a file under `task`, after an attempt of `action` on it.
Message ReportOf(const Object& object, uint32_t action, bool dealtWith, uint32_t task,
                 bool asItemResult = false) {
  const Finding finding{object.path, object.sample, action, dealtWith ? 0U : ERROR_ACCESS_DENIED};
  if (asItemResult) return EncodeFinding(finding, task, MSG_ITEM_ACTION_RESULT);
  return EncodeFinding(finding, task,
                       task == kRealTimeTask ? MSG_INFECTION_FOUND : MSG_SCAN_INFECTION);
}

// A real-time report of what the scanner has done to a file by itself.
Message FoundReport(const Object& object, uint32_t result) {
  using Result = AlertEvent::FoundResult;
  if (result == Result::kHandled && object.sample.IsSpywareType()) {
    return Encode(Spyware{.task = kRealTimeTask,
                          .path = object.path,
                          .category = object.sample.name,
                          .handled = true,
                          .exclusionKey = object.sample.name});
  }
  const uint32_t action = result == Result::kUnchanged     ? ACTION_NONE
                          : result == Result::kQuarantined ? ACTION_QUARANTINE
                                                           : ACTION_DELETE;
  const Finding finding{object.path, object.sample, action,
                        result == Result::kFailed ? ERROR_ACCESS_DENIED : 0U};
  return EncodeFinding(finding, kRealTimeTask, MSG_INFECTION_FOUND);
}

const char* FoundName(uint32_t result) {
  constexpr std::array kNames{"unchanged", "failed", "quarantined", "handled"};
  return kNames.at(result);
}

struct TextSearch {
  const char* words;
  bool found = false;
};

BOOL CALLBACK SearchChild(HWND child, LPARAM search) {
  auto& each = *reinterpret_cast<TextSearch*>(search);
  each.found |= IsWindowVisible(child) != FALSE && TextOf(child).Contains(each.words);
  return TRUE;
}

// Whether a visible control of the window says so.
bool Tells(HWND window, const char* words) {
  TextSearch search{words};
  EnumChildWindows(window, SearchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The box of the alert's, not its wait box, whose text says so.
HWND BoxTelling(const char* words) {
  for (HWND box : WindowsWith(IDC_MESSAGE_SECOND_BUTTON)) {
    if (GetDlgItem(box, IDC_MESSAGE_PROGRESS) == nullptr &&
        TextOf(GetDlgItem(box, IDC_MESSAGE_TEXT)).Contains(words)) {
      return box;
    }
  }
  return nullptr;
}

}  // namespace

DWORD PatienceMs = kPatienceMs;

AlertOrders::AlertOrders(World& world) : world(world) {
  world.objects = MakeObjects();
  moduleClock = GetTickCount();
  sheetWindow = world.host.Sheet();
  clock.emplace("GetTickCount", ModuleClock, world.host.Library());
  timers.emplace("SetTimer", TimerOnCall, world.host.Library());
}

AlertOrders::~AlertOrders() = default;

int AlertOrders::IndexOf(const Object& object) const {
  return static_cast<int>(&object - world.objects.data());
}

bool AlertOrders::IsShown(const Object& object) const {
  return !queue.empty() && queue.front().object == &object;
}

size_t AlertOrders::TimesListedLater(const Object& object) const {
  return queue.empty() ? 0 : std::count_if(queue.begin() + 1, queue.end(), [&](const Item& item) {
    return item.object == &object;
  });
}

// The same file, or the same spyware, unless its item's action is out: that touches only its own
// file.
bool AlertOrders::IsRepeat(const Object& object, bool done) const {
  for (size_t n = 0; n < queue.size(); ++n) {
    const Item& item = queue[n];
    // What was dealt with and is found again has come back, unless the report says it is gone.
    if (item.done && !done) continue;
    if (item.object == &object) return true;
    const bool actionOut = n == 0 && request.has_value();
    if (IsSameSpyware(*item.object, object) && !actionOut) return true;
  }
  return false;
}

bool AlertOrders::IsExcluded(const Object& object) const {
  return std::ranges::count(excluded, object.sample.name) != 0;
}

std::vector<uint32_t> AlertOrders::ChoicesOf(const Item& item) const {
  if (item.object->sample.IsSpywareType()) {
    return {ACTION_DELETE, ACTION_QUARANTINE, ACTION_NONE, kExclude};
  }
  return {ACTION_DELETE, ACTION_DISINFECT, ACTION_NONE};
}

// The latest request for the file whose task has been announced and has not ended.
std::optional<AlertOrders::Position> AlertOrders::TaskOf(int object) const {
  auto& all = const_cast<std::list<Request>&>(requests);
  for (auto each = all.end(); each != all.begin();) {
    --each;
    if (each->object == &ObjectAt(object) && each->task != 0 && !each->ended) return each;
  }
  return std::nullopt;
}

// The latest request for the file that the service has, still unanswered.
std::optional<AlertOrders::Position> AlertOrders::OpenRequestOf(int object) const {
  auto& all = const_cast<std::list<Request>&>(requests);
  for (auto each = all.end(); each != all.begin();) {
    --each;
    if (each->object != &ObjectAt(object)) continue;
    // After long silence the next request lets go of one that nobody waits for.
    const bool out = each->live || !IsForgotten(*each);
    if (each->arrived && !each->held && !each->answered && !each->ended && !each->unsure && out) {
      return each;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The service announces tasks in the order of the requests, and none for a request that has lost
// its claim.
std::optional<AlertOrders::Position> AlertOrders::NextToAnnounce() const {
  auto& all = const_cast<std::list<Request>&>(requests);
  for (auto each = all.begin(); each != all.end(); ++each) {
    if (each->arrived && each->task == 0 && !IsLost(*each)) {
      if (each->held) return std::nullopt;
      return each;
    }
  }
  return std::nullopt;
}

// A task announced later than its request's time, while the shown item's request, of the same
// kind, waits for its own within its time: the module takes it for the latter, which is the way
// that the documents name and the user can see. The model's service then announces the shown
// item's own task never.
std::optional<AlertOrders::Position> AlertOrders::LateToAnnounce() const {
  if (!request || state != State::Waiting || box != AlertBox::None) return std::nullopt;
  const Request& live = **request;
  if (!live.arrived || live.held || live.task != 0 || IsLost(live)) return std::nullopt;
  auto& all = const_cast<std::list<Request>&>(requests);
  for (auto each = all.begin(); &*each != &live; ++each) {
    if (each->arrived && each->task == 0 && !each->dropped && !each->removed &&
        each->targetList == live.targetList && IsLost(*each)) {
      return each;
    }
  }
  return std::nullopt;
}

bool AlertOrders::HasMaybe(const Object& object) const {
  return std::ranges::any_of(queue, [&](const Item& item) {
    return item.maybe && (item.object == &object || IsSameSpyware(*item.object, object));
  });
}

// The request whose item the module gives the news of the holder's task.
AlertOrders::Request& AlertOrders::Receiver(Request& holder) const {
  return holder.takenBy != nullptr ? *holder.takenBy : holder;
}

// Only a request of the same kind may have the task that the next announcement gives: an item's
// request and a target list are announced by different messages.
bool AlertOrders::HasUnannouncedBefore(const Request* later, bool evenLost) const {
  for (const Request& each : requests) {
    if (&each == later) break;
    if (each.targetList != later->targetList) continue;
    if (each.arrived && each.task == 0 && (evenLost || !IsLost(each))) return true;
  }
  return false;
}

// The service has had its time for the request's task.
bool AlertOrders::IsLost(const Request& each) const {
  return each.lost || (each.arrived && moduleClock - each.sentAt > kTurnMs);
}

// The module's own choice: a late answer is taken as such only within 10 minutes of its request.
bool AlertOrders::IsForgotten(const Request& each) const {
  return moduleClock - each.sentAt > kMemoryMs;
}

// A request other than `holder` that the module still keeps names the file.
bool AlertOrders::IsNamedByOther(const Object& object, const Request* holder) const {
  return std::ranges::any_of(requests, [&](const Request& each) {
    return &each != holder && each.object == &object && IsKept(each);
  });
}

// The module still has the request: it lets go of it at its task's end, but the end of a task
// that it gave to another request does not end this one.
bool AlertOrders::IsKept(const Request& each) const {
  return each.arrived && !each.removed && (!each.ended || each.takenBy != nullptr);
}

bool AlertOrders::IsListed(const Object& object) const {
  return std::ranges::any_of(queue, [&](const Item& item) { return item.object == &object; });
}

// What a report under the holder's task of another file is; nothing for the orders that the model
// leaves alone. A file that a later run lists gets its answer. Under the task of a request that
// the alert has let go, another file's report shows nothing: a service reports other files under
// task 0. Under the shown item's task, a file that a left request names is news of that file, and
// so is any file once a report of the requested object has shown whose the task is. Else a file
// that nobody has listed is the requested object's answer under another name (a short name, a
// renamed file), which the model has the request take only while it waits and is in no doubt.
std::optional<AlertOrders::Named> AlertOrders::NamedOf(const Request& holder,
                                                       const Object& named) const {
  if (&named == holder.object) return std::nullopt;
  const bool live = request && &**request == &holder;
  if (live && TimesListedLater(named) == 1) return Named::Listed;
  if (IsListed(named)) return std::nullopt;
  if (!live) return Named::Ignored;
  if (IsNamedByOther(named, &holder) || holder.reported) return Named::News;
  // A renamed copy of the requested object is of its kind.
  const bool sameKind = named.sample.IsSpywareType() == holder.object->sample.IsSpywareType();
  if (live && sameKind && state == State::Waiting && !holder.answered && box == AlertBox::None &&
      !HasUnannouncedBefore(&holder, true)) {
    return Named::Unlisted;
  }
  return std::nullopt;
}

bool AlertOrders::LeftListInDoubt(const Object* other) const {
  return std::ranges::any_of(requests, [&](const Request& each) {
    return each.object != other && each.targetList && !each.live && each.arrived &&
           each.task == 0 && !each.removed;
  });
}

std::vector<WeighedEvent> AlertOrders::Possible() const {
  std::vector<WeighedEvent> events;
  if (unloaded) return events;
  // The orders that the module is made for come often; the rest of what the contract allows,
  // rarely, so that a story seldom breaks off before it has gone far.
  const auto add = [&](size_t weight, AlertEvent event) {
    events.push_back({weight * kCommon, event});
  };
  const auto rare = [&](AlertEvent event) { events.push_back({1, event}); };
  const Request* heldOfShown = request && (*request)->held ? &**request : nullptr;

  for (const Object& object : world.objects) {
    if (IsExcluded(object) || HasMaybe(object)) continue;
    // Whether the action of a held request is out is the module's own affair: another file of
    // its spyware is listed, or taken as a repeat (Detect).
    if (heldOfShown != nullptr && IsSameSpyware(object, *queue.front().object)) {
      rare({Kind::Detect, IndexOf(object)});
      continue;
    }
    // A virus found while a left target list may still have its task tries whose that task is.
    const bool tries = !object.sample.IsSpywareType() && LeftListInDoubt(&object);
    const bool likely = &object == lastDetected || IsShown(object);
    add(tries ? 16 : (likely ? 4 : 2), {Kind::Detect, IndexOf(object)});
    // What the scanner did by itself. The module takes a real-time report of the shown item's
    // file, once its request is out, as its answer; that the file is unchanged answers nothing,
    // before the announcement or after.
    const bool answers = IsShown(object) && request.has_value();
    // Nor while it is unsure whether a left request has had its report.
    const bool unsure = std::ranges::any_of(requests, [&](const Request& each) {
      return each.object == &object && each.unsure && !each.ended && !each.removed;
    });
    if (unsure) continue;
    for (uint32_t result = AlertEvent::kUnchanged; result <= AlertEvent::kHandled; ++result) {
      if (!answers || result == AlertEvent::kUnchanged) {
        rare({Kind::Found, IndexOf(object), -1, result});
      }
    }
  }

  if (!queue.empty()) {
    const Item& shown = queue.front();
    if (box == AlertBox::Question) {
      add(6, {Kind::Yes});
      add(3, {Kind::No});
    } else if (box != AlertBox::None) {
      add(8, {Kind::No});
    } else if (waitBox) {
      add(4, {Kind::CloseWaitBox});
    } else if (state == State::Choosing) {
      for (const uint32_t action : ChoicesOf(shown)) {
        add(action == ACTION_DELETE ? 6 : 2, {Kind::Choose, -1, -1, action});
      }
      add(1, {Kind::Close});
    } else if (state == State::Waiting || state == State::TimedOut) {
      // A target list left before its task info leaves a request that the next item's task, of
      // the other kind of announcement, must not take: that is worth reaching often.
      const bool listUnannounced = request && (*request)->targetList && (*request)->task == 0;
      add(state == State::TimedOut ? 6 : (listUnannounced ? 5 : 2), {Kind::Close});
    } else if (state == State::Restart && !restartPrompt) {
      add(4, {Kind::Close});
    }
    if (state == State::Waiting) {
      add(1, {Kind::Ticks, -1, -1, 1});
      add(1, {Kind::Ticks, -1, -1, 2});
      add(2, {Kind::Ticks, -1, -1, 4});
      add(2, {Kind::Ticks, -1, -1, 12});
      add(1, {Kind::Ticks, -1, -1, 30});
    }
  }
  if (restartPrompt) {
    add(4, {Kind::RestartLater});
    add(2, {Kind::RestartNow});
  } else {
    rare({Kind::AskRestart});
  }

  // A target list's task info comes late now and then, so that the user may leave it first; a
  // left request's task often never, so that a later item's request goes out past it.
  if (const auto next = NextToAnnounce()) {
    const bool listShown = (*next)->live && (*next)->targetList;
    add(!(*next)->live ? 2 : (listShown ? 3 : 8), {Kind::Announce});
  }
  if (LateToAnnounce()) add(1, {Kind::AnnounceLate});
  const bool inDoubt = std::ranges::any_of(
      requests, [&](const Request& each) { return each.task == 0 && !IsLost(each); });
  add(inDoubt ? 3 : 1, {Kind::Silence, -1, -1, 3'000});
  rare({Kind::Silence, -1, -1, 60'000});
  rare({Kind::Silence, -1, -1, 240'000});
  add(1, {Kind::Silence, -1, -1, 11 * 60'000});
  for (uint32_t what = 0; what < 3; ++what) rare({Kind::RealTimeNews, -1, -1, what});

  for (int object = 0; object < static_cast<int>(world.objects.size()); ++object) {
    if (const auto task = TaskOf(object)) {
      const Request& holder = **task;
      const bool late = holder.takenBy != nullptr;
      const bool live = request && &**request == &Receiver(**task);
      const bool virus = !holder.object->sample.IsSpywareType();
      if (late) {
        // What the late task's own file is told is the service's guess at best; its activity,
        // its failure and its end reach the shown item.
        if (!holder.answered) {
          add(2, {Kind::Status, object, -1, ERROR_ACCESS_DENIED});
          add(2, {Kind::Status, object, -1, 0});
          add(2, {Kind::Activity, object});
        }
        add(2, {Kind::End, object});
      } else if (holder.answered) {
        add(8, {Kind::End, object});
        if (holder.targetList) add(4, {Kind::End, object, -1, 1});
        // The same word again.
        if (holder.ownReport >= 0) {
          rare({Kind::Report, object, object, static_cast<uint32_t>(holder.ownReport)});
        }
      } else {
        add(2, {Kind::Status, object, -1, 0});
        add(2, {Kind::Status, object, -1, ERROR_ACCESS_DENIED});
        if (live && box == AlertBox::None && !restartPrompt && state == State::Waiting) {
          add(1, {Kind::Status, object, -1, kCodeRestartNeeded});
        }
        add(4, {Kind::Report, object, object, 1});
        add(2, {Kind::Report, object, object, 0});
        if (virus) {
          rare({Kind::Report, object, object, 3});
          rare({Kind::Report, object, object, 2});
        }
        add(3, {Kind::Activity, object});
        add(1, {Kind::End, object});
        if (holder.targetList) add(1, {Kind::End, object, -1, 1});
      }
      for (int other = 0; !late && other < static_cast<int>(world.objects.size()); ++other) {
        const std::optional<Named> named = NamedOf(holder, ObjectAt(other));
        if (!named) continue;
        // A left request's file is reported as found, without a result. News of a virus files it
        // by path, and a file that a left request names tries which request the task is; both
        // lead to the orders where a task may go to a request of the other kind.
        const bool toKind = *named == Named::News && !ObjectAt(other).sample.IsSpywareType();
        add(toKind ? 24 : 2, {Kind::Report, object, other, 0});
        if (*named == Named::Listed || *named == Named::Unlisted) {
          add(2, {Kind::Report, object, other, 1});
        }
      }
    }
    if (const auto open = OpenRequestOf(object)) {
      add(request == *open ? 2 : 1, {Kind::LateAnswer, object});
    }
  }
  return events;
}

bool AlertOrders::Applies(const AlertEvent& event) const {
  if (unloaded) return false;
  if (event.kind == Kind::Unload || event.kind == Kind::Silence) return true;
  const std::vector<WeighedEvent> events = Possible();
  return std::ranges::any_of(events, [&](const WeighedEvent& each) { return each.event == event; });
}

void AlertOrders::Apply(const AlertEvent& event) {
  switch (event.kind) {
    case Kind::Detect: Detect(ObjectAt(event.object), false, true); break;
    case Kind::Choose: Choose(event.value); break;
    case Kind::Close: Close(); break;
    case Kind::Yes: AnswerBox(true); break;
    case Kind::No: AnswerBox(false); break;
    case Kind::CloseWaitBox: CloseWaitBox(); break;
    case Kind::Announce: Announce(**NextToAnnounce()); break;
    case Kind::Silence: Silence(event.value); break;
    case Kind::Status: Status(**TaskOf(event.object), event.value); break;
    case Kind::Report: Report(**TaskOf(event.object), ObjectAt(event.other), event.value); break;
    case Kind::LateAnswer: LateAnswer(**OpenRequestOf(event.object)); break;
    case Kind::Activity: Activity(**TaskOf(event.object)); break;
    case Kind::End: End(**TaskOf(event.object), event.value != 0); break;
    case Kind::Ticks: Ticks(event.value); break;
    case Kind::RestartLater: AnswerRestart(false); break;
    case Kind::Unload: Unload(); break;
    case Kind::Found: Found(ObjectAt(event.object), event.value); break;
    case Kind::AskRestart: AskRestart(); break;
    case Kind::RestartNow: AnswerRestart(true); break;
    case Kind::RealTimeNews: RealTimeNews(event.value); break;
    case Kind::AnnounceLate: AnnounceLate(**LateToAnnounce()); break;
  }
}

// The real-time scanner.

void AlertOrders::Detect(const Object& object, bool dealtWith, bool tell) {
  lastDetected = &object;
  if (tell) {
    world.Note(Format("real time: finds %s", object.path));
    Tell(object.Report(kRealTimeTask, MSG_INFECTION_FOUND));
  }
  // Only spyware is done by what the scanner has done to it by itself.
  const bool done = dealtWith && object.sample.IsSpywareType();
  if (!queue.empty() && request && (*request)->held && &object != queue.front().object &&
      IsSameSpyware(object, *queue.front().object)) {
    // The module's own choice: while the shown item's request is held, its action may count as
    // out, which touches only its own file, or not, which makes this a repeat.
    const bool later = std::any_of(queue.begin() + 1, queue.end(), [&](const Item& item) {
      return item.object == &object || IsSameSpyware(*item.object, object);
    });
    if (!later) queue.push_back({&object, done, false, true});
    return;
  }
  if (IsRepeat(object, done)) return;
  // A virus that a report under an action's task has filed goes by path.
  queue.push_back({&object, done, !tell && !object.sample.IsSpywareType()});
}

void AlertOrders::Found(const Object& object, uint32_t result) {
  world.Note(Format("real time: finds %s, %s", object.path, FoundName(result)));
  Tell(FoundReport(object, result));
  const bool dealtWith = result == AlertEvent::kQuarantined || result == AlertEvent::kHandled;
  lastDetected = &object;
  // The module's own choice: the first real-time report that tells what was done to a file whose
  // item it has let go, within 10 minutes of a request that has had no report (a status is none),
  // is that request's late answer, and shows nothing.
  if (result != AlertEvent::kUnchanged) {
    const auto late = std::ranges::find_if(requests, [&](const Request& each) {
      return each.object == &object && !each.live && !each.reported && IsKept(each) &&
             !IsForgotten(each);
    });
    if (late != requests.end()) {
      late->answered = true;
      late->reported = true;
      return;
    }
  }
  const bool done = dealtWith && object.sample.IsSpywareType();
  if (!IsRepeat(object, done)) queue.push_back({&object, done, false});
}

// The user.

void AlertOrders::Choose(uint32_t action) {
  Item& shown = queue.front();
  world.Note(Format("alert: %s for %s", ActionName(action), shown.object->path));
  if (shown.done) {
    ChooseDone();
    return;
  }
  int radio = 0;
  for (int id = IDC_ALERT_ACTION_1; id <= IDC_ALERT_ACTION_4 && radio == 0; ++id) {
    if (test::IsShown(window, id) && IsEnabled(window, id) &&
        ActionLabelled(TextOf(window, id)) == action) {
      radio = id;
    }
  }
  if (radio == 0) throw Divergence{Format("P5: the alert offers no %s", ActionName(action))};
  chosen = action;
  if (!IsChecked(window, radio)) Press(window, radio);
  if (action == ACTION_NONE) {
    box = AlertBox::Question;
  } else if (action == kExclude) {
    if (world.Exclude(*shown.object)) {
      box = AlertBox::Excluded;
      excluded.push_back(shown.object->sample.name);
    } else {
      box = AlertBox::Refused;
    }
  } else {
    // The module lets go of the requests that were let go long ago.
    for (Request& each : requests) each.removed |= !each.live && each.arrived && IsForgotten(each);
    Request& added = requests.emplace_back(Request{shown.object, action, shown.byPath});
    // The module's own choice: the request is held while a left one of the same kind may still
    // have its task announced.
    added.held = HasUnannouncedBefore(&added, false);
    added.sentAt = moduleClock;
    request = std::prev(requests.end());
    state = State::Waiting;
    ticks = 0;
  }
  Press(window, IDOK);
}

// A done item's run tells what was done to it: in place of its choices, or in a box on OK. Which of
// the two is the module's choice; OK and Close end it. Spyware that real-time scanning has failed
// to remove keeps that result when a task reports it dealt with later, as a failed spyware item
// does with any answer: its run then says what went wrong, which is a word all the same.
void AlertOrders::ChooseDone() {
  const bool told = Tells(window, "has been") || Tells(window, "could not be");
  Press(window, IDOK);
  if (KeptForPrompt()) return;
  HWND shown = nullptr;
  const bool either = WaitUntil(
      [&] { return !IsWindow(window) || (shown = BoxTelling("has been")) != nullptr; }, PatienceMs);
  if (either && IsWindow(window)) {
    box = AlertBox::Done;
    return;
  }
  if (!told) {
    throw Divergence{
        Format("P5: the run of %s, which was dealt with, ends without saying what was done",
               queue.front().object->path)};
  }
  EndRun();
}

// The module's own choice: while the restart prompt shows, the run of a done item stays, and its
// OK and Close do nothing; once the prompt has been answered they end it. Nothing is lost: the
// prompt is in front of the user, and the run has said what was done. Ending the run at once would
// do as well.
bool AlertOrders::KeptForPrompt() {
  if (!restartPrompt) return false;
  world.Settle();
  return IsWindow(window) != FALSE;
}

void AlertOrders::Close() {
  world.Note("alert: Close");
  if (!user::Close(window)) throw Divergence{"P3: the alert cannot be closed"};
  if (queue.front().done) {
    if (!KeptForPrompt()) EndRun();
  } else {
    box = AlertBox::Question;
  }
  AwaitInput();
}

void AlertOrders::CloseWaitBox() {
  world.Note("alert: closes the wait box");
  const std::vector<HWND> boxes = WindowsWith(IDC_MESSAGE_PROGRESS);
  if (boxes.empty() || !user::Post(boxes.front(), WM_CLOSE)) {
    throw Divergence{"P3: there is no wait box to close"};
  }
  waitBox = false;
  AwaitInput();
}

void AlertOrders::AnswerBox(bool yes) {
  const int button = yes ? IDC_MESSAGE_FIRST_BUTTON : IDC_MESSAGE_SECOND_BUTTON;
  world.Note(Format("alert: %s in its box", TextOf(boxWindow, button)));
  const AlertBox answered = std::exchange(box, AlertBox::None);
  Press(boxWindow, button);
  if (answered == AlertBox::Question && yes) {
    Leave();
  } else if (answered == AlertBox::Question && timeOutUntold) {
    // The time-out came under the question; keeping the wait shows it now.
    timeOutUntold = false;
    box = AlertBox::TimeOut;
  } else if (answered == AlertBox::Excluded || answered == AlertBox::Success ||
             answered == AlertBox::Failure || answered == AlertBox::Done ||
             answered == AlertBox::Restart) {
    EndRun();
  }
}

// A virus action that is out is called off; spyware's cannot be, and goes on unwatched.
void AlertOrders::Leave() {
  if (request && state == State::Waiting && !queue.front().object->sample.IsSpywareType()) {
    CallOff(**request);
  }
  EndRun();
}

void AlertOrders::CallOff(Request& called) {
  called.cancelled = true;
  ++mostCancels;
  if (called.arrived && !called.held) ++leastCancels;
}

void AlertOrders::EndRun() {
  if (request) {
    (*request)->live = false;
    // A request that was held never goes out for an item that has been let go.
    (*request)->dropped |= (*request)->held;
    (*request)->held = false;
  }
  request.reset();
  queue.pop_front();
  ++runs;
  state = State::Choosing;
  box = AlertBox::None;
  waitBox = false;
  ticks = 0;
  restartAnswered = false;
  timeOutUntold = false;
  if (window != nullptr && !WaitUntil([&] { return !IsWindow(window); }, PatienceMs)) {
    throw Divergence{"P3: the alert's run does not end"};
  }
  // The next run has shown its window by then, or the alert has ended.
  world.Settle();
  SettleMaybes();
}

// An item that the module may or may not have listed is shown now, or was not listed.
void AlertOrders::SettleMaybes() {
  while (!queue.empty() && queue.front().maybe) {
    const std::vector<HWND> alerts = WindowsWith(IDC_ALERT_DETAILS);
    const Object& object = *queue.front().object;
    if (!alerts.empty() &&
        TextOf(GetDlgItem(alerts.front(), IDC_ALERT_TYPE)) == FileNameOf(object.path)) {
      queue.front().maybe = false;
      return;
    }
    world.Note(Format("  %s was taken as a repeat", object.path));
    queue.pop_front();
  }
}

void AlertOrders::Ticks(uint32_t count) {
  world.Note(Format("alert: %u seconds pass", count));
  for (uint32_t tick = 0; tick < count && state == State::Waiting; ++tick) {
    ++ticks;
    if (ticks >= kTicksToTimeOut && !queue.front().object->sample.IsSpywareType()) {
      CallOff(**request);
      // One that was held is dropped.
      (*request)->dropped = std::exchange((*request)->held, false);
      state = State::TimedOut;
      waitBox = false;
      if (box == AlertBox::None) {
        box = AlertBox::TimeOut;
      } else {
        timeOutUntold = true;
      }
    } else if (!waitBox && ticks > kTicksWithoutWaitBox && box == AlertBox::None) {
      waitBox = true;
    }
  }
  // The alert's seconds are the module's too.
  moduleClock += count * kTickMs;
  DeliverTicks(window, static_cast<int>(count));
  world.Settle();
}

void AlertOrders::AnswerRestart(bool now) {
  world.Note(now ? "restart prompt: now" : "restart prompt: later");
  HWND prompt = WindowsWith(IDC_RESTART_LATER).front();
  const int radio = now ? IDC_RESTART_NOW : IDC_RESTART_LATER;
  CheckRadioButton(prompt, IDC_RESTART_NOW, IDC_RESTART_LATER, radio);
  Press(prompt, IDOK);
  restartPrompt = false;
  // The prompt closes the wait box; it comes back at the next tick.
  waitBox = false;
  if (state == State::Restart) {
    // After Now the alert stays until it is closed.
    if (!now) EndRun();
  } else if (request) {
    // Only a prompt answered since the run's action went out, held or not, counts: one answered
    // before the user chose is no restart that this action can need.
    restartAnswered = true;
  }
}

// The prompt is shown once an item action has gone out; before that nobody is asked.
void AlertOrders::AskRestart() {
  world.Note("service: asks for a restart");
  restartPrompt = std::ranges::any_of(requests, &Request::arrived);
  if (restartPrompt) waitBox = false;
  if (!world.host.service.AskForRestart()) throw Divergence{"P3: the restart prompt is refused"};
  // Once it shows it has closed the wait box, which the next tick brings back.
  if (restartPrompt &&
      !WaitUntil([] { return !WindowsWith(IDC_RESTART_LATER).empty(); }, PatienceMs)) {
    throw Divergence{"P2: the restart prompt does not show"};
  }
  world.Settle();
}

// An answer that needs a restart, once this run's prompt has been answered: the run ends as it
// would have after the prompt, or its box says that the restart is to come. Either is the module's
// choice; what matters is that nothing waits for a prompt that has come and gone.
void AlertOrders::AwaitRestartOutcome() {
  HWND shown = nullptr;
  const bool either = WaitUntil(
      [&] { return !IsWindow(window) || (shown = BoxTelling("Restart the computer")) != nullptr; },
      PatienceMs);
  if (!either) {
    throw Divergence{Format("P3: the alert of %s waits for a restart prompt that has been answered",
                            queue.front().object->path)};
  }
  if (IsWindow(window)) {
    state = State::Answered;
    box = AlertBox::Restart;
    return;
  }
  EndRun();
}

// Task 0 is the real-time scanner's: its end and its counts answer no request of the alert.
void AlertOrders::RealTimeNews(uint32_t what) {
  constexpr std::array kWhat{"ends", "counts", "tells its status"};
  world.Note(Format("real time: %s", kWhat.at(what)));
  if (what == 0) {
    Tell(Encode(ScanFinished{.task = kRealTimeTask, .options = kItemAction}));
  } else {
    Tell(Encode(Statistics{.id = what == 1 ? MSG_SCAN_PROGRESS_NOTICE : MSG_SCAN_STATUS,
                           .task = kRealTimeTask,
                           .scanned = 10,
                           .infected = 1}));
  }
}

void AlertOrders::Unload() {
  world.Note("console: shuts the module down");
  timers.reset();
  clock.reset();
  world.host.Unload();
  unloaded = true;
  if (!VisibleWindows().empty()) throw Divergence{"P3: a window stays after shut-down"};
  if (GetModuleHandleA("qvavmod.dll") != nullptr) {
    throw Divergence{"P3: the library stays after shut-down"};
  }
}

// The service.

void AlertOrders::Announce(Request& announced) {
  announced.task = ++lastTask;
  world.Note(Format("service: task %u is for %s", announced.task, announced.object->path));
  for (Request& each : requests) {
    if (each.held) each.held = HasUnannouncedBefore(&each, false);
  }
  TellAnnouncement(announced);
}

void AlertOrders::AnnounceLate(Request& late) {
  Request& taker = **request;
  late.task = ++lastTask;
  late.takenBy = &taker;
  taker.lost = true;
  world.Note(Format("service: task %u is for %s, late", late.task, late.object->path));
  TellAnnouncement(late);
}

void AlertOrders::TellAnnouncement(const Request& announced) {
  if (announced.targetList) {
    Tell(Encode(TaskInfo{.task = announced.task,
                         .actsFor = kRealTimeTask,
                         .virusAction = announced.action,
                         .flags = option::kTarget,
                         .targets = {announced.object->path}}));
  } else {
    Tell(Encode(TaskStarted{announced.task, kItemAction}));
  }
}

void AlertOrders::Silence(uint32_t ms) {
  world.Note(Format("silence: %u s", ms / 1000));
  FireDoubtTimer(ms);
}

// The service announces a task within 3 s of its request, or never. The request that was held
// goes out.
void AlertOrders::FireDoubtTimer(uint32_t ms) {
  for (Request& each : requests) {
    if (each.held) {
      each.held = false;
    } else if (each.task == 0) {
      each.lost = true;
    }
  }
  // Just past the bound that the module names.
  moduleClock += ms + 1;
  SendMessageA(world.host.Sheet(), WM_TIMER, kSheetDoubtTimer, 0);
  world.Settle();
}

void AlertOrders::Status(Request& holder, uint32_t code) {
  world.Note(Format("service: task %u: status %u", holder.task, code));
  Request& target = Receiver(holder);
  const bool live = request && &**request == &target;
  TellUnder(holder, Encode(ActionStatus{holder.task, code}));
  if (code == 0) {
    if (live) ticks = std::min(ticks, kTicksAfterActivity);
    return;
  }
  holder.answered = true;
  target.answered = true;
  if (!live) return;
  if (code == kCodeRestartNeeded && restartAnswered) {
    queue.front().done = true;
    waitBox = false;
    AwaitRestartOutcome();
    return;
  }
  if (code == kCodeRestartNeeded) {
    // The service asks for the prompt, in place of the result.
    state = State::Restart;
    queue.front().done = true;
    waitBox = false;
    restartPrompt = true;
    world.host.service.AskForRestart();
    world.Settle();
    return;
  }
  TakeAnswer(false);
}

void AlertOrders::Report(Request& holder, const Object& named, uint32_t value) {
  const bool dealtWith = (value & 1) != 0;
  const bool asItemResult = (value & 2) != 0;
  world.Note(Format("service: task %u: %s %s%s", holder.task, named.path,
                    dealtWith ? "dealt with" : "unchanged", asItemResult ? ", as its result" : ""));
  const bool live = request && &**request == &holder;
  const bool own = &named == holder.object;
  const std::optional<Named> how = own ? std::nullopt : NamedOf(holder, named);
  // The requested object's answer under another name tells of the requested action.
  const uint32_t action = own || how == Named::Unlisted ? holder.action : ACTION_DELETE;
  TellUnder(holder, ReportOf(named, action, dealtWith, holder.task, asItemResult));
  if (own || how == Named::Unlisted) {
    holder.answered = true;
    holder.reported = true;
    if (own) holder.ownReport = static_cast<int>(value);
    if (live) TakeAnswer(dealtWith);
  } else if (how == Named::Ignored) {
    // It shows nothing; whether the module takes it as the left request's answer under another
    // name is its own choice.
    holder.unsure |= !holder.reported;
  } else if (how == Named::News) {
    // A task is the requested object's, or that of an earlier request that the same kind of
    // announcement could have named; a report of a file that a left request names is news of it.
    Detect(named, false, false);
  } else if (how == Named::Listed) {
    const auto listed = std::find_if(queue.begin() + 1, queue.end(),
                                     [&](const Item& item) { return item.object == &named; });
    if (listed->done) {
      // Of a file that was dealt with, it is news.
      Detect(named, dealtWith, false);
    } else {
      listed->done |= dealtWith;
    }
  }
}

void AlertOrders::LateAnswer(Request& holder) {
  world.Note(Format("real time: %s dealt with", holder.object->path));
  const bool live = request && &**request == &holder;
  Tell(ReportOf(*holder.object, holder.action, true, kRealTimeTask));
  holder.answered = true;
  holder.reported = true;
  // The module's own choice: the first report of what was done to a file that the alert has let
  // go is its late answer, within the 10 minutes, and shows nothing.
  if (live) TakeAnswer(true);
}

void AlertOrders::Activity(Request& holder) {
  world.Note(Format("service: task %u scans an object", holder.task));
  TellUnder(holder, Encode(ScanObject{.task = holder.task}));
  if (request && &**request == &Receiver(holder)) ticks = std::min(ticks, kTicksAfterActivity);
}

void AlertOrders::End(Request& holder, bool byStatus) {
  world.Note(Format("service: task %u ends%s", holder.task, byStatus ? ", by its status" : ""));
  holder.ended = true;
  if (byStatus) {
    TellUnder(holder, Encode(Statistics{.id = MSG_SCAN_STATUS, .task = holder.task}));
  } else {
    TellUnder(holder, Encode(ScanFinished{.task = holder.task, .options = kItemAction}));
  }
  Request& target = Receiver(holder);
  // The module lets go of the request that it gave the task to.
  target.ended = true;
  if (!request || &**request != &target || target.answered) return;
  // The time-out box says as much already.
  if (state == State::TimedOut && box == AlertBox::TimeOut) return;
  target.answered = true;
  TakeAnswer(false);
}

void AlertOrders::TakeAnswer(bool succeeded) {
  state = State::Answered;
  timeOutUntold = false;
  queue.front().done = true;
  waitBox = false;
  box = succeeded ? AlertBox::Success : AlertBox::Failure;
}

void AlertOrders::Tell(const Message& message) {
  world.host.service.Tell(message);
  world.Settle();
}

// The module may hold back news under the task while an earlier request still has none, until its
// doubt timer fires, as it then does.
void AlertOrders::TellUnder(const Request& holder, const Message& message) {
  Tell(message);
  // A task announced late is in doubt until the timer has fired.
  if (holder.takenBy == nullptr && !HasUnannouncedBefore(&holder, true)) return;
  world.Note("  the doubt timer fires");
  FireDoubtTimer(3'000);
}

void AlertOrders::Press(HWND target, int controlId) {
  if (!user::Press(GetDlgItem(target, controlId))) {
    throw Divergence{Format("P5: the button %d cannot be pressed", controlId)};
  }
  AwaitInput();
}

void AlertOrders::AwaitInput() const {
  if (!WaitUntil([] { return user::IsInputTaken(); }, PatienceMs)) {
    throw Divergence{"P3: a window takes no input"};
  }
}

// What the module shows and sends.

void AlertOrders::ReadServiceLog() {
  const AntiVirusService& service = world.host.service;
  if (service.ReceivedIds().size() == messagesRead) return;
  const std::vector<Message> log = service.Received();
  for (; messagesRead < log.size(); ++messagesRead) {
    const Message& message = log[messagesRead];
    if (message.id == MSG_CANCEL_SCAN && standin::TaskOf(message) == kRealTimeTask) ++cancels;
    if (message.id != MSG_SCAN_REQUEST && message.id != MSG_SCAN_TARGETS) continue;
    const ScanRequest sent = DecodeScanRequest(message).value();
    const std::vector<CString> paths = sent.ItemPaths();
    world.Note(Format("  request: %s on %s", ActionName(sent.ItemAction()),
                      doctest::toString(paths).c_str()));
    // A request that was dropped never went out, so one chosen later for the same file is meant.
    const auto waiting = [&](bool dropped) {
      return std::ranges::find_if(requests, [&](const Request& each) {
        return !each.arrived && each.dropped == dropped && each.action == sent.ItemAction() &&
               paths == std::vector{each.object->path};
      });
    };
    auto chosen = waiting(false);
    if (chosen == requests.end()) chosen = waiting(true);
    if (chosen == requests.end()) {
      surprise = "P5: a request that nobody has chosen goes out";
    } else if (chosen->targetList != (message.id == MSG_SCAN_TARGETS)) {
      surprise = Format("P5: the request for %s goes %s", chosen->object->path,
                        chosen->targetList ? "by its item" : "by path");
    } else if (chosen->dropped) {
      surprise =
          Format("P5: the request for %s goes out after its item was let go", chosen->object->path);
    } else if (chosen->held && moduleClock - chosen->sentAt <= kTurnMs) {
      surprise = Format("P3: the request for %s goes out while an earlier one may have its task",
                        chosen->object->path);
    } else {
      // A hold is bounded from its own start; when it goes out then is the module's choice.
      chosen->held = false;
      chosen->arrived = true;
      chosen->sentAt = moduleClock;
    }
  }
}

CString AlertOrders::Compare() {
  if (unloaded) return {};
  ReadServiceLog();
  if (!surprise.IsEmpty()) return surprise;
  const CString subject = queue.empty() ? CString("nothing") : queue.front().object->path;
  if (cancels > mostCancels) return Format("P4: the action of %s is called off", subject);
  if (cancels < leastCancels) return Format("P4: the action of %s is not called off", subject);
  if (CString difference = CompareAlert(); !difference.IsEmpty()) return difference;
  if (CString difference = CompareBoxes(); !difference.IsEmpty()) return difference;
  return world.CompareExclusions();
}

CString AlertOrders::CompareAlert() {
  const std::vector<HWND> alerts = WindowsWith(IDC_ALERT_DETAILS);
  window = alerts.empty() ? nullptr : alerts.front();
  const bool awaitsRequest = request && !(*request)->arrived && !(*request)->dropped;
  if (queue.empty()) {
    if (window == nullptr) return {};
    return Format("P1: an alert shows %s, where nothing is to be shown",
                  TextOf(GetDlgItem(window, IDC_ALERT_NAME_LINK)));
  }
  const Object& object = *queue.front().object;
  // A run that ends without the request or the question that its choice asks for.
  const bool awaitsChoice = (awaitsRequest && !(*request)->held) || box == AlertBox::Question;
  const char* promise = awaitsChoice ? "P5" : "P1";
  if (window == nullptr) return Format("%s: no alert shows %s", promise, object.path);
  const CString threat = TextOf(GetDlgItem(window, IDC_ALERT_NAME_LINK));
  const int fileId = object.sample.IsSpywareType() ? IDC_ALERT_TYPE : IDC_ALERT_FILE;
  const CString file = TextOf(GetDlgItem(window, fileId));
  if (threat != object.sample.name || file != FileNameOf(object.path)) {
    return Format("%s: the alert shows %s in %s, not %s", promise, threat, file, object.path);
  }
  if (awaitsRequest && !(*request)->held) {
    return Format("P5: the request of %s for %s has not gone out", ActionName(chosen), object.path);
  }
  if (box != AlertBox::None || waitBox || restartPrompt) return {};
  const bool takesChoice = IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE;
  const bool choosing = state == State::Choosing;
  if (!IsWindowEnabled(window) || takesChoice != choosing) {
    return Format("P5: the alert of %s %s a choice", object.path,
                  choosing ? "takes no" : "takes another");
  }
  return {};
}

CString AlertOrders::CompareBoxes() {
  std::vector<HWND> boxes = WindowsWith(IDC_MESSAGE_SECOND_BUTTON);
  const auto waits = std::partition(boxes.begin(), boxes.end(), [](HWND each) {
    return GetDlgItem(each, IDC_MESSAGE_PROGRESS) == nullptr;
  });
  const bool waitShown = waits != boxes.end();
  boxes.erase(waits, boxes.end());
  boxWindow = boxes.empty() ? nullptr : boxes.front();
  const CString subject = queue.empty() ? CString("nothing") : queue.front().object->path;
  const CString text = TextOf(GetDlgItem(boxWindow, IDC_MESSAGE_TEXT)).Replaced("\n", " ");
  const bool awaitsAnswer = box == AlertBox::Success || box == AlertBox::Failure;
  if (boxes.size() > 1) return Format("P2: two boxes show, one saying \"%s\"", text);
  if (!IsAlertBox(box, chosen, boxWindow)) {
    if (awaitsAnswer && boxWindow == nullptr) {
      return Format("P2: the answer for %s does not reach it%s", subject,
                    waitShown ? ", and its wait box stays" : "");
    }
    if (text.Contains("did not finish in time")) {
      return Format("P4: the action of %s times out", subject);
    }
    if (boxWindow == nullptr) {
      if (box == AlertBox::TimeOut) {
        return Format("P4: the action of %s is called off, and no box says so", subject);
      }
      return Format("P3: the alert of %s shows no box", subject);
    }
    return Format("P2: the alert of %s shows \"%s\"", subject, text);
  }
  if (waitShown != waitBox) {
    return Format("P3: the wait box %s for %s", waitShown ? "shows" : "does not show", subject);
  }
  if (!WindowsWith(IDC_RESTART_LATER).empty() != restartPrompt) {
    return Format("P2: the restart prompt %s for %s", restartPrompt ? "does not show" : "shows",
                  subject);
  }
  return {};
}

}  // namespace test::model
