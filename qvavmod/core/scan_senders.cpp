// QVMPropertiesDialog: sending the requests for scans and item actions to the service.

#include <algorithm>

#include "qvavmod/bus/messages.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/plugin_bus_module.h"
#include "qvavmod/scanwizard/scan_page.h"
#include "qvavmod/system/drive_paths.h"

namespace {

constexpr uint32_t kRequestTimeoutMs = 5000;
constexpr uint32_t kTargetsTimeoutMs = 2000;

KernelHandle OpenOwnToken() {
  KernelHandle token;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE, TRUE,
                       token.Receive())) {
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, token.Receive());
  }
  return token;
}

CallerIdentity OwnIdentity(HANDLE token) { return {GetCurrentProcessId(), HandleToULong(token)}; }

}  // namespace

ScanActions QVMPropertiesDialog::ReadScanActions() {
  return {.virus = static_cast<uint32_t>(GetScanActionPolicy()),
          .spyware = static_cast<uint32_t>(GetSpywareActionPolicy())};
}

std::optional<ScanTargetBuffer> QVMPropertiesDialog::DriveTargetsBuffer(UINT driveType) {
  const std::vector<CString> roots = GetDriveRoots(driveType);
  if (roots.empty()) return std::nullopt;
  ScanOptions options;
  options.AddFlags(driveType == DRIVE_FIXED ? ScanOption::kFixedDrives
                                            : ScanOption::kRemovableDrives);
  options.SetActionFlags(static_cast<uint32_t>(GetScanActionPolicy()));
  if (ReadPolicy(Policy::kRemovableBootAreas) == 1) options.AddFlags(ScanOption::kBootAreas);
  return ScanTargetBuffer{.options = options.GetFlags(), .paths = roots};
}

QvmaStatus QVMPropertiesDialog::SendToService(const ScanRequest& request, CallerIdentity caller) {
  if (!caller.IsSet()) {
    // It stays open, since the service may take it at any time after the request.
    if (!requestToken) requestToken = OpenOwnToken();
    caller = OwnIdentity(requestToken.Get());
  }
  const std::vector<uint8_t> data = Encode(request, caller);
  // The response is not fetched: a failure to do so would pass for a request that was not taken.
  return busModule->SendRequest(OID_AV_SERVICE, MSG_SCAN_REQUEST, data.data(), data.size(),
                                kRequestTimeoutMs);
}

QvmaStatus QVMPropertiesDialog::SendScanTargets(const ScanTargetBuffer& buffer,
                                                CQAVStatisticsODSPage* page, bool fromAction,
                                                CallerIdentity caller) {
  if (page == nullptr) {
    OpenWaitingPage(false);
  } else if (fromAction) {
    page->SetActionTaskRunning(true);
  } else {
    BringPageToFront(page);
  }
  const std::vector<uint8_t> data =
      Encode(buffer, caller.IsSet() ? caller : OwnIdentity(GetProcessToken()));
  return busModule->PostRequest(OID_AV_SERVICE, MSG_SCAN_TARGETS, data.data(), data.size(),
                                kTargetsTimeoutMs);
}

QvmaStatus QVMPropertiesDialog::SendSingleScanRequest(const DetectedItem* item,
                                                      CQAVStatisticsODSPage* page,
                                                      CallerIdentity caller) {
  if (page != nullptr && item != nullptr) {
    const auto virusAction = static_cast<uint32_t>(GetScanActionPolicy());
    page->SetActionTaskRunning(true);
    return SendToService(SpywareItemRequest(*item, page->GetTaskId(), virusAction), caller);
  }
  if (page != nullptr) {
    BringPageToFront(page);
    return SendToService(SpywareRequest(ReadScanActions()), caller);
  }

  const auto open = std::ranges::find_if(
      scanPages, [](const ScanPageEntry& entry) { return entry.shown && entry.singleItem; });
  if (open != scanPages.end()) {
    BringPageToFront(open->page.get());
    return QVMA_OK;
  }
  page = OpenWaitingPage(true);
  const QvmaStatus status = SendToService(SpywareRequest(ReadScanActions()), caller);
  // The page would show a scan that never runs, and stand in the way of the next one.
  if (QVMA_IS_ERROR(status) && page != nullptr) {
    page->OnScanRequestFailed();
    RemoveScanPage(page);
  }
  return status;
}

QvmaStatus QVMPropertiesDialog::SendScanRequest(const DetectedItem& item,
                                                CQAVStatisticsODSPage& page) {
  page.SetActionTaskRunning(true);
  return SendToService(VirusItemRequest(item, page.GetTaskId()), {});
}
