/*
 * Writes and reads the registry values that describe an installed product, and holds the broker's
 * mutex. Writing makes a missing key, while reading and removing only open one that exists. Key
 * handles live just for the one call that uses them.
 */
#include "standins/services/installation.h"

namespace standin {
namespace {

constexpr BYTE kWindows2000MajorVersion = 5;
constexpr char kDirectoryValue[] = "InstallationDirectory";
constexpr char kExtensionValue[] = "AVPExtFlags";
constexpr int kRiskwareExtensionFlag = 0x1;
constexpr int kQuarantineFlag = 0x1;

RegistryKey CreateKey(const char* path) {
  RegistryKey key;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                  nullptr);
  return key;
}

RegistryKey OpenKey(const char* path, REGSAM access) {
  RegistryKey key;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, key.Receive());
  return key;
}

// When the key cannot be made, the handle is empty and setting the value fails, so one test covers
// both steps.
bool WriteValue(const char* key, const char* name, DWORD type, const void* data, DWORD size) {
  return RegSetValueExA(CreateKey(key).Get(), name, 0, type, static_cast<const BYTE*>(data),
                        size) == ERROR_SUCCESS;
}

}  // namespace

// The low byte of GetVersion is the major version: 4 for Windows NT 4.0, 5 for Windows 2000.
bool HasTerminalSessions() { return LOBYTE(GetVersion()) >= kWindows2000MajorVersion; }

CString GlobalObjectName(const char* name) {
  return CString(HasTerminalSessions() ? "Global\\" : "") + name;
}

// Stops at the first failure and leaves what was written before it. The last key needs only to
// exist and gets no value.
bool Installation::Register() const {
  return Set(kProductKey, "InstallationRootDirectory", folder) &&
         Set(kGuiKey, kDirectoryValue, folder) && Set(kAntiSpywareKey, kDirectoryValue, folder) &&
         Set(kAntiVirusKey, kDirectoryValue, folder) &&
         Set(kAntiVirusKey, "CurrentVersion", "6.13") &&
         Set(kAntiVirusKey, "CurrentVersionEx", "6.13.90") && SetRiskwareExtension(true) &&
         SetQuarantine(true) && CreateKey(kLocalizationKey);
}

bool Installation::Set(const char* key, const char* name, const CString& text) const {
  // The size of a REG_SZ value includes its NUL, so "6.13" is stored as 5 bytes.
  return WriteValue(key, name, REG_SZ, text.GetString(), static_cast<DWORD>(text.GetLength()) + 1);
}

bool Installation::Set(const char* key, const char* name, int number) const {
  return WriteValue(key, name, REG_DWORD, &number, sizeof number);
}

// Also false when the key or the value was not there.
bool Installation::Remove(const char* key, const char* name) const {
  return RegDeleteValueA(OpenKey(key, KEY_SET_VALUE).Get(), name) == ERROR_SUCCESS;
}

bool Installation::SetRiskwareExtension(bool on) const {
  // Replaces the whole value, so any other bits in it are cleared.
  return Set(kAntiVirusKey, kExtensionValue, on ? kRiskwareExtensionFlag : 0);
}

bool Installation::HasRiskwareExtension() const {
  // Stays zero when the key or value is missing, which reads as switched off.
  DWORD flags = 0;
  DWORD size = sizeof flags;
  RegQueryValueExA(OpenKey(kAntiVirusKey, KEY_QUERY_VALUE).Get(), kExtensionValue, nullptr, nullptr,
                   reinterpret_cast<BYTE*>(&flags), &size);
  return (flags & kRiskwareExtensionFlag) != 0;
}

bool Installation::SetQuarantine(bool on) const {
  return Set(kAntiVirusKey, "QuarantineFlags", on ? kQuarantineFlag : 0);
}

bool Installation::StartBroker() {
  // No thread owns the mutex; the open handle keeps its name in existence until `StopBroker`
  // closes it. If the name exists already, CreateMutexA opens that mutex and this still succeeds.
  brokerMutex.Reset(CreateMutexA(nullptr, FALSE, GlobalObjectName("QVMB RPC ready").GetString()));
  return static_cast<bool>(brokerMutex);
}

}  // namespace standin
