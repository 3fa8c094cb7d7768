// The property sheet's only page: the scanning engines, the age of the databases, Update Now and
// the reminder. The plug-in object owns it, and it belongs to the UI thread.
#pragma once

#include "framework/property_sheet.h"

class CQAVUpdatesPage : public CPropertyPage {
 public:
  explicit CQAVUpdatesPage(HINSTANCE module);
};
