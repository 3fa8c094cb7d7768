// What the product's installation records in the registry say: folders, components and settings.
// A value that is missing reads as empty or 0. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/cstring.h"

[[nodiscard]] CString GetInstallationRootDirectory();
[[nodiscard]] CString GetGuiInstallationDirectory();
[[nodiscard]] CString GetAntiVirusInstallationDirectory();
[[nodiscard]] CString GetNetbarrowInstallationDirectory();
[[nodiscard]] CString GetBackWebInstallationDirectory();
[[nodiscard]] CString GetManagementAgentDirectory();
[[nodiscard]] CString GetUpdateAgentDirectory();
[[nodiscard]] CString GetSpamControlDirectory();
[[nodiscard]] CString GetQWESDirectory();
[[nodiscard]] CString GetGuiProductName();

[[nodiscard]] CString GetLocalizationDirectory();
[[nodiscard]] CString GetAntiVirusLocalizationDirectory(const CString& language);
[[nodiscard]] CString GetNetbarrowLocalizationDirectory(const CString& language);
// In the GUI's language when that help is installed, else in English.
[[nodiscard]] CString GetHelpDirectory();
[[nodiscard]] CString GetBackWebApplicationDirectory();

// An empty id stands for the product's own. Empty when the id or its version is unknown.
[[nodiscard]] CString GetBackWebUninstallCommand(const CString& applicationId);

[[nodiscard]] bool IsAntiVirusInstalled();
[[nodiscard]] bool IsUpdateAgentInstalled();
[[nodiscard]] bool IsProtocolScannerInstalled();
[[nodiscard]] bool IsEmailScanningInstalled();
[[nodiscard]] bool IsSpamControlInstalled();
[[nodiscard]] bool IsQVPCInstalled();
[[nodiscard]] bool IsHipsInstalled();

// Versions are compared as text, not as numbers.
[[nodiscard]] bool IsNetbarrowVersionAtLeast540();
[[nodiscard]] bool IsQVPCVersionAtLeast700();
[[nodiscard]] bool IsQVPCVersionAtLeast500();

[[nodiscard]] uint32_t GetQuarantineFlags();
[[nodiscard]] bool IsQuarantineEnabled();
[[nodiscard]] bool QueryAVPExtFlag();
[[nodiscard]] bool IsSpywareAutoQuarantineOAS();
// As `RegReadString`.
bool ReadDatabaseUpdateDirectoryHttp(char* buffer, size_t size);
[[nodiscard]] bool IsMinifilterFiltering();

[[nodiscard]] bool IsOEM();
void DeleteOemValue();
[[nodiscard]] bool IsRunPostInstallSet();
