// Stands in for the management console: starts the neighbours, loads the module beside this
// program, and shows a window until the user closes it.
#include <array>
#include <cstdlib>

#include "framework/format.h"
#include "framework/mailbox.h"
#include "framework/path.h"
#include "framework/win32.h"
#include "standins/console/console_window.h"
#include "standins/console/plugin.h"
#include "standins/services/neighbours.h"

namespace {

// Slow enough for a scan to be watched.
constexpr DWORD kScanPaceMs = 10;

CString WorkFolder() {
  std::array<char, MAX_PATH> temp{};
  GetTempPathA(temp.size(), temp.data());
  return JoinPath(temp.data(), "Quorvane");
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, char* /*arguments*/,
                   int /*show*/) {
  const CString productFolder = FolderOf(GetModulePath(nullptr));
  Mailbox mailbox;
  standin::Neighbours neighbours(productFolder, WorkFolder());
  for (standin::BusPeer* peer : neighbours.Peers()) peer->KeepLog(false);
  neighbours.service.SetPace(kScanPaceMs);

  if (!mailbox.Open() || !neighbours.Start()) {
    const CString text = Format(
        "The stand-in services could not be started. They need the right to write to "
        "HKEY_LOCAL_MACHINE, and a sound policy.txt in %s.",
        productFolder);
    MessageBoxA(nullptr, text.GetString(), "Quorvane Console", MB_ICONERROR);
    return EXIT_FAILURE;
  }

  const standin::Plugin plugin(JoinPath(productFolder, "qvavmod.dll"));
  standin::ConsoleWindow(mailbox, neighbours, plugin).DoModal();
  mailbox.Close();
  return plugin.IsRunning() ? EXIT_SUCCESS : EXIT_FAILURE;
}
