// A plug-in module as the console sees it: loaded and initialised for as long as this object lives.
// It belongs to the console's thread.
#pragma once

#include "framework/cstring.h"
#include "framework/handles.h"
#include "sdk/qvmpi.h"

namespace standin {

struct StatisticsTexts {
  CString title;
  CString status;
};

class Plugin {
 public:
  explicit Plugin(CString path);
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  ~Plugin();

  [[nodiscard]] bool IsRunning() const { return problem.IsEmpty(); }

  // For a module that is not running, these tell why.
  [[nodiscard]] StatisticsTexts ReadStatistics() const;

  // False when the module has no window to show.
  [[nodiscard]] bool ShowProperties() const;

 private:
  // What went wrong; empty when nothing did.
  CString Start();

  const CString path;
  LibraryHandle library;
  decltype(QVMPI_GetStatisticsWindowInformation)* getStatistics = nullptr;
  decltype(QVMPI_ShowPropertyDialog)* showPropertyDialog = nullptr;
  decltype(QVMPI_Uninitialize)* uninitialize = nullptr;
  CString problem;
};

}  // namespace standin
