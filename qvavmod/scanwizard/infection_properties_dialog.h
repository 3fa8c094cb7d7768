// The modal dialog that shows all that is known about one detected item, in one of three layouts:
// for a virus, for spyware and for a suspected item. It belongs to the UI thread.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "qvavmod/gui/caption_frame.h"
#include "qvavmod/gui/link_list.h"
#include "qvavmod/gui/link_static.h"
#include "qvavmod/items/bundle_catalogue.h"
#include "qvavmod/items/malware_types.h"
#include "qvavmod/scanwizard/item_details.h"

// For a path such as "C:\a.zip [zip inner.exe]", words that name the object inside the archive.
// False, and `suffix` empty, for a path without such a part.
bool FormatBracketSuffix(const CString& text, CString& suffix);

class CQAVInfectionPropertiesDialog : public CDialog {
 public:
  explicit CQAVInfectionPropertiesDialog(const Window& parent, ItemDetails details = {});

  // For before the dialog is shown.
  void SetObjectName(const CString& text) { details.objectName = text; }
  void SetObjectPath(const CString& text) { details.objectPath = text; }
  void SetInfectionName(const CString& text) { details.infectionName = text; }
  void SetTypeText(const CString& text) { details.typeText = text; }
  void SetTypeKey(const CString& text) { details.typeKey = text; }
  void SetActionText(const CString& text) { details.actionText = text; }
  void SetResultText(const CString& text) { details.resultText = text; }
  void SetReasonText(const CString& text) { details.reasonText = text; }
  void SetScoreText(const CString& text) { details.scoreText = text; }
  void SetSuspected(bool suspected) { details.suspected = suspected; }
  void SetDone(bool done) { details.done = done; }
  void SetNoAction(bool noAction) { details.noAction = noAction; }

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void DoDataExchange() override;
  bool OnInitDialog() override;

 private:
  [[nodiscard]] bool IsSpyware() const { return !details.scoreText.IsEmpty(); }
  [[nodiscard]] bool IsLink(const Window& control) const;
  [[nodiscard]] const char* GetHelpTopic() const;

  bool FillTypeNameMap() { return ::FillTypeNameMap(typeTextMap); }
  bool LoadBundleCatalogue() { return ::LoadBundleCatalogue(bundleMap, CatalogueFolder::Gui); }

  // The rows (infection_properties_layout.cpp).
  void LayOutRows();
  void ShowSpywareRows();
  void ShowIncludedIn();
  void ShowSpywareLocation();
  void ArrangeSuspectedRows();
  void ShowVirusRows();
  void ShowOutcome();
  void ShowReason();
  void FitToRows();

  void OnSendSampleClicked() {}
  void OnHelpButton();
  bool OnHelpInfo();
  void OnCloseButton() { EndDialog(IDOK); }
  void OnInfectionLinkClicked();
  void OnPathLinkClicked();
  bool OnSetCursor(Window underPointer);
  bool OnDrawItem(const DRAWITEMSTRUCT& item);
  HBRUSH OnCtlColor(HDC dc, Window control, UINT request);

  GradientFillScope gradientFill;
  CLinkStatic infectionLink;
  CLinkStatic pathLink;
  CFont linkFont;
  BundleMap bundleMap;
  TypeTextMap typeTextMap;
  CThemedCaptionFrame headerFrame;
  CWrappingLinkList sampleLink;
  ItemDetails details;
  CString includedInText;
  CString descriptionText;
};
