/*
 * Plays the user of the real-time alert and keeps a model of what it should show. Detect queues a
 * find; Choose moves the first item to Sending, Claim to Waiting, and an answer or the time-out
 * sets the box to expect, until AnswerBox ends the run and the next item's turn comes. Compare
 * reads the real windows and returns the first difference. It also sets window and boxWindow, so
 * it must run before a move that uses them.
 */
#include "tests/support/model_alert.h"

#include <doctest/doctest.h>

#include <algorithm>

#include "framework/path.h"
#include "tests/support/alerts.h"
#include "tests/support/user.h"

namespace test::model {
namespace {

using namespace standin;

}  // namespace

// What is still to be dealt with is not listed twice.
void Alert::Detect() {
  // What has been left on the computer is likely to be found again.
  if (lastFound == nullptr || world.Roll(3) != 0) {
    // The queue and lastFound point into world.objects, so its elements must not move while they
    // are in use.
    lastFound = &world.objects[world.Roll(world.objects.size())];
  }
  const Object& object = *lastFound;
  world.Note(Format("real time: finds %s", object.path));
  // Once answered, the first item no longer hides a new find: with A and B queued and A answered,
  // finding A again gives A, B, A.
  const auto open = queue.begin() + (state == State::Answered ? 1 : 0);
  if (std::find(open, queue.end(), &object) == queue.end()) queue.push_back(&object);
  world.Tell(object.Report(kRealTimeTask, MSG_INFECTION_FOUND));
}

void Alert::AddMoves(Moves& moves) {
  if (queue.empty()) return;
  if (box != AlertBox::None) {
    moves.push_back({8, [this] { AnswerBox(); }});
    return;
  }
  moves.push_back({state == State::TimedOut ? 6U : 1U, [this] { Close(); }});
  if (state == State::Choosing) moves.push_back({10, [this] { Choose(); }});
  if (state == State::Waiting && !queue.front()->sample.IsSpywareType()) {
    moves.push_back({2, [this] { LetTimeRunOut(); }});
  }
}

void Alert::Choose() {
  std::vector<int> radios;
  for (int id = IDC_ALERT_ACTION_1; id <= IDC_ALERT_ACTION_4; ++id) {
    if (IsShown(window, id) && IsEnabled(window, id)) radios.push_back(id);
  }
  const int radio = world.Pick(radios);
  const CString label = TextOf(window, radio);
  world.Note(Format("alert: %s for %s", label, queue.front()->path));
  chosen = ActionLabelled(label).value();
  if (chosen == ACTION_NONE) {
    box = AlertBox::Question;
  } else if (chosen == kExclude) {
    box = world.Exclude(*queue.front()) ? AlertBox::Excluded : AlertBox::Refused;
  } else {
    // Claim takes a request in no other state, so this is set before OK is pressed.
    state = State::Sending;
  }
  if (!IsChecked(window, radio)) world.Press(window, radio);
  world.Press(window, IDOK);
  // From here on, time passes only when the dice say so.
  DeliverTicks(window, 0);
}

void Alert::Close() {
  world.Note("alert: Close");
  box = AlertBox::Question;
  if (!user::Close(window)) FAIL("the alert cannot be closed");
}

void Alert::LetTimeRunOut() {
  world.Note("alert: the time runs out");
  state = State::TimedOut;
  box = AlertBox::TimeOut;
  firstNotGivenUp = run + 1;
  world.stoppedTasks.push_back(kRealTimeTask);
  DeliverTicks(window, kTicksToTimeOut);
}

void Alert::AnswerBox() {
  const bool yes = box == AlertBox::Question && world.Roll(3) != 0;
  const int button = yes ? IDC_MESSAGE_FIRST_BUTTON : IDC_MESSAGE_SECOND_BUTTON;
  world.Note(Format("alert: %s in its box", TextOf(boxWindow, button)));
  world.Press(boxWindow, button);
  if (yes && state == State::Waiting) LeaveWhileOut();
  // Yes, an accepted exclusion or an answer ends the run. After No, a refused exclusion or the
  // time-out box, the alert stays in the state it had.
  const bool ends = yes || box == AlertBox::Excluded || state == State::Answered;
  box = AlertBox::None;
  if (ends) EndRun();
}

// A virus action is called off, as the time-out does. One on spyware cannot be, and what its task
// brings shows nothing: the item is done, and its file is found anew.
void Alert::LeaveWhileOut() {
  if (queue.front()->sample.IsSpywareType()) return;
  firstNotGivenUp = run + 1;
  world.stoppedTasks.push_back(kRealTimeTask);
}

void Alert::EndRun() {
  if (!WaitUntilDestroyed(window)) FAIL("the alert stays");
  queue.pop_front();
  // From here on, OnAnswer ignores an answer that carries the old ticket.
  ++run;
  state = State::Choosing;
}

CString Alert::Compare() {
  const std::vector<HWND> alerts = WindowsWith(IDC_ALERT_DETAILS);
  const std::vector<HWND> boxes = WindowsWith(IDC_MESSAGE_SECOND_BUTTON);
  window = alerts.empty() ? nullptr : alerts.front();
  boxWindow = boxes.empty() ? nullptr : boxes.front();
  const CString text = TextOf(GetDlgItem(boxWindow, IDC_MESSAGE_TEXT));
  if (boxes.size() > 1 || !IsAlertBox(box, chosen, boxWindow))
    return Format("the alert's box says \"%s\"", text);
  // One alert is expected however long the queue is: 3 detections call for 1 window, an empty
  // queue for 0.
  if (alerts.size() != std::min<size_t>(queue.size(), 1)) {
    return Format("%u alerts for %u detections", alerts.size(), queue.size());
  }
  if (queue.empty()) return {};

  const Object& object = *queue.front();
  const CString threat = TextOf(GetDlgItem(window, IDC_ALERT_NAME_LINK));
  const int fileId = object.sample.IsSpywareType() ? IDC_ALERT_TYPE : IDC_ALERT_FILE;
  const CString file = TextOf(GetDlgItem(window, fileId));
  if (threat != object.sample.name || file != FileNameOf(object.path)) {
    return Format("the alert shows %s in %s, not %s", threat, file, object.path);
  }
  if (state == State::Sending) return "the alert's request has not come";
  // OK should be enabled just while a choice is open. With a box expected, neither this nor the
  // window's own state is checked.
  const bool takesChoice = IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE;
  if (box == AlertBox::None &&
      (!IsWindowEnabled(window) || takesChoice != (state == State::Choosing))) {
    return "the alert or its OK button is not enabled as it should be";
  }
  return {};
}

std::optional<Party::Ticket> Alert::Claim(const Object& object, uint32_t action) {
  // The state is tested first, as in Sending the queue has a first item. Moving on to Waiting
  // keeps a second, equal request from being claimed.
  if (state != State::Sending || &object != queue.front() || action != chosen) return std::nullopt;
  state = State::Waiting;
  return run;
}

void Alert::OnAnswer(Ticket ticket, uint32_t /*action*/, bool succeeded) {
  if (ticket != run) return;
  state = State::Answered;
  box = succeeded ? AlertBox::Success : AlertBox::Failure;
}

void Alert::OnTaskEnded(Ticket ticket) {
  // A task that ends without an answer counts as a failure, but not while the time-out box is up,
  // which has already told the user.
  if (state != State::Answered && box != AlertBox::TimeOut) OnAnswer(ticket, chosen, false);
}

}  // namespace test::model
