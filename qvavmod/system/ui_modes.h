// The GUI's switches, called modes. One is on when its name occurs anywhere in the registry's list
// of them. Any thread.
#pragma once

[[nodiscard]] bool IsModeEnabled(const char* modeName);

[[nodiscard]] bool IsFadelessMode();
[[nodiscard]] bool IsConnectionSchedulingMode();
[[nodiscard]] bool IsShareUpdatesWithOthersMode();
[[nodiscard]] bool IsSettingsLockedMode();
[[nodiscard]] bool IsDownloadsPageMode();
[[nodiscard]] bool IsAntivirusStatisticsPageMode();
[[nodiscard]] bool IsNetbarrowStatisticsPageMode();
[[nodiscard]] bool IsAVProxyMode();
[[nodiscard]] bool IsInaMode();
[[nodiscard]] bool IsACRemoteControlMode();
[[nodiscard]] bool IsSpywareActionDisabledWithPMMode();
[[nodiscard]] bool IsRTSExtraActionsVisibleMode();
[[nodiscard]] bool IsManualScanExtraActionsVisibleMode();
[[nodiscard]] bool IsNetbarrowLevelsUpdateVisibleMode();
[[nodiscard]] bool IsSoftwareUpdateVisibleMode();
[[nodiscard]] bool IsPolicyManagerMode();
