/*
 * Loads a module, finds its exports and initialises it, all in the constructor; the text that
 * Start returns then decides whether the other methods call into the module.
 */
#include "standins/console/plugin.h"

#include <array>
#include <utility>

#include "framework/format.h"
#include "framework/library.h"
#include "framework/path.h"

#define FIND_EXPORT(name) FindFunction<decltype(name)>(library.Get(), #name)

namespace standin {
namespace {

constexpr size_t kStatisticsTextSize = 256;

}  // namespace

Plugin::Plugin(CString path) : path(std::move(path)) { problem = Start(); }

Plugin::~Plugin() {
  // A failed start must not be undone. This body runs before the members are destroyed, so the
  // library is still loaded for the call.
  if (IsRunning()) uninitialize();
}

CString Plugin::Start() {
  library.Reset(LoadLibraryA(path.GetString()));
  if (!library) {
    const DWORD error = GetLastError();
    return Format("%s could not be loaded (Windows error %u).", path, error);
  }

  const auto initialize = FIND_EXPORT(QVMPI_Initialize);
  getStatistics = FIND_EXPORT(QVMPI_GetStatisticsWindowInformation);
  showPropertyDialog = FIND_EXPORT(QVMPI_ShowPropertyDialog);
  uninitialize = FIND_EXPORT(QVMPI_Uninitialize);
  // All four are checked before the first call, so a module that lacks one is never initialised.
  if (!initialize || !getStatistics || !showPropertyDialog || !uninitialize) {
    return Format("%s does not have the plug-in interface.", path);
  }

  const int result = initialize();
  return result == 0 ? CString() : Format("%s could not be initialised (result %d).", path, result);
}

StatisticsTexts Plugin::ReadStatistics() const {
  // Without a running module the function pointers may be null.
  if (!IsRunning()) return {FileNameOf(path) + " is not running", problem};
  std::array<char, kStatisticsTextSize> title{};
  std::array<char, kStatisticsTextSize> status{};
  getStatistics(title.data(), title.size(), status.data(), status.size());
  return {title.data(), status.data()};
}

bool Plugin::ShowProperties() const { return IsRunning() && showPropertyDialog() != 0; }

}  // namespace standin
