// Where the product is installed, and the switches that its installation has set. Any thread.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/cstring.h"

// True when the folder is known and fits with its NUL. Else the buffer is left empty.
bool GetAVInstallDir(char* buffer, size_t size);
bool GetGUIInstallDir(char* buffer, size_t size);
bool GetAntiSpywareInstallDir(char* buffer, size_t size);

// The path of a file in that folder. Empty when the folder is unknown, so that no file of the same
// name is taken from some other place.
[[nodiscard]] CString GetAVFilePath(std::string_view fileName);
[[nodiscard]] CString GetGUIFilePath(std::string_view fileName);
[[nodiscard]] CString GetAntiSpywareFilePath(std::string_view fileName);

// Chooses the second set of scan labels and console menu texts.
[[nodiscard]] bool IsAVPExtFlagSet();

// Keeps the quarantine choice on offer.
[[nodiscard]] bool IsQuarantineFlagSet();
