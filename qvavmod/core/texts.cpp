#include "qvavmod/resources/texts.h"

#include "qvavmod/core/application.h"

CString LoadText(Text id) { return CQvavmodApp::GetInstance().LoadLocalizedString(id); }

CString GetUiLanguageName() { return CQvavmodApp::GetInstance().GetLanguageName(); }
