#include "qvavmod/core/scan_request.h"

#include <utility>

#include "framework/diagnostics.h"
#include "framework/win32.h"
#include "qvavmod/bus/record_writer.h"
#include "sdk/qvavmsg.h"

namespace {

constexpr uint32_t kBaseSize = QVAV_SCAN_REQUEST_BASE_SIZE;
constexpr uint32_t kSizeWithoutTargets = QVAV_SCAN_REQUEST_SIZE_WITHOUT_TARGETS;
constexpr uint32_t kKindOnlySize = QVAV_SCAN_REQUEST_KIND_ONLY_SIZE;
// A lone target's NUL, and the one that ends the list, lie within the base size.
static_assert(kBaseSize >= QVAV_SCAN_REQUEST_OFFSET_TARGETS + 2);
// The part of a spyware block that goes back to the service.
constexpr size_t kSpywareItemFrom = QVAV_SPYWARE_BLOCK_OFFSET_ITEM;
static_assert(QVAV_SCAN_REQUEST_OFFSET_SPYWARE_ITEM + RawBlock::kSize - kSpywareItemFrom <=
              QVAV_SCAN_REQUEST_OFFSET_TARGET_COUNT);

constexpr int kMaxCommandLength = 2047;
constexpr uint32_t kHardDiskOptions = ScanOption::kFixedDrives | ScanOption::kBootAreas;

uint32_t VirusOption(uint32_t action) {
  switch (action) {
    case ACTION_DISINFECT: return ScanOption::kVirusDisinfect;
    case ACTION_DELETE: return ScanOption::kVirusDelete;
    case ACTION_RENAME: return ScanOption::kVirusRename;
    case kActionReportOnly: return ScanOption::kVirusReportOnly;
    case ACTION_QUARANTINE: return ScanOption::kVirusQuarantine | ScanOption::kVirusDelete;
    default: return 0;
  }
}

uint32_t SpywareOption(uint32_t action) {
  switch (action) {
    case kActionReportOnly: return ScanOption::kSpywareReportOnly;
    case ACTION_DELETE: return ScanOption::kSpywareDelete;
    case ACTION_QUARANTINE: return ScanOption::kSpywareQuarantine;
    default: return 0;
  }
}

// Reporting is a choice for a whole scan only.
uint32_t ItemAction(const DetectedItem& item) {
  return item.requestedAction != kActionReportOnly ? item.requestedAction : ACTION_NONE;
}

ScanRequest CommandRequest(uint32_t kind, uint32_t scope, ScanActions actions) {
  const uint32_t spywareOption = SpywareOption(actions.spyware);
  const uint32_t options = scope | VirusOption(actions.virus) | spywareOption;
  return {.kind = kind,
          .taskOptions = options,
          .options = options,
          .spywareAction = spywareOption != 0 ? actions.spyware : ACTION_NONE,
          .size = kKindOnlySize};
}

ScanRequest WithRoots(ScanRequest request, std::vector<CString> roots) {
  request.size = kBaseSize;
  for (const CString& root : roots) request.size += static_cast<uint32_t>(root.GetLength()) + 1;
  request.targets = std::move(roots);
  return request;
}

// Unlike a root's, this target's NUL is not counted: it lies in the slack of the base size.
ScanRequest WithTarget(ScanRequest request, const CString& target) {
  if (target.IsEmpty()) {
    request.size = kSizeWithoutTargets;
    return request;
  }
  request.size = kBaseSize + static_cast<uint32_t>(target.GetLength());
  request.targets = {target};
  return request;
}

}  // namespace

ScanRequest HardDisksRequest(ScanActions actions, std::vector<CString> roots) {
  return WithRoots(CommandRequest(ScanKind::kTargets, kHardDiskOptions, actions), std::move(roots));
}

ScanRequest FullCheckRequest(ScanActions actions, std::vector<CString> roots, bool rootkitPart) {
  uint32_t kind = ScanKind::kTargets | ScanKind::kSpyware;
  uint32_t scope = kHardDiskOptions | ScanOption::kSpyware;
  if (rootkitPart) {
    kind |= ScanKind::kHiddenObjects;
    scope |= ScanOption::kHiddenObjects;
  }
  return WithRoots(CommandRequest(kind, scope, actions), std::move(roots));
}

ScanRequest RootkitRequest(ScanActions actions) {
  return CommandRequest(ScanKind::kHiddenObjects, ScanOption::kHiddenObjects, actions);
}

ScanRequest SpywareRequest(ScanActions actions) {
  return CommandRequest(ScanKind::kSpyware, ScanOption::kSpyware, actions);
}

