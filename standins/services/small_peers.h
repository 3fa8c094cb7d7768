// The neighbours that know one message each. Any thread may use them; an observer learns when they
// were asked.
#pragma once

#include <atomic>

#include "standins/services/bus_peer.h"
#include "standins/services/policy_manager.h"

namespace standin {

// Reports the product's state: 0 while protection is not working.
class StateModule : public BusPeer {
 public:
  StateModule() : BusPeer(OID_STATE_MODULE) {}
  ~StateModule() override { Stop(); }

  void SetState(uint32_t value) { state = value; }

 private:
  Answer Handle(const Message& message) override {
    if (message.id != MSG_QUERY_MODULE_STATE) return {QVMA_E_UNKNOWN_MESSAGE};
    return {QVMA_OK, Words({state})};
  }

  std::atomic<uint32_t> state = 1;
};

class FlyerTarget : public BusPeer {
 public:
  FlyerTarget() : BusPeer(UserSessionOid(OID_FLYER_TARGET)) {}
};

// Downloads nothing; it only dates the databases today.
class UpdateAgent : public BusPeer {
 public:
  explicit UpdateAgent(PolicyManager& policy) : BusPeer(OID_UPDATE_AGENT), policy(policy) {}
  ~UpdateAgent() override { Stop(); }

 private:
  Answer Handle(const Message& message) override {
    if (message.id != MSG_START_AUTOMATIC_UPDATE) return {QVMA_E_UNKNOWN_MESSAGE};
    policy.SetDatabaseAge(0);
    return {};
  }

  PolicyManager& policy;
};

}  // namespace standin
