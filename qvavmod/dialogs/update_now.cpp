// CQAVUpdatesPage: Update Now, one run at a time on its own thread, and the box with its outcome.

#include <algorithm>

#include "framework/diagnostics.h"
#include "qvavmod/bus/messages.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/plugin_bus_module.h"
#include "qvavmod/dialogs/download_tool.h"
#include "qvavmod/dialogs/updates_page.h"
#include "qvavmod/gui/message_box.h"
#include "qvavmod/system/installation.h"
#include "qvavmod/system/shell.h"
#include "qvavmod/system/web_addresses.h"

namespace {

constexpr uint32_t kAgentTimeoutMs = 2000;
constexpr char kProductGui[] = "qvavgui.exe";
constexpr char kUpdatesCategory[] = "/CATEGORY:AU";

struct RunEnd {
  // Update Now stays disabled until the service sends a result.
  bool leftToService = false;
  std::optional<UpdateResult> failure{};
};

RunEnd UpdateThroughAgent(QVMPropertiesDialog& plugin) {
  plugin.GetBusModule().PostRequest(OID_UPDATE_AGENT, MSG_START_AUTOMATIC_UPDATE, nullptr, 0,
                                    kAgentTimeoutMs);
  OpenWithShell(GetGUIFilePath(kProductGui), {.parameters = kUpdatesCategory});
  return {};
}

RunEnd UpdateThroughTool(QVMPropertiesDialog& plugin, const CString& serverUrl) {
  char folder[MAX_PATH];
  if (!GetAVInstallDir(folder, sizeof folder)) return {.failure = kToolMissing};
  const std::optional<UpdateResult> result =
      RunUpdFetch(folder, serverUrl.IsEmpty() ? kDefaultUpdateUrl : serverUrl);
  if (!result || result->code != UpdateCode::Downloaded) return {.failure = result};
  return {.leftToService = plugin.SendDatabaseUpdated()};
}

RunEnd RunUpdateNow(QVMPropertiesDialog& plugin, const CString& serverUrl) {
  if (!plugin.PingService() || IsStopRequested()) return {.leftToService = true};
  const int agentStatus = plugin.GetUpdateAgentStatus();
  const int productMode = plugin.GetProductMode();
  const int routing = plugin.GetUpdateRoutingPolicy();
  if (IsStopRequested()) return {};
  return ChooseUpdateRoute(productMode, routing, agentStatus) == UpdateRoute::Agent
             ? UpdateThroughAgent(plugin)
             : UpdateThroughTool(plugin, serverUrl);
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
  RunGuarded([&] { end = RunUpdateNow(GetPlugin(), serverUrl); });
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
  const ResultBox box{DescribeUpdateResult(result), MayHaveChangedDatabases(result.code)};
  if (box.message.IsEmpty()) {
    ReleaseUpdateNow();
  } else if (resultBoxes.empty()) {
    resultBoxes.push_back(box);
    ShowNextResultBox();
  } else {
    // While nobody is at the machine, the same news may come many times. It is told once, and the
    // latest outcome is always the last word.
    resultBoxes.erase(std::remove(resultBoxes.begin() + 1, resultBoxes.end(), box),
                      resultBoxes.end());
    resultBoxes.push_back(box);
  }
  return true;
}

void CQAVUpdatesPage::ShowNextResultBox() {
  if (resultBoxes.front().refreshesDate) {
    GetPlugin().QueueDatabaseRefresh([this] { StartResultBox(); });
  } else {
    StartResultBox();
  }
}

void CQAVUpdatesPage::StartResultBox() {
  const auto runBox = [this, message = resultBoxes.front().message, caption = pageTitle,
                       owner = Window(GetSafeHwnd())] {
    RunGuarded([&] { CMessageBoxDialog(message, caption, MB_ICONINFORMATION, owner).DoModal(); });
    GetPlugin().GetUiMailbox().Post([this] { OnResultBoxClosed(); });
  };
  if (resultThread.Start(runBox)) return;
  resultBoxes.clear();
  ReleaseUpdateNow();
}

void CQAVUpdatesPage::OnResultBoxClosed() {
  resultBoxes.pop_front();
  ReleaseUpdateNow();
  if (!resultBoxes.empty()) ShowNextResultBox();
}

void CQAVUpdatesPage::ReleaseUpdateNow() {
  awaitingOutcome = false;
  EnableControls();
}
