#include "qvavmod/system/platform.h"

#include <atomic>
#include <optional>

#include <wtsapi32.h>

#include "framework/library.h"

namespace {

constexpr char kKernelLibrary[] = "kernel32.dll";
constexpr char kSessionLibrary[] = "wtsapi32.dll";
constexpr DWORD kWindows9xVersionBit = 0x80000000;
constexpr DWORD kWindows2000Major = 5;
constexpr DWORD kNoSession = 0xFFFFFFFF;
constexpr USHORT kConsoleProtocol = 0;

std::atomic<bool> sessionInformationUnavailable = false;

// Nothing before Windows 2000, or when the function is missing.
template <typename Function, typename... Arguments>
std::optional<DWORD> CallSessionFunction(const char* libraryName, const char* name,
                                         Arguments... arguments) {
  if (!IsWindows2000OrLater()) return std::nullopt;
  const LibraryHandle library = LoadSystemLibrary(libraryName);
  auto* function = FindFunction<Function>(library.Get(), name);
  if (function == nullptr) return std::nullopt;
  return function(arguments...);
}

// False also when the system does not answer.
bool ReportsNt5OrLater() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         version.dwMajorVersion >= kWindows2000Major;
}

}  // namespace

bool IsWindows9x() { return (GetVersion() & kWindows9xVersionBit) != 0; }

bool IsWindows2000OrLater() { return ReportsNt5OrLater(); }

bool IsWindowsNt5OrLater() { return ReportsNt5OrLater(); }

bool GetProcessSessionId(DWORD processId, DWORD* sessionId) {
  return CallSessionFunction<decltype(ProcessIdToSessionId)>(kKernelLibrary, "ProcessIdToSessionId",
                                                             processId, sessionId)
             .value_or(FALSE) != FALSE;
}

bool RegisterSessionNotification(HWND window, DWORD flags) {
  return CallSessionFunction<decltype(WTSRegisterSessionNotification)>(
             kSessionLibrary, "WTSRegisterSessionNotification", window, flags)
             .value_or(FALSE) != FALSE;
}

bool UnregisterSessionNotification(HWND window) {
  return CallSessionFunction<decltype(WTSUnRegisterSessionNotification)>(
             kSessionLibrary, "WTSUnRegisterSessionNotification", window)
             .value_or(FALSE) != FALSE;
}

int32_t GetActiveConsoleSessionId() {
  if (!IsWindows2000OrLater()) return -1;
  const DWORD session = CallSessionFunction<decltype(WTSGetActiveConsoleSessionId)>(
                            kKernelLibrary, "WTSGetActiveConsoleSessionId")
                            .value_or(kNoSession);
  return session == kNoSession ? 0 : static_cast<int32_t>(session);
}

bool IsRemoteSession() {
  if (sessionInformationUnavailable) return false;
  const LibraryHandle library = LoadSystemLibrary(kSessionLibrary);
  auto* query = FindFunction<decltype(WTSQuerySessionInformationA)>(library.Get(),
                                                                    "WTSQuerySessionInformationA");
  if (query == nullptr) return false;

  char* answer = nullptr;
  DWORD size = 0;
  if (!query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSClientProtocolType, &answer,
             &size)) {
    if (GetLastError() == ERROR_APP_WRONG_OS) sessionInformationUnavailable = true;
    return false;
  }
  if (answer == nullptr) return false;

  const bool remote =
      size == sizeof(USHORT) && *reinterpret_cast<const USHORT*>(answer) != kConsoleProtocol;
  if (auto* release = FindFunction<decltype(WTSFreeMemory)>(library.Get(), "WTSFreeMemory")) {
    release(answer);
  }
  return remote;
}
