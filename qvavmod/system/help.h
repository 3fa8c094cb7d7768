// The help viewer and the topics that the module shows in it. Any thread.
#pragma once

#include <string_view>

constexpr char kUserHelp[] = "user";

namespace help_topic {

constexpr char kScan[] = "IDHELP_DIA_SCW_SCAN";
constexpr char kVirusCleaning[] = "IDHELP_DIA_SCW_VIRUSCLEAN";
constexpr char kSpywareCleaning[] = "IDHELP_DIA_SCW_SPYCLEAN";
constexpr char kSuspectedItems[] = "IDHELP_DIA_SCW_SUSPECTED";
constexpr char kScanFinished[] = "IDHELP_DIA_SCW_FNSH";

constexpr char kVirusDetails[] = "IDHELP_DIA_SCW_VIRUS_DETAILS";
constexpr char kVirusDetailsWithResult[] = "IDHELP_DIA_SCW_VIRUS_DETAILS_RESULT";
constexpr char kSpywareDetails[] = "IDHELP_DIA_SCW_SPY_DETAILS";
constexpr char kSpywareDetailsWithResult[] = "IDHELP_DIA_SCW_SPY_DETAILS_RESULT";
constexpr char kSuspectedDetails[] = "IDHELP_DIA_SCW_SUSPECTED_DETAILS";

constexpr char kVirusAlert[] = "IDHELP_DIA_RTS_VIRDTC";
constexpr char kSpywareAlert[] = "IDHELP_DIA_RTS_SPYDTC";
constexpr char kUpdateReminder[] = "IDHELP_DIA_UPDREM";

}  // namespace help_topic

// Starts the viewer of the GUI installation folder; nothing when that folder is unknown.
void LaunchGUIHelp(std::string_view context, std::string_view topic);
