// For their lifetime, these make a module see another Windows, another user or no libraries.
#pragma once

#include "framework/win32.h"
#include "tests/support/import_patch.h"

namespace test {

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
  static DWORD WINAPI Describe() { return 0xC0000A04; }

  ImportPatch patch;
};

class PretendNoLibraries {
 private:
  static HMODULE WINAPI LoadNothing(const char* /*path*/) { return nullptr; }

  ImportPatch patch{"LoadLibraryA", LoadNothing};
};

class PretendOrdinaryUser {
 public:
  explicit PretendOrdinaryUser(HMODULE module = GetOwnModule())
      : groups("EqualSid", NeverEqual, module), services("OpenSCManagerA", Refuse, module) {}

 private:
  static BOOL WINAPI NeverEqual(PSID /*first*/, PSID /*second*/) { return FALSE; }
  static SC_HANDLE WINAPI Refuse(const char* /*machine*/, const char* /*database*/,
                                 DWORD /*access*/) {
    return nullptr;
  }

  ImportPatch groups;
  ImportPatch services;
};

}  // namespace test
