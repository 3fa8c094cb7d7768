/*
 * Turns the two kinds of request into one ScanRequest, so that scans and item actions can work
 * without knowing the layouts. Each layout has its own decoder, which refuses bytes whose length
 * or target count does not fit. The methods of ScanRequest then derive the action and the paths
 * from the decoded fields. TaskOf is separate and reads just the task from messages that name one.
 */
#include "standins/services/scan_requests.h"

namespace standin {
namespace {

namespace request {
constexpr size_t kSize = 0;
constexpr size_t kKind = 4;
constexpr size_t kProcessId = 8;
constexpr size_t kToken = 12;
constexpr size_t kTaskOptions = 16;
constexpr size_t kActsFor = 24;
constexpr size_t kOptions = 36;
constexpr size_t kSpywareAction = 56;
constexpr size_t kHasSpywareItem = 60;
constexpr size_t kTargetCount = 1304;
constexpr size_t kTargets = 1308;

// The spyware item lies this much further on than in the report that it came from.
constexpr ptrdiff_t kSpywareItemShift = 36;
}  // namespace request

namespace target_list {
constexpr size_t kProcessId = 0;
constexpr size_t kToken = 4;
constexpr size_t kActsFor = 8;
constexpr size_t kOptions = 12;
constexpr size_t kTargetCount = 16;
constexpr size_t kTargets = 20;
}  // namespace target_list

std::optional<ScanRequest> DecodeRequest(const Bytes& bytes) {
  // The length is tested first, so the size word is read only from a block that reaches past the
  // fixed part. Exactly 1308 bytes are refused, even when the count of targets is zero.
  if (bytes.size() <= request::kTargets || WordAt(bytes, request::kSize) != bytes.size()) {
    return std::nullopt;
  }
  ScanRequest decoded{.kind = WordAt(bytes, request::kKind),
                      .processId = WordAt(bytes, request::kProcessId),
                      .token = WordAt(bytes, request::kToken),
                      .taskOptions = WordAt(bytes, request::kTaskOptions),
                      .actsFor = WordAt(bytes, request::kActsFor),
                      .options = WordAt(bytes, request::kOptions),
                      .spywareAction = WordAt(bytes, request::kSpywareAction),
                      .targets = TextsAt(bytes, request::kTargets)};
  if (decoded.targets.size() != WordAt(bytes, request::kTargetCount)) return std::nullopt;
  // The copy starts 36 bytes in, which puts the item at the offsets of a report. It runs on to the
  // end of the request, but only the item's fields are read from it.
  if (WordAt(bytes, request::kHasSpywareItem) != 0) {
    decoded.spywareItem =
        DecodeSpywareItem(Bytes(bytes.begin() + request::kSpywareItemShift, bytes.end()));
  }
  return decoded;
}

// This layout has no size word, so the target count is the only check on its contents.
std::optional<ScanRequest> DecodeTargetList(const Bytes& bytes) {
  if (bytes.size() <= target_list::kTargets) return std::nullopt;
  ScanRequest decoded{.id = MSG_SCAN_TARGETS,
                      .processId = WordAt(bytes, target_list::kProcessId),
                      .token = WordAt(bytes, target_list::kToken),
                      .actsFor = WordAt(bytes, target_list::kActsFor),
                      .options = WordAt(bytes, target_list::kOptions),
                      .targets = TextsAt(bytes, target_list::kTargets)};
  if (decoded.targets.size() != WordAt(bytes, target_list::kTargetCount)) return std::nullopt;
  // The message does not carry these options. Naming a task to act for makes it an item action;
  // with kNoTask it is a scan, announced with its own options.
  decoded.taskOptions = decoded.actsFor == kNoTask ? decoded.options : kItemAction;
  return decoded;
}

}  // namespace

uint32_t ScanRequest::VirusAction() const {
  // Asks for every bit, because kQuarantine (0x20080) contains the bit of kDelete (0x80).
  // Quarantine must also be tested before deletion: 0x20080 gives ACTION_QUARANTINE, and 0x80
  // alone gives ACTION_DELETE. Reporting wins over any other choice.
  const auto has = [this](uint32_t flags) { return (options & flags) == flags; };
  if (has(option::kReport)) return ACTION_REPORT;
  if (has(option::kDisinfect)) return ACTION_DISINFECT;
  if (has(option::kQuarantine)) return ACTION_QUARANTINE;
  if (has(option::kDelete)) return ACTION_DELETE;
  return has(option::kRename) ? ACTION_RENAME : ACTION_NONE;
}

// A spyware item stands in for the targets, which are then ignored.
std::vector<CString> ScanRequest::ItemPaths() const {
  return spywareItem ? std::vector{spywareItem->path} : targets;
}

std::optional<ScanRequest> DecodeScanRequest(const Message& message) {
  if (message.id == MSG_SCAN_REQUEST) return DecodeRequest(message.data);
  if (message.id == MSG_SCAN_TARGETS) return DecodeTargetList(message.data);
  return std::nullopt;
}

uint32_t TaskOf(const Message& message) {
  // These two begin with the task itself. In the others a size word comes first and would be taken
  // for the task if it were not passed over.
  const bool hasSizeWord = message.id != MSG_STOP_SCAN_TASK && message.id != MSG_SCAN_PAGE_CLOSED;
  return WordAt(message.data, hasSizeWord ? kWordSize : 0);
}

}  // namespace standin
