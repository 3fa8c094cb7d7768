// For their lifetime, these make a module see another Windows, another user or session, or no
// libraries.
#pragma once

#include <wtsapi32.h>

#include <cstring>

#include "framework/win32.h"
#include "tests/support/import_patch.h"

namespace test {

// Only the platform and the major version are written. The other fields, such as the minor
// version, keep what the caller put there.
class PretendNt4 {
 public:
  explicit PretendNt4(HMODULE module = GetOwnModule()) : patch("GetVersionExA", Describe, module) {}

 private:
  static BOOL WINAPI Describe(OSVERSIONINFOA* version) {
    version->dwPlatformId = VER_PLATFORM_WIN32_NT;
    version->dwMajorVersion = 4;
    return TRUE;
  }

  ImportPatch patch;
};

class PretendWindows98 {
 public:
  explicit PretendWindows98(HMODULE module = GetOwnModule())
      : patch("GetVersion", Describe, module) {}

 private:
  // The low byte is the major version, 4, and the next one the minor, 0x0A or 10. The set top bit
  // tells Windows 9x from NT, which makes this 4.10, Windows 98.
  static DWORD WINAPI Describe() { return 0xC0000A04; }

  ImportPatch patch;
};

class PretendNoLibraries {
 private:
  // The last error is not set, so a caller that reads it finds an older value.
  static HMODULE WINAPI LoadNothing(const char* /*path*/) { return nullptr; }

  ImportPatch patch{"LoadLibraryA", LoadNothing};
};

class PretendOrdinaryUser {
 public:
  explicit PretendOrdinaryUser(HMODULE module = GetOwnModule())
      : groups("EqualSid", NeverEqual, module), services("OpenSCManagerA", Refuse, module) {}

 private:
  // Even a SID compared with itself differs, so no group in a token can match the administrators.
  static BOOL WINAPI NeverEqual(PSID /*first*/, PSID /*second*/) { return FALSE; }
  static SC_HANDLE WINAPI Refuse(const char* /*machine*/, const char* /*database*/,
                                 DWORD /*access*/) {
    return nullptr;
  }

  ImportPatch groups;
  ImportPatch services;
};

// A session of a remote terminal client.
class PretendRemoteSession {
 public:
  explicit PretendRemoteSession(HMODULE module = GetOwnModule())
      : patch("GetProcAddress", Find, module) {}

 private:
  static constexpr USHORT kRemoteDesktopProtocol = 2;

  // Functions looked up at run time do not pass through the import table, so the lookup itself is
  // replaced.
  static FARPROC WINAPI Find(HMODULE library, const char* name) {
    // `GetProcAddress` also takes an ordinal in place of a name, with a zero high word. Comparing
    // that as a string would read from an invalid address.
    const bool named = HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0;
    if (named && std::strcmp(name, "WTSQuerySessionInformationA") == 0) {
      return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(Query));
    }
    if (named && std::strcmp(name, "WTSFreeMemory") == 0) {
      return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(Free));
    }
    return GetProcAddress(library, name);
  }
  static BOOL WINAPI Query(HANDLE /*server*/, DWORD /*session*/, WTS_INFO_CLASS kind, char** answer,
                           DWORD* size) {
    // Static, because the caller reads it through the returned pointer after this function has
    // ended.
    static USHORT protocol = kRemoteDesktopProtocol;
    if (kind != WTSClientProtocolType) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
    *answer = reinterpret_cast<char*>(&protocol);
    *size = sizeof protocol;
    return TRUE;
  }
  // Nothing to release: `Query` hands out its static variable, not allocated memory.
  static void WINAPI Free(void* /*memory*/) {}

  ImportPatch patch;
};

}  // namespace test
