// The stand-in policy manager: it keeps policy variables in memory, serves them over the bus and
// tells subscribers of changes. Any thread may use it.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "framework/cstring.h"
#include "framework/sync.h"
#include "standins/qvpmapi/policy_format.h"
#include "standins/services/bus_peer.h"
#include "standins/services/policy_oids.h"

namespace standin {

// The bits of a restriction word. A locked policy cannot be written over the bus.
constexpr uint32_t kPolicyHidden = 0x1;
constexpr uint32_t kPolicyLocked = 0x2;

// The manager's own statuses.
constexpr int kPolicyOk = 0;
constexpr int kPolicyNotFound = 1;
constexpr int kPolicyRefused = 2;
constexpr int kPolicyBadRequest = 3;

[[nodiscard]] Message EncodeChangeNotice(const std::vector<CString>& oids);

class PolicyManager : public BusPeer {
 public:
  PolicyManager() : BusPeer(OID_POLICY_MANAGER) {}
  ~PolicyManager() override { Stop(); }

  // Adds the variables of a policy file. False, with none added, when it is missing or faulty.
  [[nodiscard]] bool Load(const CString& path);

  // Each of these posts a change notice to those who subscribed to the OID or to one above it.
  // A value keeps its restriction, and a restriction its value.
  void Set(const CString& oid, const PolicyValue& value);
  void Set(const CString& oid, int number) { Set(oid, PolicyValue::Int(number)); }
  void Set(const CString& oid, const CString& text);
  void Restrict(const CString& oid, uint32_t word, const std::vector<CString>& choices = {});
  void Remove(const CString& oid);

  // Moves the database date, and tells of it as an update does.
  void SetDatabaseAge(int days);

  // Posts one notice with these OIDs to every subscriber, whatever it subscribed to.
  void Notify(const std::vector<CString>& oids);

  // Nothing when the variable is missing or of another type.
  [[nodiscard]] std::optional<PolicyValue> Get(const CString& oid) const;
  [[nodiscard]] std::optional<int> GetInt(const CString& oid) const;
  [[nodiscard]] std::optional<CString> GetText(const CString& oid) const;
  // The texts of a table, row by row.
  [[nodiscard]] std::vector<std::vector<CString>> GetRows(const CString& oid) const;

  // The OIDs that are subscribed to now, in the order of the requests.
  [[nodiscard]] std::vector<CString> Subscriptions() const;
  // The OIDs of the logged requests to read and to write, in order.
  [[nodiscard]] std::vector<CString> Reads() const { return RequestedOids(MSG_POLICY_GET); }
  [[nodiscard]] std::vector<CString> Writes() const { return RequestedOids(MSG_POLICY_SET); }

 private:
  struct Subscription {
    CString subscriber;
    CString oid;
  };

  Answer Handle(const Message& message) override;
  [[nodiscard]] Answer OnGet(const Bytes& request) const;
  Answer OnSet(const Bytes& request);
  Answer OnSetGroup(const Bytes& request);
  Answer OnSubscribe(const Message& request);
  Answer OnUnsubscribeAll(const CString& subscriber);

  [[nodiscard]] bool IsLocked(const CString& oid) const;
  [[nodiscard]] std::vector<CString> RequestedOids(uint32_t id) const;
  void Announce(const CString& oid);

  mutable CCriticalSection lock;
  std::map<CString, PolicyEntry> entries;
  std::vector<Subscription> subscriptions;
};

}  // namespace standin
