// What the product's set-up and its bus broker leave on a machine: the registry values that name
// the installation folder, and the broker's mutex. One thread uses it.
#pragma once

#include "framework/cstring.h"
#include "framework/handles.h"
#include "framework/win32.h"

namespace standin {

// Under HKEY_LOCAL_MACHINE.
constexpr char kProductKey[] = R"(Software\Vantrell\Quorvane)";
constexpr char kAntiVirusKey[] = R"(Software\Vantrell\Quorvane\Anti-Virus)";
constexpr char kAntiSpywareKey[] = R"(Software\Vantrell\Quorvane\Anti-Spyware)";
constexpr char kGuiKey[] = R"(Software\Vantrell\Quorvane\Quorvane GUI)";
constexpr char kLocalizationKey[] = R"(Software\Vantrell\Quorvane\Localization)";

// True from Windows 2000 on.
[[nodiscard]] bool HasTerminalSessions();

// "Global\" and the name where there are terminal sessions, else the bare name.
[[nodiscard]] CString GlobalObjectName(const char* name);

class Installation {
 public:
  explicit Installation(CString folder) : folder(std::move(folder)) {}

  // The one folder of all components.
  [[nodiscard]] const CString& Folder() const { return folder; }

  // Writes the values of version 6.13 build 90, with riskware and quarantine switched on.
  [[nodiscard]] bool Register() const;

  // The key is made when it is missing.
  bool Set(const char* key, const char* name, const CString& text) const;
  bool Set(const char* key, const char* name, int number) const;
  bool Remove(const char* key, const char* name) const;

  // Bit 0 of AVPExtFlags: scans of targets find spyware too, and any scan riskware.
  bool SetRiskwareExtension(bool on) const;
  [[nodiscard]] bool HasRiskwareExtension() const;
  // Bit 0 of QuarantineFlags.
  bool SetQuarantine(bool on) const;

  bool StartBroker();
  void StopBroker() { brokerMutex.Reset(); }

 private:
  const CString folder;
  KernelHandle brokerMutex;
};

}  // namespace standin
