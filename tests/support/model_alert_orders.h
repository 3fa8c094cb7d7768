// The model of the malware alert, of its user and of a service that keeps to its contract
// (docs/integration.md), for orders of events around the alert's actions. The service may send
// much of what that contract lets it: reports of other files under the tasks that it has
// announced, what real-time scanning did by itself, the ends and counts of task 0, the restart
// prompt unasked. Each event is plain data, so that a story can be played again in a fresh module,
// leaving out the events that no longer apply. After each event the module's windows and requests
// must be what the model says. For the test's own thread.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <vector>

#include "tests/support/import_patch.h"
#include "tests/support/model_world.h"

namespace test::model {

// How long the model waits for the module to show what it expects, and for what it does.
extern DWORD PatienceMs;

struct AlertEvent {
  enum class Kind {
    Detect,        // A real-time report of `object`, without a result.
    Choose,        // OK with the action `value`.
    Close,         // The alert's close box.
    Yes,           // The first button of the alert's box.
    No,            // Its last one.
    CloseWaitBox,  // The close box of the wait box.
    Announce,      // The task of the oldest request that may have one.
    Silence,       // `value` milliseconds pass, and the sheet's doubt timer fires.
    Status,        // Under the task of `object`'s request: status `value`.
    Report,        // Under that task: `other` was dealt with (`value` bit 0) or not, told by a
                   // detection report, or by MSG_ITEM_ACTION_RESULT (bit 1).
    LateAnswer,    // Under task 0: `object` was dealt with by its request.
    Activity,      // Under that task: an object is scanned.
    End,           // That task ends: MSG_SCAN_FINISHED, or MSG_SCAN_STATUS (`value` 1).
    Ticks,         // `value` ticks of the alert's wait timer.
    RestartLater,  // The answer to the restart prompt.
    Unload,        // The console shuts the module down.
    Found,         // A real-time report of `object` that says `value`: a FoundResult.
    AskRestart,    // The service asks for the restart prompt by itself.
    RestartNow,    // The other answer to the restart prompt.
    RealTimeNews,  // Under task 0: its end (`value` 0), or its statistics (1, 2: as its status).
    AnnounceLate,  // The task of a request that has lost its claim, while the shown item waits.
  };

  // What a real-time report says was done to its file.
  enum FoundResult : uint32_t { kUnchanged, kFailed, kQuarantined, kHandled };

  Kind kind;
  int object = -1;
  int other = -1;
  uint32_t value = 0;
};

struct WeighedEvent {
  size_t weight;
  AlertEvent event;
};

// What breaks a promise names it first: "P2: ...". The alert promises:
// P1. Every real-time detection is shown, unless it repeats the item shown now or one listed for a
//     later run (the same file, or a spyware of the same category whose action is not out). Once
//     an item has been let go, the next report of its file is shown anew.
// P2. A result, a status or a task's end reaches only the item whose request it answers, or the
//     file that it names.
// P3. Every wait ends: by an answer, a task's end, the time-out or the user; nothing is held past
//     a bound that the module names.
// P4. A virus action is called off only by the user or by its time-out, and the activity of its
//     own task holds the time-out off.
// P5. An item that the user has not acted on is done only when a report says that its file was
//     dealt with, and every choice leads to a request or to a box that says why none goes out.
struct Divergence {
  CString what;
};

class AlertOrders {
 public:
  // The world has started the module.
  explicit AlertOrders(World& world);
  AlertOrders(const AlertOrders&) = delete;
  AlertOrders& operator=(const AlertOrders&) = delete;
  ~AlertOrders();

  [[nodiscard]] std::vector<WeighedEvent> Possible() const;
  [[nodiscard]] bool Applies(const AlertEvent& event) const;
  // Throws a Divergence when the module does not let the user do it.
  void Apply(const AlertEvent& event);
  // Empty when the module shows and has sent what it should.
  [[nodiscard]] CString Compare();

  [[nodiscard]] size_t AlertsShown() const { return runs; }
  [[nodiscard]] size_t Requests() const { return requests.size(); }
  [[nodiscard]] bool Unloaded() const { return unloaded; }

 private:
  using Kind = AlertEvent::Kind;

  // A request of the alert, as the service sees it.
  struct Request {
    const Object* object;
    uint32_t action;
    bool targetList = false;  // It goes by path, and its task is announced for task 0's page.
    bool live = true;         // Its item is shown and waits for it.
    bool arrived = false;     // The service has it.
    bool held = false;        // It may not go out before the earlier one has its task.
    bool lost = false;        // Its claim to a task has gone: the service announces none.
    uint32_t task = 0;        // Once announced.
    bool answered = false;    // Its item has had its answer.
    bool reported = false;    // A report under its task has named its file.
    int ownReport = -1;       // The `value` of that report.
    bool unsure = false;      // Another file's report may have been taken for that.
    // Announced late: the module has given its task to this request, the shown item's.
    Request* takenBy = nullptr;
    bool ended = false;
    bool cancelled = false;
    bool dropped = false;  // Held when its item was let go.
    bool removed = false;  // The module has let go of it, long after.
    DWORD sentAt = 0;      // On the module's clock.
  };
  using Position = std::list<Request>::iterator;

