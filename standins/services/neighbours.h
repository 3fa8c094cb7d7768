// Everything that the user-interface module expects around it, started and stopped together by one
// thread. To do without a neighbour, stop it after `Start`.
#pragma once

#include <array>

#include "framework/cstring.h"
#include "standins/services/anti_virus_service.h"
#include "standins/services/installation.h"
#include "standins/services/policy_manager.h"
#include "standins/services/small_peers.h"
#include "standins/services/user_session.h"

namespace standin {

class Neighbours {
 public:
  // `productFolder` holds policy.txt, bundle.xml, the tools and the languages. `workFolder` gets
  // the folders Samples, Reports and Quarantine.
  Neighbours(const CString& productFolder, const CString& workFolder);

  // Writes the registry values, loads the policy and joins the bus; the broker's mutex comes last.
  // The samples folder is made, but `LayOutSamples` is up to the caller.
  [[nodiscard]] bool Start();
  void Stop();

  [[nodiscard]] std::array<BusPeer*, 6> Peers();

  const CString samplesFolder;
  Installation installation;
  PolicyManager policy;
  UserSession session;
  StateModule state;
  FlyerTarget flyer;
  UpdateAgent agent{policy};
  AntiVirusService service;
};

}  // namespace standin
