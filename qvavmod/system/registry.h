// Reading and writing registry and INI values. The readers do not check a value's type, and a text
// always comes back terminated, whatever was stored. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/cstring.h"
#include "framework/handles.h"
#include "framework/win32.h"

// Empty when the key does not open.
[[nodiscard]] RegistryKey RegOpen(HKEY root, const char* keyPath, REGSAM access = KEY_QUERY_VALUE);

[[nodiscard]] bool RegValueExists(HKEY root, const char* keyPath, const char* valueName);

[[nodiscard]] CString RegGetString(HKEY root, const char* keyPath, const char* valueName,
                                   const CString& defaultText = {});
[[nodiscard]] CString RegQueryString(HKEY key, const char* valueName,
                                     const CString& defaultText = {});

// True when the text is there, is not empty and fits with its NUL. Else the buffer is left empty.
bool RegReadString(HKEY root, const char* keyPath, const char* valueName, char* buffer,
                   size_t size);

[[nodiscard]] uint32_t RegGetDword(HKEY root, const char* keyPath, const char* valueName,
                                   uint32_t defaultValue = 0);
[[nodiscard]] uint32_t RegQueryDword(HKEY key, const char* valueName, uint32_t defaultValue = 0);

// These create the key when it is missing.
bool RegSetString(HKEY root, const char* keyPath, const char* valueName, const CString& text);
bool RegSetDword(HKEY root, const char* keyPath, const char* valueName, const uint32_t* value);

// The system's status. A key that does not exist counts as success.
LONG RegRemoveValue(HKEY root, const char* keyPath, const char* valueName);

// `names` is left alone when the key does not open.
void RegEnumSubkeys(HKEY root, const char* keyPath, std::vector<CString>& names);

[[nodiscard]] CString GetIniString(const char* section, const char* key, const char* defaultText,
                                   const CString& file);
