// QVMPropertiesDialog: the scan commands, from the console's menu or another program to their
// requests. The questions that come first may take many seconds; the command thread asks them.

#include <algorithm>
#include <array>
#include <utility>

#include "framework/diagnostics.h"
#include "framework/scope_guard.h"
#include "qvavmod/core/plugin.h"
#include "qvavmod/core/scan_command_table.h"
#include "qvavmod/gui/browse_for_folder.h"
#include "qvavmod/gui/message_box.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/resources/texts.h"
#include "qvavmod/system/drive_paths.h"
#include "qvavmod/system/platform.h"
#include "qvavmod/system/verify_path.h"

namespace {

// This variant of the product scans without the state module.
constexpr std::string_view kSelfScanningVariant = "1.3.6.1.4.1.6627.12.1.300.900";

// The service will use the token with rights of its own, so it is passed on only when this process
// could have taken it too.
CallerIdentity CheckCaller(CallerIdentity caller) {
  if (!caller.IsSet()) return {};
  const KernelHandle process(OpenProcess(PROCESS_DUP_HANDLE, FALSE, caller.processId));
  KernelHandle token;
  // The duplicate only proves that the caller's handle can be reached. What is passed on is the
  // caller's own process ID and handle value, not this copy.
  const bool reachable =
      process && DuplicateHandle(process.Get(), ULongToHandle(caller.token), GetCurrentProcess(),
                                 token.Receive(), 0, FALSE, DUPLICATE_SAME_ACCESS);
  // An empty identity does not stop the command: the scan is then requested without a caller.
  return reachable ? caller : CallerIdentity{};
}

bool MayScanForRootkits() {
  return IsWindows2000OrLater() && QVMPropertiesDialog::IsCurrentUserAdmin();
}

}  // namespace

// The orders of the buttons carry neither a caller nor a path, and a free target without a path
// makes `ScanFreeTarget` open the folder window.
void QVMPropertiesDialog::OnHardDisks() { StartScan({ID_SCAN_HARD_DISKS}); }
void QVMPropertiesDialog::OnDiskette() { StartScan({ID_SCAN_DISKETTE}); }
void QVMPropertiesDialog::OnFreeTarget() { StartScan({ID_SCAN_FREE_TARGET}); }
void QVMPropertiesDialog::OnSpywareScan() { StartScan({ID_SCAN_SPYWARE}); }
void QVMPropertiesDialog::OnFullCheck() { StartScan({ID_SCAN_FULL_CHECK}); }
void QVMPropertiesDialog::OnRootkitScan() { StartScan({ID_SCAN_ROOTKIT}); }

LRESULT QVMPropertiesDialog::OnApplyAndFreeTarget() {
  OnApply();
  OnFreeTarget();
  return 1;
}

void QVMPropertiesDialog::OnScanCommand(const ScanCommand& command) {
  const ScanCommandTable::Row* const row = ScanCommandTable::OfType(command.type);
  if (row == nullptr) return;
  // The job holds its own copy of the command, since it runs after this method may have returned.
  commandJobs.Queue([this, buttonId = row->buttonId, command] {
    if (!CanUserChangeSettings() || !PingService()) return;
    ScanOrder order{buttonId, CheckCaller({command.callerProcessId, command.callerToken})};
    // Two types lead to the free-target row: `kPathType` brings its path along, while `kTargets`
    // has none and lets the user browse.
    if (command.type != ScanCommand::kPathType) {
      StartScan(order);
      return;
    }
    order.scanPath = command.path;
    uiMailbox.Post([this, order] {
      // The message carries only the address of this element, so the order has to stay in the
      // list, at that address, until `OnScanPathCommand` takes it out.
      const ScanOrder& posted = postedPathOrders.emplace_back(order);
      // If the message cannot be posted, the handler is called directly; otherwise the order would
      // stay in the list and its scan would never start.
      if (!Post(kScanPathMessage, 0, reinterpret_cast<LPARAM>(&posted))) {
        OnScanPathCommand(0, reinterpret_cast<LPARAM>(&posted));
      }
    });
  });
}

// Any program can send this message, so the address counts only when it is one that was posted.
LRESULT QVMPropertiesDialog::OnScanPathCommand(WPARAM /*unused*/, LPARAM address) {
  // The address is compared with those of the listed orders and not followed, so an unknown value
  // is never read as an order.
  const auto order = std::ranges::find(postedPathOrders, address, [](const ScanOrder& each) {
    return reinterpret_cast<LPARAM>(&each);
  });
  if (order != postedPathOrders.end()) {
    StartScan(*order);
    // `StartScan` has copied the order by now. Once it is erased, a repeat of the same message
    // finds nothing.
    postedPathOrders.erase(order);
  }
  return 1;
}

// Works in two hops: the command thread asks the slow questions, then the UI thread shows the
// obstacle or runs the scan. Each hop has its own copy of the order.
void QVMPropertiesDialog::StartScan(const ScanOrder& order) {
  commandJobs.Queue([this, order] {
    // Asked here and not in the button's handler, so that it holds for the button and for other
    // programs alike. A user without the right gets no message.
    if (ScanCommandTable::OfButton(order.buttonId).right == CommandRight::RootkitScanner &&
        !MayScanForRootkits()) {
      return;
    }
    const std::optional<Text> obstacle = FindScanObstacle();
    uiMailbox.Post([this, order, obstacle] {
      // The plug-in may have begun to shut down while the questions were being asked.
      if (!ready || shuttingDown) return;
      if (obstacle) {
        CMessageBoxDialog(LoadText(*obstacle), LoadText(Text::ScanWizardTitle), MB_ICONHAND, *this)
            .DoModal();
      } else {
        RunScan(order);
      }
    });
  });
}

