// QVMPropertiesDialog: start-up, on a thread of its own. A step that fails ends it silently, and so
// does a request to stop; shut-down releases whatever had been made by then.

#include "qvavmod/bus/messages.h"
#include "qvavmod/bus/qvpm_client.h"
#include "qvavmod/core/application.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/plugin_bus_module.h"
#include "qvavmod/system/platform.h"

namespace {

constexpr DWORD kBrokerPollMs = 5000;
constexpr uint32_t kRegistrationSeconds = 10;

constexpr int kHelloTries = 3;
constexpr uint32_t kHelloTimeoutMs = 10000;
constexpr DWORD kHelloPauseMs = 3000;

// Stands for the language OID while no policy can be read.
constexpr char kNoLanguageOid[] = "eng";

bool WaitForBusBroker() {
  while (!IsBusBrokerReady()) {
    if (!SleepUnlessStopped(kBrokerPollMs)) return false;
  }
  return !IsStopRequested();
}

void SayHello(const QvmaModule& module) {
  for (int tries = 0; tries < kHelloTries; ++tries) {
    const QvmaStatus status =
        module.SendRequest(OID_AV_SERVICE, MSG_UI_HELLO, nullptr, 0, kHelloTimeoutMs);
    if (status != QVMA_E_TIMEOUT && status != QVMA_E_RETRY_LATER) return;
    if (!SleepUnlessStopped(kHelloPauseMs)) return;
  }
}

}  // namespace

bool QVMPropertiesDialog::StartPlugin() {
  CQvavmodApp::GetInstance().RegisterLanguage(0, kNoLanguageOid);
  return startupThread.Start(std::bind_front(StartupThreadProc, this));
}

HANDLE QVMPropertiesDialog::GetProcessToken() const {
  return processToken ? processToken.Get() : INVALID_HANDLE_VALUE;
}

void QVMPropertiesDialog::StartupThread() {
  if (!WaitForBusBroker() || !InitializeWorker() || !RegisterBusModule()) return;
  CreateUpdatesPage();
  if (IsStopRequested()) return;
  // Set first, so that a sheet which is ready can always be shown.
  pluginInitialised = true;
  if (!CQvavmodApp::GetInstance().StartUiThread()) pluginInitialised = false;
}

bool QVMPropertiesDialog::InitializeWorker() {
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, processToken.Receive());
  return changedOids.Start(std::bind_front(PolicyWorkerThreadProc, this));
}

bool QVMPropertiesDialog::RegisterBusModule() {
  connectionStatus = JoinBus();
  if (!IsConnected() || IsStopRequested()) return false;
  oidMapper.DetectProduct(busModuleHandle);
  if (IsStopRequested()) return false;

  // Set first: once the service may have heard the hello, it is owed a bye.
  busSessionOpen = true;
  if (IsWindows2000OrLater()) SayHello(*busModule);
  if (IsStopRequested()) return false;

  CQvavmodApp::GetInstance().RegisterLanguage(busModuleHandle, oidMapper.SetBaseOidSettings());
  SubscribePolicies(true);
  return !IsStopRequested();
}

QvmaStatus QVMPropertiesDialog::JoinBus() {
  const std::string oid = CPluginBusModule::GetOwnOid();
  QvmaModuleHandle handle = 0;
  if (QVMA_IS_ERROR(busModule->Initialize(oid.c_str(), kRegistrationSeconds, nullptr)) ||
      busModule->GetRegisteredHandle(handle) != QVMA_OK) {
    return QVMA_E_NOT_REGISTERED;
  }
  busModuleHandle = handle;
  if (QvpmInitialize(handle) != 0) return QVMA_E_NOT_REGISTERED;
  return busModule->StartMessagePump(nullptr) == QVMA_OK ? QVMA_OK : QVMA_E_BROKER_NOT_READY;
}
