// Reading and writing a file in one piece. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/cstring.h"

// Nothing when the file cannot be read, or is too large to hold in the host's memory.
[[nodiscard]] std::optional<std::string> ReadFileContents(const CString& path);

// Creates or truncates the file. False unless every byte was written.
[[nodiscard]] bool WriteFileContents(const CString& path, std::string_view contents);
