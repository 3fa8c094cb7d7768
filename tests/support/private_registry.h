// While one of these lives, the whole process sees an empty HKEY_LOCAL_MACHINE of its own. Child
// processes do not. Keys are paths below that root, and are created as needed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/cstring.h"
#include "framework/handles.h"
#include "framework/win32.h"

namespace test {

class PrivateRegistry {
 public:
  PrivateRegistry();
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;
  ~PrivateRegistry();

  void SetText(const CString& key, const CString& name, const CString& text) const;
  void SetNumber(const CString& key, const CString& name, DWORD number) const;

  // Exactly these bytes, for values of other types and for damaged ones.
  void SetBytes(const CString& key, const CString& name, DWORD type, std::string_view bytes) const;

  // Empty when the value is missing; `GetText` also when it is no text.
  [[nodiscard]] std::optional<CString> GetText(const CString& key, const CString& name) const;
  [[nodiscard]] std::optional<std::string> GetBytes(const CString& key, const CString& name) const;

  void RemoveKey(const CString& key) const;

 private:
  RegistryKey root;
};

}  // namespace test
