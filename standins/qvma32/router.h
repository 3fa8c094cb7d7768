// The stand-in bus: the modules of this process, their queues and pumps, and the messages behind
// the handles. Any thread may call. One lock guards it all, and is never held over a wait, a
// callback or the hook.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/sync.h"
#include "sdk/qvma32.h"
#include "standins/qvma32/bus_control.h"

namespace standin {

// The receiver gets a copy of its own, so the sender may give up and delete its message.
struct Message {
  uint32_t id = 0;
  std::vector<uint8_t> data;
  std::vector<uint8_t> response;

  // Of the receiver's copy only.
  bool incoming = false;
  std::string sender;
  std::shared_ptr<Event> waitingSender;  // Whoever takes this away must set it.
  QvmaStatus answer = QVMA_E_UNREACHABLE;
};

struct Module {
  std::string oid;
  std::deque<std::shared_ptr<Message>> queue;
  bool deaf = false;                                // Its last pump has ended.
  std::vector<std::shared_ptr<Event>> spareEvents;  // So that a send need not make one.
};

struct Pump {
  std::shared_ptr<Module> module;
  Event wake = Event::AutoReset();
  bool running = false;
  bool idle = false;
  bool stopped = false;
};

struct Hook {
  BusHook function;
  void* context;
};

template <typename Object>
class HandleTable : public std::map<uint32_t, std::shared_ptr<Object>> {
 public:
  std::shared_ptr<Object> Find(uint32_t handle) const {
    const auto found = this->find(handle);
    return found != this->end() ? found->second : nullptr;
  }
};

struct Router {
  // No handle is used twice, for any kind of object, so that a stale or mistaken one is noticed.
  template <typename Object>
  uint32_t Add(HandleTable<Object>& table, std::shared_ptr<Object> object) {
    table.emplace(++lastHandle, std::move(object));
    return lastHandle;
  }

  // These need the lock.

  std::shared_ptr<Module> FindModule(std::string_view oid) const;
  // Marks one idle pump of the module as busy; the caller must wake it. Null when none is idle.
  std::shared_ptr<Pump> ClaimIdlePump(const Module& module);
  // From now on nothing reaches the module, and those who wait in its queue are told so.
  static void MakeDeaf(Module& module);

  CCriticalSection lock;
  HandleTable<Module> modules;
  HandleTable<Pump> pumps;
  HandleTable<Message> messages;
  uint32_t lastHandle = 0;
  uint32_t initializations = 0;
  uint32_t registrationAttempts = 0;
  QvmaStatus refusal = QVMA_OK;
  std::string refusedPrefix;
  std::shared_ptr<const Hook> hook;  // Each call of it holds a reference.
};

inline Router router;

// Empty when the variable has none.
std::string OidOf(QvpVariable variable);

// The frame of an exported call: the failure plan, and no exception for the caller. Call it from
// the export itself, whose return address `caller` then is.
template <typename Work>
QvmaStatus Exported(Work work, const void* caller = __builtin_return_address(0)) {
  if (ControlCallFails(caller)) return QVMA_E_FAILED;
  try {
    return work();
  } catch (const std::exception&) {
    return QVMA_E_FAILED;
  }
}

}  // namespace standin