// No value means that a scan can start. The service comes first, so that an unreachable one is
// reported as such and not as scanning being unavailable.
std::optional<Text> QVMPropertiesDialog::FindScanObstacle() {
  if (!PingService()) return Text::ServiceUnreachable;
  if (!IsScanningAvailable()) return Text::ScanningUnavailable;
  return std::nullopt;
}

bool QVMPropertiesDialog::IsScanningAvailable() {
  // A module state other than 0 settles it. With 0, only Windows 9x without the real-time
  // protection policy at 1 can still scan, and there it takes the self-scanning variant or an
  // engine table of kind 2.
  if (QueryModuleState() != 0) return true;
  if (!IsWindows9x() || GetPolicy(Policy::kRealTimeProtection) == 1) return false;
  std::array<char, CPolicyOidMapper::kOidSize> variant{};
  oidMapper.GetVariantString(variant);
  return variant.data() == kSelfScanningVariant || HasEngineTableKind2();
}

void QVMPropertiesDialog::RunScan(const ScanOrder& order) {
  // The Flyer's row has no scan, so an order for it would do nothing here.
  if (const auto scan = ScanCommandTable::OfButton(order.buttonId).scan) (this->*scan)(order);
}

void QVMPropertiesDialog::RunHardDisks(const ScanOrder& order) {
  SendToService(HardDisksRequest(ReadScanActions(), GetDriveRoots(DRIVE_FIXED)), order.caller);
}

void QVMPropertiesDialog::RunDiskette(const ScanOrder& order) {
  if (const auto buffer = DriveTargetsBuffer(DRIVE_REMOVABLE)) {
    SendScanTargets(*buffer, nullptr, false, order.caller);
  }
}

void QVMPropertiesDialog::RunFreeTarget(const ScanOrder& order) {
  ScanFreeTarget(order.scanPath, order.caller);
}

void QVMPropertiesDialog::RunSpywareScan(const ScanOrder& order) {
  SendSingleScanRequest(nullptr, nullptr, order.caller);
}

void QVMPropertiesDialog::RunFullCheck(const ScanOrder& order) {
  SendToService(FullCheckRequest(ReadScanActions(), GetDriveRoots(DRIVE_FIXED),
                                 MayScanForRootkits() && GetRootkitScanPolicy() == 1),
                order.caller);
}

void QVMPropertiesDialog::RunRootkitScan(const ScanOrder& order) {
  SendToService(RootkitRequest(ReadScanActions()), order.caller);
}

void QVMPropertiesDialog::ScanFreeTarget(const std::optional<CString>& paths,
                                         CallerIdentity caller) {
  std::vector<CString> targets;
  // A path list that is present is used even if it yields no target; the folder window opens only
  // when there is none.
  if (paths) {
    targets = SplitTargets(*paths);
  } else if (const CString folder = BrowseForTarget(); IsUsableTarget(folder)) {
    targets = {folder};
  }
  for (const CString& target : targets) {
    // Asked again for each target, since the folder window may have been open for long.
    if (!ready || shuttingDown) return;
    const bool bootAreas = ScansBootAreasOf(GetPathDriveType(target));
    // A caller's identity lasts for one request.
    SendToService(
        FreeTargetRequest(ReadScanActions(), target, recentTargets.Add(target), bootAreas),
        std::exchange(caller, {}));
  }
}

CString QVMPropertiesDialog::BrowseForTarget() {
  // A second request can arrive while the folder window is open. It brings that window forward and
  // returns an empty path instead of opening another.
  if (folderBrowser != nullptr) {
    folderBrowser->BringToForeground();
    return {};
  }
  CBrowseForFolder browser;
  folderBrowser = &browser;
  // The pointer refers to a local object, so it must be cleared on every way out, a cancelled
  // choice included.
  const ScopeGuard forget([this] { folderBrowser = nullptr; });
  browser.SetOwner(*this);
  browser.SetTitle(LoadText(Text::BrowseForTarget));
  ShowWindow(SW_HIDE);
  if (!browser.Browse()) return {};

  std::array<char, MAX_PATH> rebuilt{};
  const CString& folder = browser.GetPath();
  // If the lookup fails, the folder is returned as it was chosen.
  return folder.Contains('?') && VerifyPath(folder, rebuilt, false) ? rebuilt.data() : folder;
}

bool QVMPropertiesDialog::ScansBootAreasOf(UINT driveType) {
  // Fixed drives have their boot areas scanned whatever the policy says, and drives that are
  // neither fixed, removable nor CD-ROM do not; only for the latter two is the policy read.
  if (driveType != DRIVE_REMOVABLE && driveType != DRIVE_CDROM) return driveType == DRIVE_FIXED;
  return ReadPolicy(Policy::kRemovableBootAreas) == 1;
}
