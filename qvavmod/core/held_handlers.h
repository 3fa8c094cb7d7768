// The handlers of scan messages that name no object, held back while it is not known whose task
// sent them: an item-action task may yet turn out to be that of an earlier request. They run once
// an announcement or a report settles it, or when the doubt timer of the sheet's window ends the
// doubts. The same timer tells the queue that the requests it holds may go. Each hold lasts 3 s
// from its own start at most, however much more news comes meanwhile. It belongs to the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/mailbox.h"
#include "framework/window.h"
#include "qvavmod/core/action_queue.h"

class HeldHandlers {
 public:
  // `mayRun` says whether a handler that is let go still runs; if not, it is dropped. `sendHeld`
  // sends the held requests whose turn has come.
  HeldHandlers(ActionQueue& actions, const Window& timerWindow, Mailbox& uiMailbox,
               std::function<bool()> mayRun, std::function<void()> sendHeld);

  // True when it is not yet known whose task this is: `handler` then runs once that is settled.
  bool HoldWhileInDoubt(uint32_t taskId, Mailbox::Task handler);
  // Lets all go; those that are still in doubt hold themselves again, from when they were first
  // held.
  void RunAll();
  // The queue holds a request: the timer lets it go when the service has had its time.
  [[nodiscard]] bool WaitForTurns();
  // For the timer window's timers; false for one that is not the doubt timer.
  bool OnTimer(UINT_PTR timerId);

 private:
  struct Held {
    uint32_t taskId;
    DWORD since;
    Mailbox::Task handler;
  };

  // For the earliest hold that is still to end; false when it cannot be set.
  bool SetDoubtTimer(DWORD now);

  ActionQueue& actions;
  const Window& timerWindow;
  Mailbox& uiMailbox;
  const std::function<bool()> mayRun;
  const std::function<void()> sendHeld;
  std::vector<Held> held;
  // Of the handler that runs again.
  std::optional<DWORD> heldSince;
};
