/*
 * Loads the real qvavmod.dll into the test process and drives it both through its exports and
 * through bus messages that `client` sends. Control runs from loading and binding to initialising
 * and waiting for readiness, and back through uninitialising before the library is freed. Steps
 * that depend on the module's other threads are polled, and a wait that runs out fails the test.
 */
#include "tests/support/module_host.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>

#include "framework/library.h"
#include "tests/support/wait.h"
#include "tests/support/window_finder.h"

namespace test {
namespace {

// Bounds one attempt within a longer wait, so that a module slow to answer is asked again instead
// of using up the whole wait.
constexpr uint32_t kProbeTimeoutMs = 500;
constexpr size_t kTextSize = 512;

// `Function` is deduced from the field passed in, whose type is the `decltype` of the export's
// declaration, so no signature is written twice.
template <typename Function>
void Bind(HMODULE library, const char* name, Function*& function) {
  function = FindFunction<Function>(library, name);
  if (function == nullptr) FAIL("qvavmod.dll does not export ", std::string(name));
}

}  // namespace

ModuleHost::ModuleHost() { REQUIRE(client.Start()); }

ModuleHost::~ModuleHost() {
  // Peers are released while the library is still loaded. The neighbours and the temporary folder
  // belong to the base classes, which are destroyed only after this body.
  for (standin::BusPeer* peer : Peers()) peer->Release();
  Unload();
}

const ModuleExports& ModuleHost::Exports() {
  // The table is filled once per load. After `Unload` the handle is empty, so the next call loads
  // again and overwrites the old addresses, which must not be called in between.
  if (library) return exports;
  library.Reset(LoadLibraryA(BuiltFile("qvavmod.dll").GetString()));
  if (!library) FAIL("qvavmod.dll does not load");
  Bind(library.Get(), "DWCallback", exports.callback);
  Bind(library.Get(), "QVMPI_GetStatisticsWindowInformation",
       exports.getStatisticsWindowInformation);
  Bind(library.Get(), "QVMPI_GetVersion", exports.getVersion);
  Bind(library.Get(), "QVMPI_HasPropertyDialog", exports.hasPropertyDialog);
  Bind(library.Get(), "QVMPI_Initialize", exports.initialize);
  Bind(library.Get(), "QVMPI_ShowPropertyDialog", exports.showPropertyDialog);
  Bind(library.Get(), "QVMPI_Uninitialize", exports.uninitialize);
  return exports;
}

HMODULE ModuleHost::Library() {
  static_cast<void>(Exports());
  return library.Get();
}

void ModuleHost::Start() {
  Initialize();
  WaitUntilReady();
}

void ModuleHost::Stop() {
  // The flag is cleared before the call, so a `Stop` followed by `Unload` or the destructor
  // uninitialises once. A set flag also implies that the exports are bound.
  if (std::exchange(initialized, false)) exports.uninitialize();
}

void ModuleHost::Unload() {
  Stop();
  library.Reset();
}

void ModuleHost::Initialize() {
  // The export answers 0 for success. After a failure the flag stays false, and the destructor
  // will not uninitialise.
  initialized = Exports().initialize() == 0;
  if (!initialized) FAIL("the module does not initialise");
}

void ModuleHost::WaitUntilReady() {
  if (!WaitUntil([this] { return IsReady(); })) FAIL("the module did not become ready");
}

void ModuleHost::SettlePolicy() {
  // Changes are applied in order, after the jobs before them, and nothing else reads this policy
  // twice in a row.
  const CString marker = "1.3.6.1.4.1.6627.12.4.3.3";
  // Taken before the notification, so that markers from an earlier call do not count: with 40
  // reads logged, the search starts at index 40.
  const ptrdiff_t earlier = std::ssize(policy.Reads());
  policy.Notify({marker, marker, marker});
  REQUIRE(WaitUntil([&] {
    const std::vector<CString> reads = policy.Reads();
    return std::search_n(reads.begin() + earlier, reads.end(), 2, marker) != reads.end();
  }));
}

// A menu selection without data changes nothing, and is refused until the sheet is ready.
bool ModuleHost::IsReady() {
  const standin::Message probe{standin::MSG_CONSOLE_MENU_ITEM_SELECTED};
  return client.Send(standin::UiModuleOid(), probe, kProbeTimeoutMs).status == QVMA_OK;
}

HWND ModuleHost::Sheet() const { return FindSheet(); }

// The export shows nothing, or answers 0, in the last moments of start-up.
HWND ModuleHost::ShowSheet() {
  // The inner wait is short, so when the sheet stays hidden the export is called again.
  const bool shown = WaitUntil([this] {
    return Exports().showPropertyDialog() == 1 &&
           WaitUntil([this] { return IsWindowVisible(Sheet()); }, kProbeTimeoutMs);
  });
  if (!shown) FAIL("the sheet does not show");
  return Sheet();
}

StatisticsWindow ModuleHost::ReadStatisticsWindow() {
  // Zero-filled, so that a buffer the export leaves alone reads as an empty text.
  std::array<char, kTextSize> title{};
  std::array<char, kTextSize> status{};
  Exports().getStatisticsWindowInformation(title.data(), title.size(), status.data(),
                                           status.size());
  return {title.data(), status.data()};
}

void ModuleHost::SelectMenuItem(int order) {
  const bool selected = WaitUntil([&] {
    // Looked up afresh on each attempt, so an item that appears late is found, and a refused
    // selection is tried again.
    const std::optional<standin::MenuItem> item = session.FindItem(order);
    return item && session.Select(*item) == QVMA_OK;
  });
  if (!selected) FAIL("the menu item ", order, " cannot be selected");
}

standin::Answer ModuleHost::Send(const standin::Message& message) {
  return client.Send(standin::UiModuleOid(), message);
}

void ModuleHost::ScanPath(const CString& path) {
  if (Send(Encode(standin::ScanCommand{.path = path})).status != QVMA_OK) {
    FAIL("the module refused to scan ", path);
  }
}

}  // namespace test
