// Update Now: one run at a time on a thread of its own, and the box that tells the outcome.

#include <algorithm>

#include "framework/diagnostics.h"
#include "qvavmod/application.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/core/installation.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/plugin_bus_module.h"
#include "qvavmod/dialogs/download_tool.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/gui/message_box.h"
#include "qvavmod/gui/shell.h"
#include "qvavmod/gui/web_addresses.h"

namespace {

constexpr uint32_t kAgentTimeoutMs = 2000;
constexpr char kProductGui[] = "qvavgui.exe";
constexpr char kUpdatesCategory[] = "/CATEGORY:AU";

struct RunEnd {
  // Update Now stays disabled until the service sends a result.
  bool leftToService = false;
  std::optional<UpdateResult> failure{};
};

QVMPropertiesDialog& GetPlugin() { return *CQvavmodApp::GetInstance().GetPlugin(); }

RunEnd UpdateThroughAgent() {
  GetPlugin().GetBusModule().PostRequest(OID_UPDATE_AGENT, MSG_START_AUTOMATIC_UPDATE, nullptr, 0,
                                         kAgentTimeoutMs);
  OpenWithShell(GetGUIFilePath(kProductGui), {.parameters = kUpdatesCategory});
  return {};
}

RunEnd UpdateThroughTool(const CString& serverUrl) {
  char folder[MAX_PATH];
  if (!GetAVInstallDir(folder, sizeof folder)) return {.failure = kToolMissing};
  const std::optional<UpdateResult> result =
      RunUpdFetch(folder, serverUrl.IsEmpty() ? kDefaultUpdateUrl : serverUrl);
  if (!result || result->code != UpdateCode::Downloaded) return {.failure = result};
  return {.leftToService = GetPlugin().SendDatabaseUpdated()};
}

RunEnd RunUpdateNow(const CString& serverUrl) {
  QVMPropertiesDialog& plugin = GetPlugin();
  if (!plugin.PingService() || IsStopRequested()) return {.leftToService = true};
  const int agentStatus = plugin.GetUpdateAgentStatus();
  const int productMode = plugin.GetProductMode();
  const int routing = plugin.GetUpdateRoutingPolicy();
  if (IsStopRequested()) return {};
  return ChooseUpdateRoute(productMode, routing, agentStatus) == UpdateRoute::Agent
             ? UpdateThroughAgent()
             : UpdateThroughTool(serverUrl);
}

}  // namespace

void CQAVUpdatesPage::OnUpdateNow() {
  // A reminder may be answered long after it was shown.
  if (!updatesAllowed || IsUpdateRunning()) return;
  if (!updateThread.Start([this, serverUrl = updateServerUrl] { UpdateThreadProc(serverUrl); })) {
    return;
  }
  SetUpdateRunning();
  awaitingOutcome = true;
  EnableControls();
}

void CQAVUpdatesPage::UpdateThreadProc(const CString& serverUrl) {
  RunEnd end;
  RunGuarded([&] { end = RunUpdateNow(serverUrl); });
  GetPlugin().GetUiMailbox().Post([this, end] {
    ClearUpdateRunning();
    if (end.failure) {
      ShowUpdateResult(*end.failure);
    } else if (!end.leftToService) {
      awaitingOutcome = false;
    }
    EnableControls();
  });
}

bool CQAVUpdatesPage::ShowUpdateResult(const UpdateResult& result) {
  const auto show = [this, message = DescribeUpdateResult(result)] { QueueResultBox(message); };
  if (result.code == UpdateCode::Installed || result.code == UpdateCode::NotNeeded) {
    GetPlugin().QueueDatabaseRefresh(show);
  } else {
    show();
  }
  return true;
}

void CQAVUpdatesPage::QueueResultBox(const CString& message) {
  if (message.IsEmpty()) {
    ReleaseUpdateNow();
    return;
  }
  // While nobody is at the machine, the same news may come many times.
  const bool boxIsOpen = !resultMessages.empty();
  if (boxIsOpen && std::find(resultMessages.begin() + 1, resultMessages.end(), message) !=
                       resultMessages.end()) {
    return;
  }
  resultMessages.push_back(message);
  if (!boxIsOpen) ShowNextResultBox();
}

void CQAVUpdatesPage::ShowNextResultBox() {
  const auto runBox = [this, message = resultMessages.front(), caption = pageTitle,
                       owner = Window(GetSafeHwnd())] {
    RunGuarded([&] { CMessageBoxDialog(message, caption, MB_ICONINFORMATION, owner).DoModal(); });
    GetPlugin().GetUiMailbox().Post([this] { OnResultBoxClosed(); });
  };
  if (resultThread.Start(runBox)) return;
  resultMessages.clear();
  ReleaseUpdateNow();
}

void CQAVUpdatesPage::OnResultBoxClosed() {
  resultMessages.pop_front();
  ReleaseUpdateNow();
  if (!resultMessages.empty()) ShowNextResultBox();
}

void CQAVUpdatesPage::ReleaseUpdateNow() {
  awaitingOutcome = false;
  EnableControls();
}
