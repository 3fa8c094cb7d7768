#include "qvavmod/system/registry.h"

#include <string>

#include "framework/multibyte.h"

namespace {

constexpr DWORD kKeyNameSize = 257;
constexpr DWORD kIniValueSize = 1024;

LONG QueryValue(HKEY key, const char* valueName, void* data, DWORD& size) {
  return RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(data), &size);
}

bool SetValue(HKEY root, const char* keyPath, const char* valueName, DWORD type, const void* data,
              DWORD size) {
  RegistryKey key;
  return RegCreateKeyExA(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                         key.Receive(), nullptr) == ERROR_SUCCESS &&
         RegSetValueExA(key.Get(), valueName, 0, type, static_cast<const BYTE*>(data), size) ==
             ERROR_SUCCESS;
}

}  // namespace

RegistryKey RegOpen(HKEY root, const char* keyPath, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, keyPath, 0, access, &key) != ERROR_SUCCESS) return {};
  return RegistryKey(key);
}

bool RegValueExists(HKEY root, const char* keyPath, const char* valueName) {
  const RegistryKey key = RegOpen(root, keyPath);
  DWORD size = 0;
  return key && QueryValue(key.Get(), valueName, nullptr, size) == ERROR_SUCCESS;
}

CString RegGetString(HKEY root, const char* keyPath, const char* valueName,
                     const CString& defaultText) {
  const RegistryKey key = RegOpen(root, keyPath);
  return key ? RegQueryString(key.Get(), valueName, defaultText) : defaultText;
}

CString RegQueryString(HKEY key, const char* valueName, const CString& defaultText) {
  DWORD size = MAX_PATH;
  std::string data(size, '\0');
  LONG status = QueryValue(key, valueName, data.data(), size);
  if (status == ERROR_MORE_DATA) {
    data.resize(size);
    status = QueryValue(key, valueName, data.data(), size);
  }
  if (status != ERROR_SUCCESS) return defaultText;
  data.resize(size);
  return data.substr(0, data.find('\0'));
}

bool RegReadString(HKEY root, const char* keyPath, const char* valueName, char* buffer,
                   size_t size) {
  const CString text = RegGetString(root, keyPath, valueName);
  if (CopyText(buffer, size, text)) return !text.IsEmpty();
  CopyText(buffer, size, "");
  return false;
}

uint32_t RegGetDword(HKEY root, const char* keyPath, const char* valueName, uint32_t defaultValue) {
  const RegistryKey key = RegOpen(root, keyPath);
  return key ? RegQueryDword(key.Get(), valueName, defaultValue) : defaultValue;
}

uint32_t RegQueryDword(HKEY key, const char* valueName, uint32_t defaultValue) {
  uint32_t value = 0;
  DWORD size = sizeof value;
  return QueryValue(key, valueName, &value, size) == ERROR_SUCCESS ? value : defaultValue;
}

bool RegSetString(HKEY root, const char* keyPath, const char* valueName, const CString& text) {
  return SetValue(root, keyPath, valueName, REG_SZ, text.GetString(), text.GetLength() + 1);
}

bool RegSetDword(HKEY root, const char* keyPath, const char* valueName, const uint32_t* value) {
  return value != nullptr && SetValue(root, keyPath, valueName, REG_DWORD, value, sizeof *value);
}

LONG RegRemoveValue(HKEY root, const char* keyPath, const char* valueName) {
  RegistryKey key;
  const LONG status = RegOpenKeyExA(root, keyPath, 0, KEY_SET_VALUE, key.Receive());
  if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  return status == ERROR_SUCCESS ? RegDeleteValueA(key.Get(), valueName) : status;
}

void RegEnumSubkeys(HKEY root, const char* keyPath, std::vector<CString>& names) {
  const RegistryKey key = RegOpen(root, keyPath, KEY_ENUMERATE_SUB_KEYS);
  if (!key) return;
  names.clear();
  char name[kKeyNameSize];
  while (RegEnumKeyA(key.Get(), names.size(), name, sizeof name) == ERROR_SUCCESS) {
    names.emplace_back(name);
  }
}

CString GetIniString(const char* section, const char* key, const char* defaultText,
                     const CString& file) {
  char text[kIniValueSize]{};
  GetPrivateProfileStringA(section, key, defaultText, text, sizeof text, file.GetString());
  return text;
}
