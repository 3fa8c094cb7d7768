/*
 * Serves a map of policy variables both to tests, which call the methods directly, and to bus
 * clients, whose requests come in through Handle. Both kinds of write end in Set, which changes
 * the map and then has Announce post to matching subscribers. One lock guards the entries and the
 * subscriptions, and it is released before anything is posted. Restrictions bind bus clients only:
 * the direct methods do not check them.
 */
#include "standins/services/policy_manager.h"

#include <set>

#include "standins/services/files.h"
#include "standins/services/policy_file.h"

namespace standin {
namespace {

// Fills the index field of a group answer when no single entry is to blame.
constexpr uint32_t kNoFailingIndex = 0xFFFFFFFF;

// The bus status stays QVMA_OK because the request was delivered and answered; the manager's own
// verdict travels as the first word of the data.
Answer Status(int status) { return {QVMA_OK, Words({static_cast<uint32_t>(status)})}; }

bool IsWithin(const CString& oid, const CString& subtree) {
  return subtree.IsEmpty() || (oid + ".").StartsWith(subtree + ".");
}

PolicyValue TextValue(const CString& text) { return PolicyValue::Text(text.GetString()); }

}  // namespace

// The body is a 32-bit zero, a 16-bit count, and for each OID a 16-bit zero before the OID itself.
Message EncodeChangeNotice(const std::vector<CString>& oids) {
  PackageWriter writer;
  writer.Put<uint32_t>(0);
  writer.Put(static_cast<uint16_t>(oids.size()));
  for (const CString& oid : oids) {
    writer.Put<uint16_t>(0);
    writer.PutOid(oid);
  }
  return {MSG_POLICY_CHANGED, writer.bytes};
}

bool PolicyManager::Load(const CString& path) {
  const std::optional<std::string> text = ReadFileStart(path);
  const auto parsed = text ? ParsePolicyFile(*text) : std::nullopt;
  if (!parsed) return false;
  const ScopedLock guard(lock);
  // Replaces the whole entry, restriction included, so the last of several lines with the same OID
  // wins. No notice goes out.
  for (const PolicyEntry& entry : *parsed) entries[entry.oid] = entry;
  return true;
}

void PolicyManager::Set(const CString& oid, const PolicyValue& value) {
  {
    const ScopedLock guard(lock);
    // The index creates a missing entry, so its own `oid` has to be filled in as well: OnGet packs
    // the entry and not the map key.
    entries[oid].oid = oid;
    entries[oid].value = value;
  }
  Announce(oid);
}

void PolicyManager::Set(const CString& oid, const CString& text) { Set(oid, TextValue(text)); }

// Replaces the earlier word and choices as a whole, so a word of 0 with no choices lifts a lock.
// An unknown OID gets an entry with a default value.
void PolicyManager::Restrict(const CString& oid, uint32_t word,
                             const std::vector<CString>& choices) {
  PolicyRestriction restriction{word, {}};
  for (const CString& choice : choices) restriction.choices.push_back(TextValue(choice));
  {
    const ScopedLock guard(lock);
    entries[oid].oid = oid;
    entries[oid].restriction = restriction;
  }
  Announce(oid);
}

// The restriction goes with the value. The notice is posted even if there was nothing to erase.
void PolicyManager::Remove(const CString& oid) {
  {
    const ScopedLock guard(lock);
    entries.erase(oid);
  }
  Announce(oid);
}

void PolicyManager::SetDatabaseAge(int days) {
  Set(policy::kDatabaseDate, DateDaysAgo(days));
  // The serial comes second, so a subscriber that reacts to its notice already finds the new date.
  // A missing serial counts as 0 and becomes 1.
  Set(policy::kDatabaseSerial, GetInt(policy::kDatabaseSerial).value_or(0) + 1);
}

void PolicyManager::Notify(const std::vector<CString>& oids) {
  // A set, so that a client with several subscriptions still gets one notice.
  std::set<CString> subscribers;
  {
    const ScopedLock guard(lock);
    for (const Subscription& each : subscriptions) subscribers.insert(each.subscriber);
  }
  for (const CString& subscriber : subscribers) Post(subscriber, EncodeChangeNotice(oids));
}

std::optional<PolicyValue> PolicyManager::Get(const CString& oid) const {
  const ScopedLock guard(lock);
  const auto found = entries.find(oid);
  if (found == entries.end()) return std::nullopt;
  return found->second.value;
}

std::optional<int> PolicyManager::GetInt(const CString& oid) const {
  const std::optional<PolicyValue> value = Get(oid);
  if (!value || value->type != QVP_TYPE_INT) return std::nullopt;
  return value->number;
}

std::optional<CString> PolicyManager::GetText(const CString& oid) const {
  const std::optional<PolicyValue> value = Get(oid);
  if (!value || value->type != QVP_TYPE_STRING) return std::nullopt;
  return value->bytes;
}

std::vector<std::vector<CString>> PolicyManager::GetRows(const CString& oid) const {
  // A missing variable becomes a default value, and so gives no rows instead of an error.
  const PolicyValue table = Get(oid).value_or(PolicyValue());
  std::vector<std::vector<CString>> rows;
  for (const auto& row : table.rows) {
    auto& texts = rows.emplace_back();
    for (const PolicyValue& cell : row) texts.emplace_back(cell.bytes);
  }
  return rows;
}

std::vector<CString> PolicyManager::Subscriptions() const {
  const ScopedLock guard(lock);
  std::vector<CString> oids;
  for (const Subscription& each : subscriptions) oids.push_back(each.oid);
  return oids;
}

Answer PolicyManager::Handle(const Message& message) {
  switch (message.id) {
    case MSG_POLICY_GET: return OnGet(message.data);
    case MSG_POLICY_SET: return OnSet(message.data);
    case MSG_POLICY_SET_GROUP: return OnSetGroup(message.data);
    case MSG_POLICY_SUBSCRIBE: return OnSubscribe(message);
    case MSG_POLICY_UNSUBSCRIBE_ALL: return OnUnsubscribeAll(message.sender);
    default: return {QVMA_E_UNKNOWN_MESSAGE};
  }
}

Answer PolicyManager::OnGet(const Bytes& request) const {
  const std::optional<std::string> oid = UnpackOid(request);
  if (!oid) return Status(kPolicyBadRequest);
  // Held until the package is built, because `found` points into the map.
  const ScopedLock guard(lock);
  const auto found = entries.find(*oid);
  if (found == entries.end()) return Status(kPolicyNotFound);
  return {QVMA_OK, Join({Words({kPolicyOk}), PackGetPackage(found->second)})};
}

// An OID without an entry is not locked, so a client can create variables this way.
Answer PolicyManager::OnSet(const Bytes& request) {
  const std::optional<PolicyEntry> entry = UnpackSetPackage(request);
  if (!entry) return Status(kPolicyBadRequest);
  if (IsLocked(entry->oid)) return Status(kPolicyRefused);
  Set(entry->oid, entry->value);
  return Status(kPolicyOk);
}

// All or nothing.
Answer PolicyManager::OnSetGroup(const Bytes& request) {
  const auto group = UnpackGroupSetPackage(request);
  if (!group) return {QVMA_OK, Words({kPolicyBadRequest, kNoFailingIndex})};
  // Every entry is checked before the first is written. If the third of four is locked, the answer
  // is kPolicyRefused with index 2 and nothing has changed. After a success each entry gets its
  // own notice.
  for (uint32_t index = 0; index < group->size(); ++index) {
    if (IsLocked((*group)[index].oid)) return {QVMA_OK, Words({kPolicyRefused, index})};
  }
  for (const PolicyEntry& entry : *group) Set(entry.oid, entry.value);
  return {QVMA_OK, Words({kPolicyOk, kNoFailingIndex})};
}

Answer PolicyManager::OnSubscribe(const Message& request) {
  const std::optional<std::string> oid = UnpackOid(request.data);
  // The answer to a subscription has no status word, so a bad request shows in the bus status
  // here. The OID need not exist yet, and repeated requests are kept.
  if (!oid) return {QVMA_E_INVALID_PARAMETER};
  const ScopedLock guard(lock);
  subscriptions.push_back({request.sender, *oid});
  return {};
}

Answer PolicyManager::OnUnsubscribeAll(const CString& subscriber) {
  const ScopedLock guard(lock);
  std::erase_if(subscriptions, [&](const auto& each) { return each.subscriber == subscriber; });
  return {};
}

// Takes the lock itself and lets it go before the caller writes. An entry without a restriction,
// or with only the hidden bit, is writable.
bool PolicyManager::IsLocked(const CString& oid) const {
  const ScopedLock guard(lock);
  const auto found = entries.find(oid);
  if (found == entries.end()) return false;
  const std::optional<PolicyRestriction>& restriction = found->second.restriction;
  return restriction && (restriction->word & kPolicyLocked) != 0;
}

std::vector<CString> PolicyManager::RequestedOids(uint32_t id) const {
  std::vector<CString> oids;
  for (const Message& request : Received(id)) {
    // Reads from the front of the package, so this suits only requests that begin with their OID.
    oids.emplace_back(PackageReader(request.data).GetOid());
  }
  return oids;
}

// Posted, never sent: the subscriber may be waiting for this manager's answer.
void PolicyManager::Announce(const CString& oid) {
  // Names are gathered under the lock and posted to after it, once each even when several
  // subscriptions cover the OID.
  std::set<CString> subscribers;
  {
    const ScopedLock guard(lock);
    for (const Subscription& each : subscriptions) {
      if (IsWithin(oid, each.oid)) subscribers.insert(each.subscriber);
    }
  }
  for (const CString& subscriber : subscribers) Post(subscriber, EncodeChangeNotice({oid}));
}

}  // namespace standin