  enum class State { Choosing, Waiting, TimedOut, Answered, Restart };
  // What the model takes as a request's answer when a report names another file.
  enum class Named { Listed, Unlisted, News, Ignored };

  struct Item {
    const Object* object;
    bool done = false;    // A report has said that its file was dealt with.
    bool byPath = false;  // A virus filed from a report under an action's task.
    bool maybe = false;   // Listed, or taken as a repeat: the module's choice.
  };

  [[nodiscard]] const Object& ObjectAt(int index) const { return world.objects[index]; }
  [[nodiscard]] int IndexOf(const Object& object) const;
  [[nodiscard]] bool IsShown(const Object& object) const;
  [[nodiscard]] size_t TimesListedLater(const Object& object) const;
  [[nodiscard]] bool IsRepeat(const Object& object, bool done) const;
  [[nodiscard]] bool IsExcluded(const Object& object) const;
  [[nodiscard]] std::vector<uint32_t> ChoicesOf(const Item& item) const;
  [[nodiscard]] std::optional<Position> TaskOf(int object) const;
  [[nodiscard]] std::optional<Position> OpenRequestOf(int object) const;
  [[nodiscard]] std::optional<Position> NextToAnnounce() const;
  [[nodiscard]] std::optional<Position> LateToAnnounce() const;
  [[nodiscard]] bool HasMaybe(const Object& object) const;
  [[nodiscard]] bool HasUnannouncedBefore(const Request* later, bool evenLost) const;
  [[nodiscard]] bool IsLost(const Request& request) const;
  [[nodiscard]] bool IsForgotten(const Request& request) const;
  [[nodiscard]] bool IsNamedByOther(const Object& object, const Request* holder) const;
  [[nodiscard]] bool IsListed(const Object& object) const;
  [[nodiscard]] bool IsKept(const Request& request) const;
  // A target list of another file than `other` that has been let go before its task info came,
  // which may still come.
  [[nodiscard]] bool LeftListInDoubt(const Object* other) const;
  [[nodiscard]] std::optional<Named> NamedOf(const Request& holder, const Object& named) const;

  void Detect(const Object& object, bool dealtWith, bool tell);
  void Found(const Object& object, uint32_t result);
  void Choose(uint32_t action);
  void Close();
  void CloseWaitBox();
  void AnswerBox(bool yes);
  void Leave();
  void EndRun();
  void Announce(Request& request);
  void AnnounceLate(Request& late);
  void TellAnnouncement(const Request& announced);
  [[nodiscard]] Request& Receiver(Request& holder) const;
  void SettleMaybes();
  void Silence(uint32_t ms);
  void FireDoubtTimer(uint32_t ms);
  void Status(Request& request, uint32_t code);
  void Report(Request& request, const Object& named, uint32_t value);
  void LateAnswer(Request& request);
  void Activity(Request& request);
  void End(Request& request, bool byStatus);
  void Ticks(uint32_t count);
  void AnswerRestart(bool now);
  void AskRestart();
  void RealTimeNews(uint32_t what);
  void Unload();
  void ChooseDone();
  [[nodiscard]] bool KeptForPrompt();
  void AwaitRestartOutcome();

  void TakeAnswer(bool succeeded);
  void CallOff(Request& request);
  void Tell(const standin::Message& message);
  void TellUnder(const Request& holder, const standin::Message& message);
  void Press(HWND window, int controlId);
  void AwaitInput() const;

  void ReadServiceLog();
  [[nodiscard]] CString CompareAlert();
  [[nodiscard]] CString CompareBoxes();

  World& world;
  std::optional<ImportPatch> clock;
  std::optional<ImportPatch> timers;
  std::deque<Item> queue;  // The first is shown.
  std::list<Request> requests;
  std::optional<Position> request;  // Of the shown item.
  State state = State::Choosing;
  AlertBox box = AlertBox::None;
  bool waitBox = false;
  bool restartPrompt = false;
  // This run's restart prompt has been answered: a restart that its answer needs is asked already.
  bool restartAnswered = false;
  // The time-out has come while a box was open, and no box has said so yet.
  bool timeOutUntold = false;
  uint32_t ticks = 0;
  uint32_t chosen = standin::ACTION_NONE;
  // A call-off that a held request may or may not have needed.
  size_t leastCancels = 0;
  size_t mostCancels = 0;
  size_t cancels = 0;
  CString surprise;  // A request that nobody has chosen.
  const Object* lastDetected = nullptr;
  std::vector<CString> excluded;
  uint32_t lastTask = 500;
  size_t runs = 0;
  size_t messagesRead = 0;
  bool unloaded = false;

  HWND window = nullptr;
  HWND boxWindow = nullptr;
};

}  // namespace test::model
