/*
 * Hooks into the bus and lists the traffic of senders whose OID starts with that of the UI module.
 * OnTraffic gets this object as its context, stores a copy of the message under the lock, and then
 * lets the interceptor choose the status. The hook holds the object's address, so the destructor
 * clears it.
 */
#include "tests/support/bus_log.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "standins/services/messages.h"

namespace test {

BusLog::BusLog(Interceptor interceptor) : interceptor(std::move(interceptor)) {
  standin::BusControlSetHook(OnTraffic, this);
}

BusLog::~BusLog() { standin::BusControlSetHook(nullptr, nullptr); }

std::vector<SentMessage> BusLog::Messages() const {
  const ScopedLock guard(lock);
  return messages;
}

std::vector<uint32_t> BusLog::IdsWithout(std::initializer_list<uint32_t> ignored) const {
  std::vector<uint32_t> ids;
  for (const SentMessage& message : Messages()) {
    if (std::ranges::find(ignored, message.id) == ignored.end()) ids.push_back(message.id);
  }
  return ids;
}

size_t BusLog::Count(uint32_t id) const {
  const ScopedLock guard(lock);
  return std::ranges::count(messages, id, &SentMessage::id);
}

void BusLog::Clear() {
  const ScopedLock guard(lock);
  messages.clear();
}

QvmaStatus __cdecl BusLog::OnTraffic(const standin::BusTraffic& traffic, void* log) {
  if (!std::string_view(traffic.sender).starts_with(standin::OID_AV_UI_MODULE)) return QVMA_OK;
  BusLog& self = *static_cast<BusLog*>(log);
  const SentMessage message{traffic.destination, traffic.id,
                            standin::Bytes(traffic.data, traffic.data + traffic.size),
                            traffic.timeout, traffic.posted};
  {
    // The lock ends before the interceptor runs, so one that holds a message back does not block
    // threads reading the list.
    const ScopedLock guard(self.lock);
    self.messages.push_back(message);
  }
  return self.interceptor ? self.interceptor(message) : QVMA_OK;
}

}  // namespace test
