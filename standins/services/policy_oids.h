// Names for the policies that the stand-ins and tests use. standins/data/policy.txt says what each
// means and holds its first value.
#pragma once

namespace standin::policy {

// Every OID below begins with this one, so a subscription to it brings the notices of them all.
constexpr char kRoot[] = "1.3.6.1.4.1.6627";

constexpr char kSite[] = "1.3.6.1.4.1.6627.11.1.11.4.1";
constexpr char kConsoleRights[] = "1.3.6.1.4.1.6627.11.1.13.10.1";
constexpr char kRemoteRights[] = "1.3.6.1.4.1.6627.11.1.13.10.2";
constexpr char kProductVariant[] = "1.3.6.1.4.1.6627.11.1.14.1";
constexpr char kProductMode[] = "1.3.6.1.4.1.6627.11.4.25.1";
constexpr char kLanguage[] = "1.3.6.1.4.1.6627.12.1.2";
constexpr char kVariantString[] = "1.3.6.1.4.1.6627.12.1.300.50";

constexpr char kInfoUrl[] = "1.3.6.1.4.1.6627.12.1.22.3";
// Lies under arc 12.4, while the address above lies under 12.1; one subscription to either branch
// does not cover both.
constexpr char kInfoPath[] = "1.3.6.1.4.1.6627.12.4.3.2";

constexpr char kReminderOn[] = "1.3.6.1.4.1.6627.12.1.22.10.1";
constexpr char kReminderInterval[] = "1.3.6.1.4.1.6627.12.1.22.10.10";
// Under 12.2, apart from the two reminder settings above, so a subscriber to 12.1 hears nothing
// when it changes.
constexpr char kLastReminder[] = "1.3.6.1.4.1.6627.12.2.22.3";
constexpr char kUpdatesAllowed[] = "1.3.6.1.4.1.6627.12.1.22.11";
constexpr char kUpdateServer[] = "1.3.6.1.4.1.6627.12.1.22.12";
// Not below the update agent's own address, which ends in 42.20 and not 42.2.
constexpr char kUpdateAgentState[] = "1.3.6.1.4.1.6627.42.2.12.1";
// Ends in 12.2.12, which is also how the text of the next two begins. They are siblings all the
// same: the policy manager compares whole arcs, so a subscriber to this one gets no database
// notices.
constexpr char kEngines[] = "1.3.6.1.4.1.6627.12.2.12";
constexpr char kDatabaseSerial[] = "1.3.6.1.4.1.6627.12.2.120";
// Text in the form that DateDaysAgo gives. SetDatabaseAge writes it before it raises the serial.
constexpr char kDatabaseDate[] = "1.3.6.1.4.1.6627.12.2.125";

constexpr char kRealTimeProtection[] = "1.3.6.1.4.1.6627.12.1.111.2.10";
constexpr char kBootSectorScan[] = "1.3.6.1.4.1.6627.12.1.112.2.33.22";
constexpr char kScanLabel[] = "1.3.6.1.4.1.6627.12.1.112.2.100.11";
constexpr char kVirusAction[] = "1.3.6.1.4.1.6627.12.1.112.2.100.20";
// Under arc 38, unlike the virus action in arc 12.
constexpr char kSpywareAction[] = "1.3.6.1.4.1.6627.38.1.300.200.100.200";
constexpr char kRootkitScan[] = "1.3.6.1.4.1.6627.12.1.112.2.300.200";
constexpr char kRootkitDisplay[] = "1.3.6.1.4.1.6627.12.1.112.2.300.300";
constexpr char kExtraActionRights[] = "1.3.6.1.4.1.6627.38.1.300.100.200.300.300";
constexpr char kExclusionsInUse[] = "1.3.6.1.4.1.6627.12.1.112.2.100.100.49";
constexpr char kExcludedObjects[] = "1.3.6.1.4.1.6627.12.1.112.2.100.100.50";
constexpr char kExcludedSpyware[] = "1.3.6.1.4.1.6627.38.2.300.100.200.300.310.100";

// The counters of the last scan are the arcs 1 to 8 below this.
constexpr char kScanStatistics[] = "1.3.6.1.4.1.6627.12.2.112.13";

}  // namespace standin::policy
