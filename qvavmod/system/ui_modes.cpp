#include "qvavmod/system/ui_modes.h"

#include "qvavmod/system/registry.h"
#include "qvavmod/system/registry_keys.h"

bool IsModeEnabled(const char* modeName) {
  return modeName != nullptr &&
         RegGetString(HKEY_LOCAL_MACHINE, regkey::kGui, regvalue::kModes).Contains(modeName);
}

bool IsFadelessMode() { return IsModeEnabled("FadelessMode"); }
bool IsConnectionSchedulingMode() { return IsModeEnabled("ConnectionSchedulingMode"); }
bool IsShareUpdatesWithOthersMode() { return IsModeEnabled("ShareUpdatesWithOthersMode"); }
bool IsSettingsLockedMode() { return IsModeEnabled("SettingsLockedMode"); }
bool IsDownloadsPageMode() { return IsModeEnabled("DownloadsPageMode"); }
bool IsAntivirusStatisticsPageMode() { return IsModeEnabled("AntivirusStatisticsPageMode"); }
bool IsNetbarrowStatisticsPageMode() { return IsModeEnabled("NetbarrowStatisticsPageMode"); }
bool IsAVProxyMode() { return IsModeEnabled("AVProxyMode"); }
bool IsInaMode() { return IsModeEnabled("InaMode"); }
bool IsACRemoteControlMode() { return IsModeEnabled("ACRemoteControlMode"); }
bool IsSpywareActionDisabledWithPMMode() {
  return IsModeEnabled("SpywareActionDisabledWithPMMode");
}
bool IsRTSExtraActionsVisibleMode() { return IsModeEnabled("RTSExtraActionsVisibleMode"); }
bool IsManualScanExtraActionsVisibleMode() {
  return IsModeEnabled("ManualScanExtraActionsVisibleMode");
}
bool IsNetbarrowLevelsUpdateVisibleMode() {
  return IsModeEnabled("NetbarrowLevelsUpdateVisibleMode");
}
bool IsSoftwareUpdateVisibleMode() { return IsModeEnabled("SoftwareUpdateVisibleMode"); }
bool IsPolicyManagerMode() { return IsModeEnabled("PolicyManagerMode"); }
