/*
 * Redirects HKEY_LOCAL_MACHINE, for this process, to a scratch key under HKEY_CURRENT_USER. The
 * constructor empties and creates that key before it installs the override, and the destructor
 * lifts the override before it deletes the key. Reads and writes go through the scratch key's own
 * handle, and both typed setters end in `SetBytes`.
 */
#include "tests/support/private_registry.h"

#include <doctest/doctest.h>

#include <shlwapi.h>

namespace test {
namespace {

constexpr char kBackingKey[] = "Software\\qvavmod tests\\Machine";

}  // namespace

PrivateRegistry::PrivateRegistry() {
  // Clears what an interrupted run left. The result is ignored, as the key is normally missing.
  SHDeleteKeyA(HKEY_CURRENT_USER, kBackingKey);
  REQUIRE(RegCreateKeyA(HKEY_CURRENT_USER, kBackingKey, root.Receive()) == ERROR_SUCCESS);
  REQUIRE(RegOverridePredefKey(HKEY_LOCAL_MACHINE, root.Get()) == ERROR_SUCCESS);
}

PrivateRegistry::~PrivateRegistry() {
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  SHDeleteKeyA(HKEY_CURRENT_USER, kBackingKey);
}

void PrivateRegistry::SetText(const CString& key, const CString& name, const CString& text) const {
  // The terminator is part of the stored data: "ab" takes three bytes.
  SetBytes(key, name, REG_SZ, std::string(text) + '\0');
}

void PrivateRegistry::SetNumber(const CString& key, const CString& name, DWORD number) const {
  SetBytes(key, name, REG_DWORD, {reinterpret_cast<const char*>(&number), sizeof number});
}

void PrivateRegistry::SetBytes(const CString& key, const CString& name, DWORD type,
                               std::string_view bytes) const {
  // The system adds a terminator to a text when one follows its last byte in memory.
  const std::string padded = std::string(bytes) + '?';
  // The size is that of `bytes`, so the extra character is in memory but is not stored.
  REQUIRE(SHSetValueA(root.Get(), key.GetString(), name.GetString(), type, padded.data(),
                      bytes.size()) == ERROR_SUCCESS);
}

std::optional<CString> PrivateRegistry::GetText(const CString& key, const CString& name) const {
  DWORD type = REG_NONE;
  // `GetBytes` does not tell the type, so it is asked for separately. It stays REG_NONE when the
  // value is missing.
  SHGetValueA(root.Get(), key.GetString(), name.GetString(), &type, nullptr, nullptr);
  const std::optional<std::string> bytes = GetBytes(key, name);
  if (!bytes || type != REG_SZ) return std::nullopt;
  // Stops at the first null, and also copes with a value stored without one.
  return CString(bytes->c_str());
}

std::optional<std::string> PrivateRegistry::GetBytes(const CString& key,
                                                     const CString& name) const {
  RegistryKey opened;
  DWORD size = 0;
  const auto query = [&](void* buffer) {
    return RegQueryValueExA(opened.Get(), name.GetString(), nullptr, nullptr,
                            static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
  };
  if (RegOpenKeyA(root.Get(), key.GetString(), opened.Receive()) != ERROR_SUCCESS) return {};
  // The first query only fetches the size, the second the data. A value of no bytes gives an empty
  // string, not an empty optional.
  if (!query(nullptr)) return {};
  std::string bytes(size, '\0');
  if (!query(bytes.data())) return {};
  return bytes;
}

void PrivateRegistry::RemoveKey(const CString& key) const {
  SHDeleteKeyA(root.Get(), key.GetString());
}

}  // namespace test
