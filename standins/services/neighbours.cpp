#include "standins/services/neighbours.h"

#include <algorithm>

#include "framework/path.h"
#include "standins/services/files.h"

namespace standin {

Neighbours::Neighbours(const CString& productFolder, const CString& workFolder)
    : samplesFolder(JoinPath(workFolder, "Samples")),
      installation(productFolder),
      service(installation, policy, samplesFolder, workFolder) {}

// The policy is loaded before any peer starts, so the first request already finds its values. The
// first step that fails ends the chain, and later steps are not tried.
bool Neighbours::Start() {
  CreateFolders(samplesFolder);
  return installation.Register() && policy.Load(JoinPath(installation.Folder(), "policy.txt")) &&
         std::ranges::all_of(Peers(), &BusPeer::Start) && installation.StartBroker();
}

void Neighbours::Stop() {
  installation.StopBroker();
  std::ranges::for_each(Peers(), &BusPeer::Stop);
}

// The policy manager comes last, so it is still running while Stop ends the others.
std::array<BusPeer*, 6> Neighbours::Peers() {
  return {&service, &agent, &flyer, &state, &session, &policy};
}

}  // namespace standin
