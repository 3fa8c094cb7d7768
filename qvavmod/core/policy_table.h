// Every policy that the module reads, writes or watches. The plug-in object's `ReadPolicy`,
// `GetPolicy`, `OpenPolicy` and `WritePolicy` take these entries.
#pragma once

#include <cstddef>

// A mapped OID goes through `CPolicyOidMapper` first.
enum class PolicyRoute { Mapped, Direct };

// By itself: a table, or a policy of which only the change notice is used.
struct PolicyEntry {
  const char* oid = "";
  PolicyRoute route = PolicyRoute::Mapped;
};

// An integer with no value on failure: who cannot read it keeps what they had.
struct IntPolicy : PolicyEntry {};

struct IntPolicyWithDefault : IntPolicy {
  int onFailure = 0;
};

// A longer text cannot be read.
struct TextPolicy : PolicyEntry {
  size_t maxLength = 0;
};

namespace Policy {

using enum PolicyRoute;

inline constexpr size_t kMaxTextLength = 1023;

constexpr IntPolicy Int(const char* oid, PolicyRoute route = Mapped) { return {{oid, route}}; }

constexpr IntPolicyWithDefault IntOr(int onFailure, const char* oid, PolicyRoute route = Mapped) {
  return {Int(oid, route), onFailure};
}

constexpr TextPolicy TextOf(size_t maxLength, const char* oid, PolicyRoute route = Mapped) {
  return {{oid, route}, maxLength};
}

// The product. The OID mapper reads the versions and the variant's arc.

inline constexpr auto kLanguage = TextOf(18, "1.3.6.1.4.1.6627.12.1.2");
inline constexpr auto kProductVariant = Int("1.3.6.1.4.1.6627.11.1.14.1", Direct);
inline constexpr auto kProductMode = IntOr(-1, "1.3.6.1.4.1.6627.11.4.25.1", Direct);
inline constexpr auto kStandardVersion = TextOf(23, "1.3.6.1.4.1.6627.12.2.1", Direct);
inline constexpr auto kAlternativeVersion = TextOf(23, "1.3.6.1.4.1.6627.31.2.1", Direct);
inline constexpr auto kArcOfVariant2 = TextOf(127, "1.3.6.1.4.1.6627.12.1.300.50", Direct);
inline constexpr auto kArcOfOtherVariants = TextOf(127, "1.3.6.1.4.1.6627.12.4.300.50", Direct);

// Rights. Everybody has the first two while they cannot be read.

inline constexpr auto kConsoleRights = Int("1.3.6.1.4.1.6627.11.1.13.10.1", Direct);
inline constexpr auto kRemoteRights = Int("1.3.6.1.4.1.6627.11.1.13.10.2", Direct);
inline constexpr auto kExtraActionRights = IntOr(20, "1.3.6.1.4.1.6627.38.1.300.100.200.300.300");

// Updates and the reminder.

inline constexpr auto kUpdatesAllowed = Int("1.3.6.1.4.1.6627.12.1.22.11");
inline constexpr auto kUpdateServerUrl = TextOf(kMaxTextLength, "1.3.6.1.4.1.6627.12.1.22.12");
inline constexpr auto kUpdateRouting = IntOr(20, "1.3.6.1.4.1.6627.12.1.22.17");
inline constexpr auto kUpdateAgentStatus = IntOr(0, "1.3.6.1.4.1.6627.42.2.12.1");
inline constexpr auto kReminderEnabled = Int("1.3.6.1.4.1.6627.12.1.22.10.1");
inline constexpr auto kReminderInterval = Int("1.3.6.1.4.1.6627.12.1.22.10.10");
inline constexpr auto kReminderDays = IntOr(7, "1.3.6.1.4.1.6627.12.1.22.100.20");
inline constexpr auto kLastReminderTime = Int("1.3.6.1.4.1.6627.12.2.22.3");
inline constexpr auto kDatabaseDate = TextOf(31, "1.3.6.1.4.1.6627.12.2.125");
inline constexpr PolicyEntry kDatabaseChanged{"1.3.6.1.4.1.6627.12.2.120"};
inline constexpr PolicyEntry kEngineTable{"1.3.6.1.4.1.6627.12.2.12"};

// The product information page.

inline constexpr auto kInfoSite = TextOf(kMaxTextLength, "1.3.6.1.4.1.6627.11.1.11.4.1", Direct);
inline constexpr auto kInfoUrl = TextOf(kMaxTextLength, "1.3.6.1.4.1.6627.12.1.22.3");
inline constexpr auto kInfoDomain = TextOf(kMaxTextLength, "1.3.6.1.4.1.6627.12.4.3.1");
inline constexpr auto kInfoPath = TextOf(kMaxTextLength, "1.3.6.1.4.1.6627.12.4.3.2");
inline constexpr auto kInfoExtra = TextOf(kMaxTextLength, "1.3.6.1.4.1.6627.12.4.3.3");

// Real-time scanning.

inline constexpr auto kRealTimeProtection = IntOr(1, "1.3.6.1.4.1.6627.12.1.111.2.10");
inline constexpr auto kAlertSetting1 = IntOr(5, "1.3.6.1.4.1.6627.12.1.111.2.100.200.20.10");
inline constexpr auto kAlertSetting2 = IntOr(5, "1.3.6.1.4.1.6627.12.1.111.2.100.200.20.20");
// These change with every file that is scanned, and their notices are dropped.
inline constexpr PolicyEntry kRealTimeStatistics{"1.3.6.1.4.1.6627.12.2.111.13"};

// Manual scanning.

inline constexpr auto kScanLabel = IntOr(1, "1.3.6.1.4.1.6627.12.1.112.2.100.11");
inline constexpr auto kScanAction = IntOr(8, "1.3.6.1.4.1.6627.12.1.112.2.100.20");
inline constexpr auto kSpywareAction = IntOr(8, "1.3.6.1.4.1.6627.38.1.300.200.100.200");
inline constexpr auto kRemovableBootAreas = Int("1.3.6.1.4.1.6627.12.1.112.2.33.22");
inline constexpr auto kRootkitScan = IntOr(1, "1.3.6.1.4.1.6627.12.1.112.2.300.200");
inline constexpr auto kRootkitDisplay = IntOr(0, "1.3.6.1.4.1.6627.12.1.112.2.300.300");
inline constexpr auto kExclusionsInUse = Int("1.3.6.1.4.1.6627.12.1.112.2.100.100.49");
inline constexpr PolicyEntry kExcludedObjects{"1.3.6.1.4.1.6627.12.1.112.2.100.100.50"};
inline constexpr PolicyEntry kExcludedSpyware{"1.3.6.1.4.1.6627.38.2.300.100.200.300.310.100"};

// The statistics of the last scan, named after the counters that they hold.

inline constexpr auto kScannedCount = Int("1.3.6.1.4.1.6627.12.2.112.13.1");
inline constexpr auto kIncrementScanned = Int("1.3.6.1.4.1.6627.12.2.112.13.2");
inline constexpr auto kVirusCount = Int("1.3.6.1.4.1.6627.12.2.112.13.3");
inline constexpr auto kIncrementInfected = Int("1.3.6.1.4.1.6627.12.2.112.13.4");
inline constexpr auto kHandled1 = Int("1.3.6.1.4.1.6627.12.2.112.13.5");
inline constexpr auto kIncrementHandled1 = Int("1.3.6.1.4.1.6627.12.2.112.13.6");
inline constexpr auto kHandled3 = Int("1.3.6.1.4.1.6627.12.2.112.13.7");
inline constexpr auto kHandled2 = Int("1.3.6.1.4.1.6627.12.2.112.13.8");

// In the order of subscription.
inline constexpr const PolicyEntry* kWatched[] = {
    &kRootkitScan,    &kEngineTable,     &kInfoSite,        &kInfoDomain,       &kInfoPath,
    &kInfoExtra,      &kInfoUrl,         &kReminderEnabled, &kReminderInterval, &kLastReminderTime,
    &kUpdatesAllowed, &kUpdateServerUrl, &kProductVariant,  &kDatabaseChanged,  &kProductMode,
    &kConsoleRights,  &kRemoteRights,
};

}  // namespace Policy

// The bits of a policy's restriction word.
namespace PolicyRestriction {
inline constexpr unsigned kHidden = 0x1;
inline constexpr unsigned kLocked = 0x2;
inline constexpr unsigned kUnknown = 0x4;  // The whole word, when it cannot be read.
}  // namespace PolicyRestriction