ScanRequest FreeTargetRequest(ScanActions actions, const CString& target, size_t recentIndex,
                              bool bootAreas) {
  const uint32_t scope = ScanOption::kTargets | (bootAreas ? ScanOption::kBootAreas : 0);
  ScanRequest request = CommandRequest(ScanKind::kTargets, scope, actions);
  request.taskOptions |= ScanOption::kRecentTarget | recentIndex << ScanOption::kRecentTargetShift;
  return WithTarget(std::move(request), target);
}

ScanRequest VirusItemRequest(const DetectedItem& item, uint32_t pageTaskId) {
  const bool suspected = (item.actionFlags & ActionFlag::kSuspected) != 0;
  return WithTarget({.kind = suspected ? ScanKind::kHiddenObjects : ScanKind::kTargets,
                     .taskOptions = ScanOption::kItemAction,
                     .pageTaskId = pageTaskId,
                     .options = ScanOption::kTargets | VirusOption(ItemAction(item))},
                    item.objectName);
}

ScanRequest SpywareItemRequest(const DetectedItem& item, uint32_t pageTaskId,
                               uint32_t virusAction) {
  return {.kind = ScanKind::kSpyware,
          .taskOptions = ScanOption::kItemAction,
          .pageTaskId = pageTaskId,
          .options = VirusOption(virusAction) | SpywareOption(ItemAction(item)),
          .spywareAction = item.requestedAction,
          .spywareItem = item.raw,
          .size = kKindOnlySize};
}

std::vector<uint8_t> Encode(const ScanRequest& request, CallerIdentity caller) {
  RecordWriter writer(QVAV_SCAN_REQUEST_OFFSET_TARGETS);
  writer.U32At(QVAV_SCAN_REQUEST_OFFSET_SIZE, request.size)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_KIND, request.kind)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_PROCESS_ID, caller.processId)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_TOKEN, caller.token)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_TASK_OPTIONS, request.taskOptions)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_PAGE_TASK, request.pageTaskId)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_OPTIONS, request.options)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_SPYWARE_ACTION, request.spywareAction)
      .U32At(QVAV_SCAN_REQUEST_OFFSET_TARGET_COUNT, request.targets.size());
  if (request.spywareItem) {
    writer.U32At(QVAV_SCAN_REQUEST_OFFSET_HAS_SPYWARE_ITEM, TRUE)
        .BytesAt(QVAV_SCAN_REQUEST_OFFSET_SPYWARE_ITEM,
                 std::span(request.spywareItem->bytes).subspan(kSpywareItemFrom));
  }
  for (const CString& target : request.targets) writer.Text(target);
  std::vector<uint8_t> data = writer.Record();
  data.resize(request.size);
  return data;
}

void ScanOptions::SetActionFlags(uint32_t action) { AddFlags(VirusOption(action)); }

std::vector<uint8_t> Encode(const ScanTargetBuffer& buffer, CallerIdentity caller) {
  static_assert(QVAV_SCAN_TARGETS_OFFSET_PROCESS_ID == 0 && QVAV_SCAN_TARGETS_OFFSET_TOKEN == 4 &&
                QVAV_SCAN_TARGETS_OFFSET_PAGE_TASK == 8 && QVAV_SCAN_TARGETS_OFFSET_OPTIONS == 12 &&
                QVAV_SCAN_TARGETS_OFFSET_TARGET_COUNT == 16 &&
                QVAV_SCAN_TARGETS_OFFSET_TARGETS == 20);
  RecordWriter writer;
  writer.U32(caller.processId).U32(caller.token);
  writer.U32(buffer.targetId).U32(buffer.options).U32(buffer.paths.size());
  for (const CString& path : buffer.paths) writer.Text(path);
  return writer.Text("").Record();
}

std::vector<CString> SplitTargets(const CString& paths) {
  std::vector<CString> targets;
  for (int start = 0; start < paths.GetLength();) {
    const int separator = paths.Find(';', start);
    const int end = separator != CString::kNotFound ? separator : paths.GetLength();
    if (end > kMaxCommandLength) {
      DebugLine("The end of a list of scan targets was left out: it is too long.");
      break;
    }
    if (const CString piece = paths.Mid(start, end - start); IsUsableTarget(piece)) {
      targets.push_back(piece);
    } else if (!piece.IsEmpty()) {
      DebugLine("A scan target was left out: it is too long.");
    }
    start = end + 1;
  }
  return targets;
}

bool IsUsableTarget(const CString& target) {
  return !target.IsEmpty() && target.GetLength() < MAX_PATH;
}
