// CQvavmodApp: the one instance, its message map and the help viewer.
#include "qvavmod/core/application.h"

#include "qvavmod/system/help.h"

namespace {

CQvavmodApp application;

}  // namespace

CQvavmodApp& CQvavmodApp::GetInstance() { return application; }

const MessageMap& CQvavmodApp::GetMessageMap() const {
  static constexpr MessageEntry kEntries[] = {
      on::Command<&CQvavmodApp::OnHelp>(ID_HELP),
  };
  static const MessageMap map{&CWinApp::GetMessageMap(), kEntries};
  return map;
}

void CQvavmodApp::ShowHelp() { LaunchGUIHelp(kUserHelp, help_topic::kUpdateReminder); }
