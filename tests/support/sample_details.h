// What the properties dialog is given for an item of each layout, before any action.
#pragma once

#include "qvavmod/scanwizard/item_details.h"

namespace test {

// Name and folder are separate here, and there is neither a type key nor a score.
inline ItemDetails VirusDetails() {
  ItemDetails details;
  details.objectName = "invoice.exe";
  details.objectPath = R"(C:\Samples\Downloads)";
  details.infectionName = "Sample.Trojan.Invoice";
  details.typeText = "Trojan";
  return details;
}

// `objectName` stays unset: the path holds the whole file name. This is the one layout with a type
// key and a score.
inline ItemDetails SpywareDetails() {
  ItemDetails details;
  details.objectPath = R"(C:\Program Files\SampleBar\samplebar.dll)";
  details.infectionName = "SampleBar";
  details.typeText = "Adware";
  details.typeKey = "Adware";
  details.scoreText = "7/10";
  return details;
}

inline ItemDetails SuspectedDetails() {
  ItemDetails details;
  details.objectName = "veil.exe";
  details.objectPath = R"(C:\Samples\Drivers)";
  details.infectionName = "hidden process";
  details.typeText = "Stealth_process";
  // Sets this item apart from a virus, which fills the same text fields.
  details.suspected = true;
  return details;
}

// Takes its own copy, so one set of details can serve for several outcomes. Without a reason, that
// text is empty.
inline ItemDetails AfterAction(ItemDetails details, const CString& action, const CString& result,
                               const CString& reason = {}) {
  details.actionText = action;
  details.resultText = result;
  details.reasonText = reason;
  details.done = true;
  return details;
}

}  // namespace test
