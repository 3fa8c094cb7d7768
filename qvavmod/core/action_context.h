// Names the items to act on and whose they are. It crosses the module's boundary in `DWCallback`.
#pragma once

#include <cstddef>
#include <cstdint>

class DetectedItemList;
class QVMPropertiesDialog;

enum class ActionOrigin : uint32_t { ScanPage = 0, Alert = 1 };

struct ActionContext {
  static constexpr int32_t kDefaultAlertSetting = 5;

  uint32_t taskId = 0;
  ActionOrigin origin = ActionOrigin::ScanPage;
  DetectedItemList* itemList = nullptr;  // Not owned. Its first item is the one to act on.
  QVMPropertiesDialog* plugin = nullptr;
  uint32_t reserved = 0;
  int32_t alertSetting1 = kDefaultAlertSetting;
  int32_t alertSetting2 = kDefaultAlertSetting;
};

static_assert(sizeof(ActionContext) == 28);
static_assert(offsetof(ActionContext, itemList) == 8);
static_assert(offsetof(ActionContext, plugin) == 12);
