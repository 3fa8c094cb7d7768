#include "qvavmod/system/user_rights.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "qvavmod/system/platform.h"

namespace {

using SidHandle = UniqueHandle<PSID, FreeSid>;
using ServiceHandle = UniqueHandle<SC_HANDLE, CloseServiceHandle>;

constexpr DWORD kFirstGroupsSize = 1024;

// A TOKEN_GROUPS record; empty on failure.
std::vector<std::byte> ReadProcessGroups() {
  KernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return {};

  DWORD size = kFirstGroupsSize;
  std::vector<std::byte> record(size);
  while (!GetTokenInformation(token.Get(), TokenGroups, record.data(), record.size(), &size)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= record.size()) return {};
    record.resize(size);
  }
  return record;
}

}  // namespace

bool IsAdministratorsGroupMember() {
  if (IsWindows9x()) return true;

  SID_IDENTIFIER_AUTHORITY authority = {SECURITY_NT_AUTHORITY};
  SidHandle administrators;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                0, 0, 0, 0, 0, 0, administrators.Receive())) {
    return false;
  }
  const std::vector<std::byte> record = ReadProcessGroups();
  if (record.empty()) return false;

  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(record.data());
  return std::ranges::any_of(std::span(&groups->Groups[0], groups->GroupCount),
                             [&](const SID_AND_ATTRIBUTES& group) {
                               return EqualSid(group.Sid, administrators.Get()) != FALSE;
                             });
}

bool CanManageServices() {
  return IsWindows9x() || ServiceHandle(OpenSCManagerA(
                              nullptr, nullptr, SC_MANAGER_CREATE_SERVICE | SC_MANAGER_LOCK));
}
