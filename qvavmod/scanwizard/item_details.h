// What the properties dialog tells of one item, as copies: the item and its page may go while the
// dialog is open. No window is involved.
#pragma once

#include "framework/cstring.h"
#include "qvavmod/items/detected_item.h"
#include "qvavmod/scanwizard/wizard_step.h"

// The score text of a spyware-type item that has no score.
inline constexpr char kBlankScore[] = " ";

struct ItemDetails {
  CString objectName;
  // The folder of a virus-type item, the full path of a spyware-type item.
  CString objectPath;
  CString infectionName;
  // For a suspected item, the key of its stealth kind.
  CString typeText;
  CString typeKey;
  CString actionText;
  CString resultText;
  // May hold the link marker.
  CString reasonText;
  // Empty for a virus-type item, and for no other.
  CString scoreText;
  bool suspected = false;
  bool done = false;
  bool noAction = false;
};

// What the item's row shows in a step's list.
struct ShownRow {
  CString firstCell{};
  CString secondCell{};
  bool showsResult = false;  // Its last cell, in place of an action that is still to come.
};

[[nodiscard]] ItemDetails GetItemDetails(const DetectedItem& item, const ShownRow& row,
                                         WizardStep step);
