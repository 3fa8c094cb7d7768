// Plays the console for the real qvavmod.dll, among all its neighbours. The test's own thread uses
// it, and what cannot be done fails the test.
//
//   test::ModuleHost host;
//   host.policy.Set(standin::policy::kVirusAction, standin::ACTION_DELETE);
//   const CString virus = host.AddSample("a.exe");
//   host.Start();
//   host.SelectMenuItem(standin::kMenuHardDisks);
//   CHECK(test::WaitUntil([&] { return !test::Exists(virus); }));
#pragma once

#include "framework/handles.h"
#include "framework/win32.h"
#include "sdk/qvmpi.h"
#include "tests/support/product.h"

namespace test {

struct ModuleExports {
  decltype(DWCallback)* callback = nullptr;
  decltype(QVMPI_GetStatisticsWindowInformation)* getStatisticsWindowInformation = nullptr;
  decltype(QVMPI_GetVersion)* getVersion = nullptr;
  decltype(QVMPI_HasPropertyDialog)* hasPropertyDialog = nullptr;
  decltype(QVMPI_Initialize)* initialize = nullptr;
  decltype(QVMPI_ShowPropertyDialog)* showPropertyDialog = nullptr;
  decltype(QVMPI_Uninitialize)* uninitialize = nullptr;
};

struct StatisticsWindow {
  CString title;
  CString status;
};

class ModuleHost : public Product {
 public:
  ModuleHost();
  // Releases held peers, uninitialises the module and frees it.
  ~ModuleHost();

  // Both load the library when it is not loaded.
  [[nodiscard]] const ModuleExports& Exports();
  [[nodiscard]] HMODULE Library();

  // Initialises the module and waits until it is ready.
  void Start();
  // Uninitialises it. The neighbours go on, and `Start` works again.
  void Stop();
  // Uninitialises it when needed, and frees the library.
  void Unload();

  // The two halves of `Start`. Ready means that the sheet takes scan messages.
  void Initialize();
  void WaitUntilReady();
  [[nodiscard]] bool IsReady();

  // The property sheet, hidden or not; null when there is none.
  [[nodiscard]] HWND Sheet() const;
  HWND ShowSheet();

  [[nodiscard]] StatisticsWindow ReadStatisticsWindow();

  // Returns when the policy worker has done all that was queued for it before, such as the writes
  // of a scan's statistics.
  void SettlePolicy();

  // Waits for the item with this order number, such as `standin::kMenuHardDisks`, and selects it.
  void SelectMenuItem(int order);

  // Sends to the module as another program does.
  standin::Answer Send(const standin::Message& message);
  // Asks, as another program, for a scan of a file or folder.
  void ScanPath(const CString& path);

  // That other program.
  standin::BusPeer client{"1.3.6.1.4.1.6627.99.1"};

 private:
  LibraryHandle library;
  ModuleExports exports;
  bool initialized = false;
};

}  // namespace test
