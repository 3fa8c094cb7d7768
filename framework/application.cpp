#include "framework/application.h"

#include <utility>

#include "framework/diagnostics.h"
#include "framework/library.h"
#include "framework/message_loop.h"
#include "framework/path.h"

namespace {

CWinApp* application = nullptr;

}  // namespace

CWinApp::CWinApp() { application = this; }

CWinApp::~CWinApp() { application = nullptr; }

void CWinApp::SendCommand(UINT id) {
  if (application == nullptr) return;
  application->CallHandler({MessageKind::Command, BN_CLICKED, id}, {WM_COMMAND, id});
}

CString CWinApp::GetAppName() {
  const CString name = FileNameOf(GetModulePath(GetOwnModule()));
  const int dot = name.ReverseFind('.');
  return dot != CString::kNotFound ? name.Left(dot) : name;
}

bool CWinThread::CreateThread() {
  return thread.Start([this] { Run(); });
}

void CWinThread::DeleteLater(std::shared_ptr<void> object) {
  owner.Check();
  retired.push_back(std::move(object));
}

void CWinThread::Run() {
  owner.Claim();
  RunGuarded([this] {
    if (!InitInstance()) return;
    PumpMessagesUntil([this] {
      DeleteRetired();
      return false;
    });
  });
  DeleteRetired();
  ExitInstance();
  DeleteRetired();
}

void CWinThread::DeleteRetired() {
  // A destructor may retire more.
  while (!retired.empty()) std::exchange(retired, {}).clear();
}
