// The product's name and version, as the console's statistics window shows them. Any thread.
#pragma once

#include "framework/cstring.h"

// The installed version; empty when the registry has none.
[[nodiscard]] CString GetAVVersionString();

// "6.13.90" as "6.13 build 90"; empty for a text with fewer than two dots.
[[nodiscard]] CString DescribeBuild(const CString& version);

// The title until the plug-in object is initialised.
[[nodiscard]] CString GetStartingTitle();
