// The model of real-time detections, of the alert that shows them one by one, and of its user. For
// the test's own thread.
#pragma once

#include <deque>

#include "tests/support/model_world.h"

namespace test::model {

class Alert : public Party {
 public:
  explicit Alert(World& world) : world(world) {}

  void Detect();
  [[nodiscard]] size_t Backlog() const { return queue.size(); }
  [[nodiscard]] size_t ItemsShown() const { return run; }

  [[nodiscard]] uint32_t Task() const override { return standin::kRealTimeTask; }
  void AddMoves(Moves& moves) override;
  [[nodiscard]] CString Compare() override;
  [[nodiscard]] std::optional<Ticket> Claim(const Object& object, uint32_t action) override;
  void OnAnswer(Ticket ticket, uint32_t action, bool succeeded) override;
  void OnTaskEnded(Ticket ticket) override;

 private:
  enum class State { Choosing, Sending, Waiting, TimedOut, Answered };

  void Choose();
  void Close();
  void LetTimeRunOut();
  void AnswerBox();
  void LeaveWhileOut();
  void EndRun();

  World& world;
  std::deque<const Object*> queue;  // The first is shown.
  const Object* lastFound = nullptr;
  Ticket run = 0;
  State state = State::Choosing;
  AlertBox box = AlertBox::None;
  uint32_t chosen = standin::ACTION_NONE;
  HWND window = nullptr;
  HWND boxWindow = nullptr;
};

}  // namespace test::model
