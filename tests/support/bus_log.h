// While one of these lives, it lists what the module sends, to whomever and in order, and may
// answer or hold a message in the bus's place. Any thread may read it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/cstring.h"
#include "framework/sync.h"
#include "standins/qvma32/bus_control.h"
#include "standins/services/bytes.h"

namespace test {

struct SentMessage {
  CString destination;
  uint32_t id = 0;
  standin::Bytes data;
  uint32_t timeoutMs = 0;
  bool posted = false;

  friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

class BusLog {
 public:
  // Runs on the sending thread, once the message is listed. QVMA_OK lets the message go on.
  using Interceptor = std::function<QvmaStatus(const SentMessage&)>;

  explicit BusLog(Interceptor interceptor = {});
  BusLog(const BusLog&) = delete;
  BusLog& operator=(const BusLog&) = delete;
  ~BusLog();

  [[nodiscard]] std::vector<SentMessage> Messages() const;
  [[nodiscard]] std::vector<uint32_t> IdsWithout(std::initializer_list<uint32_t> ignored) const;
  [[nodiscard]] size_t Count(uint32_t id) const;
  void Clear();

 private:
  static QvmaStatus __cdecl OnTraffic(const standin::BusTraffic& traffic, void* log);

  const Interceptor interceptor;
  mutable CCriticalSection lock;
  std::vector<SentMessage> messages;
};

}  // namespace test
