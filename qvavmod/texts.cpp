/*
 * Passes text and UI language lookups on to the CQvavmodApp instance.
 */
#include "qvavmod/texts.h"

#include "qvavmod/application.h"

CString LoadText(Text id) { return CQvavmodApp::GetInstance().LoadLocalizedString(id); }

CString GetUiLanguageName() { return CQvavmodApp::GetInstance().GetLanguageName(); }
