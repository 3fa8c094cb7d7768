// What the parts of the model in interleavings.h share: the dice, the objects that can be found,
// the policy, and the steps taken. For the test's own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "tests/support/module_host.h"

namespace test::model {

// Never sent: the module writes an exclusion to policy itself.
constexpr uint32_t kExclude = UINT32_MAX;

struct Object {
  [[nodiscard]] standin::Message Report(uint32_t task, uint32_t infectionId) const;

  CString path;
  standin::Sample sample;
  uint32_t preset = standin::ACTION_NONE;
};

// The action that a button, a menu item, a radio button or a cell stands for.
[[nodiscard]] std::optional<uint32_t> ActionLabelled(const CString& label);
// As in "Deleted".
[[nodiscard]] CString OutcomeOf(uint32_t action);

// The boxes of the malware alert. `Done` tells what was done to an item that was dealt with before
// its run, and `Restart` that the restart that an answer needs is still to come.
enum class AlertBox { None, Question, TimeOut, Excluded, Refused, Success, Failure, Done, Restart };
// Whether the box that is shown, if any, with its text, is `box`, which tells the result of
// `chosen`. A box with no text is a box all the same.
[[nodiscard]] bool IsAlertBox(AlertBox box, uint32_t chosen, HWND shown);

// Something that can happen next, and how likely it is among the rest.
struct Move {
  size_t weight;
  std::function<void()> make;
};
using Moves = std::vector<Move>;

class World {
 public:
  // Starts the module, with a service that says only what it is told to.
  World(ModuleHost& host, uint32_t seed);

  [[nodiscard]] size_t Roll(size_t sides) { return dice() % sides; }
  [[nodiscard]] auto Pick(const auto& among) { return among[Roll(std::size(among))]; }

  void Note(const CString& step) { story += step + "\n"; }
  [[nodiscard]] const CString& Story() const { return story; }

  // These return once the module has taken it in.
  void Tell(const standin::Message& message);
  void Tell(const auto& record) { Tell(Encode(record)); }
  void Press(HWND window, int buttonId) const;
  void Settle() const;

  void ChangePolicy();
  // The user excludes the object. False when the policy must refuse that.
  bool Exclude(const Object& object);
  // Empty when the policy lists what the user has excluded, and nothing else.
  [[nodiscard]] CString CompareExclusions() const;

  ModuleHost& host;
  // Few, so that the scans and real-time scanning often find the same ones.
  std::vector<Object> objects;
  bool mayExclude = true;
  std::vector<uint32_t> stoppedTasks;

 private:
  void SetPolicy(const char* name, const char* oid, int value);

  std::mt19937 dice;
  CString story;
  std::set<CString> excluded;
  bool exclusionsLocked = false;
};

// The model of a window that asks the service for actions.
class Party {
 public:
  // Names a request to its party. They rise.
  using Ticket = size_t;

  Party() = default;
  Party(const Party&) = delete;
  Party& operator=(const Party&) = delete;
  virtual ~Party() = default;

  // The task that its requests name.
  [[nodiscard]] virtual uint32_t Task() const = 0;
  virtual void AddMoves(Moves& moves) = 0;
  // Empty when the windows show what they should, and no request is overdue.
  [[nodiscard]] virtual CString Compare() = 0;

  // Nothing when nobody has chosen this, or it is not the time for it.
  [[nodiscard]] virtual std::optional<Ticket> Claim(const Object& object, uint32_t action) = 0;
  virtual void OnAnnounced(Ticket /*ticket*/) {}
  virtual void OnAnswer(Ticket ticket, uint32_t action, bool succeeded) = 0;
  virtual void OnTaskEnded(Ticket ticket) = 0;

  [[nodiscard]] bool HasGivenUp(Ticket ticket) const { return ticket < firstNotGivenUp; }

 protected:
  Ticket firstNotGivenUp = 0;
};

// Nothing is painted there, which is where most of the time would go.
void MoveOffScreen(HWND window);

// The visible top-level windows with this control of their own.
[[nodiscard]] std::vector<HWND> WindowsWith(int controlId);

}  // namespace test::model
