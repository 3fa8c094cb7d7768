#include "qvavmod/dialogs/updates_page.h"

#include "qvavmod/resources/resource_ids.h"

CQAVUpdatesPage::CQAVUpdatesPage(HINSTANCE module) : CPropertyPage(module, IDD_UPDATES) {}
