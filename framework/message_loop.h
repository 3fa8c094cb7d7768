// The message loop of the calling thread, outermost or nested.
#pragma once

#include <functional>

// Handles messages until `isDone` says so, which it is asked after each. False when a quit message
// or a stop request came first; the loops further out then end too.
bool PumpMessagesUntil(const std::function<bool()>& isDone);
