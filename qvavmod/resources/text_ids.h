// The ids of the localised texts. The wording lives in the language modules (languages/), which
// must keep the placeholders noted here. A text has at most 510 characters.
#pragma once

enum class Text : unsigned {
  // The product and its protection status.
  ProductName = 1103,
  ProductNameAlternative = 1105,         // for the alternative product flavour
  ProductTitleFormat = 57350,            // %s: version
  ProductTitleFormatAlternative = 1104,  // %s: version
  ProtectionTitle = 11060,  // console menu group; title of the alert and the restart prompt
  StatusStarting = 13000,
  StatusProtectionOn = 13001,
  StatusProtectionOff = 13002,
  StatusProtectionFailed = 13003,

  // Buttons.
  ButtonOk = 150,
  ButtonCancel = 151,
  ButtonYes = 152,
  ButtonNo = 153,
  ButtonClose = 154,
  ButtonHelp = 11096,
  ButtonBack = 1136,
  ButtonNext = 1135,
  ButtonStop = 1198,        // the scan page's Cancel while work runs
  ButtonCloseScan = 57348,  // the scan page's Cancel once it has ended
  ButtonShowReport = 1129,
  ButtonShowDetails = 12157,  // less its last three characters: a frame caption
  ButtonHideDetails = 12158,

  // Console menu, each with an access key of its own. The extended texts apply with the riskware
  // extension.
  MenuScanTarget = 13,
  MenuScanTargetExtended = 24,
  MenuScanHardDisks = 11,
  MenuScanHardDisksExtended = 25,
  MenuScanSpyware = 20,
  MenuScanSpywareExtended = 26,  // also a scan type, without its access key
  MenuScanRootkit = 23,
  MenuScanRootkitExtended = 27,  // also a scan type, without its access key
  MenuFullCheck = 21,
  MenuFlyer = 22,

  // Starting a scan.
  ScanWizardTitle = 12201,
  BrowseForTarget = 104,
  ServiceUnreachable = 57351,
  ScanningUnavailable = 57356,

  // Scan types and targets. The custom texts apply when the scan-label policy is 0.
  ScanTypeUnknown = 102,
  ScanTypeHardDisks = 11103,
  ScanTypeHardDisksCustom = 11102,
  ScanTypeTarget = 11118,
  ScanTypeTargetCustom = 11117,
  ScanTypeSpyware = 11104,
  ScanTypeFullCheck = 11105,
  ScanTypeRootkit = 1180,
  TargetSystem = 11106,
  TargetHiddenItems = 1179,
  TargetPending = 57354,

  // Labels of the scan page.
  LabelScan = 1127,
  LabelTarget = 1130,
  LabelStatus = 57360,
  LabelScanned = 1134,
  LabelSkipped = 1131,
  LabelViruses = 1132,
  LabelSpyware = 1133,
  LabelRiskware = 1192,
  LabelSuspicious = 1183,
  LabelObject = 1197,
  LabelAction = 1196,

  // Status line of the scan page.
  ScanRunning = 1128,
  ScanFinished = 57353,  // followed by ". " and one of the findings
  ScanStopped = 57352,   // followed by ". " and one of the findings
  ScanFailed = 57359,
  SpywareScanFailed = 11124,
  FoundNothing = 57358,
  FoundMalware = 11058,
  FoundMalwareHandled = 57357,
  FoundRiskware = 1195,
  FoundRiskwareHandled = 1193,
  FoundSuspicious = 1175,
  ChoiceAutomatic = 12170,
  ChoiceItemByItem = 12172,

  // Wizard steps. A step's usual position is its only digit, which is replaced when the step moves.
  StepScan = 1123,
  StepViruses = 1124,
  StepSpyware = 1125,
  StepRiskware = 1191,
  StepSuspected = 1182,
  StepFinish = 1126,  // no digit; also the last button

  // Lines above the item list.
  ItemsFoundFormat = 11009,      // %d: rows
  SuspectedFoundFormat = 11121,  // %d: rows
  ItemProgressFormat = 11012,    // %d, %d: position and total
  HintChooseActions = 11011,
  HintActionsRunning = 11056,
  OutcomeAllHandled = 11107,
  OutcomeFailedFormat = 11108,      // %d: failed items
  OutcomeUnchangedFormat = 11119,   // %d: unchanged items
  SummaryAllResolvedFormat = 1142,  // %d, which may be left out: 0
  SummaryUnresolvedFormat = 1143,   // %d: unresolved items

  // The item list.
  ColumnFile = 12202,
  ColumnInfection = 12203,
  ColumnSuspectedItem = 11123,
  ColumnAction = 11101,
  ColumnResult = 12211,
  MenuDetails = 12212,

  // Actions. They also fill list cells, so they carry no accelerator.
  ActionNone = 11069,  // also the result when nothing was done
  ActionDisinfect = 11014,
  ActionDisinfectSuspected = 1184,
  ActionDelete = 11016,
  ActionRename = 11015,
  ActionQuarantine = 5,
  ActionExclude = 1138,

  // Results. With ":" appended they also label the scan page's second counters.
  ActionFailed = 11074,  // the details show it without its "..."
  ResultDisinfected = 11033,
  ResultRenamed = 11034,
  ResultDeleted = 11035,
  ResultQuarantined = 11098,
  ResultExcluded = 1140,
  ResultReported = 12160,
  ResultUnknown = 11036,  // also an unknown action

  // Why an action is refused or has failed. Whole sentences, joined with a blank.
  ReasonNoActionPossible = 1146,
  ReasonCannotDisinfect = 1171,
  ReasonCannotRename = 11125,
  ReasonCannotQuarantine = 11130,
  ReasonObjectKind = 1174,  // object kind 3
  ReasonHiddenObject = 1173,
  ReasonDisinfectionFailed = 11037,  // may hold %LINK%
  ReasonActionFailed = 11038,        // may hold %LINK%
  ReasonRemovalFailed = 1145,        // a spyware item, any other error
  ReasonRemovalIncomplete = 11126,   // errors 60001 and 60007
  ReasonNotFound = 11127,            // errors 2 and 60009
  ReasonAccessDenied = 11128,        // errors 5 and 60010
  DeletedInstead = 11042,
  RenamedInstead = 11043,
  RestartNeeded = 1137,
  SendSampleLink = 11023,  // the words that stand for %LINK%

  // Malware types.
  TypeVirus = 12162,
  TypeTrojan = 12163,
  TypeVirusWorm = 12164,  // of a virus-type item
  TypePornware = 63,
  TypeAdware = 64,
  TypeRiskware = 65,
  TypeSpyware = 66,
  TypeDataMiner = 67,
  TypeMalware = 68,
  TypeMonitoringTool = 69,
  TypeVulnerability = 70,
  TypeWorm = 72,  // of a spyware-type item
  TypeCookie = 73,

  // What the spyware types are. Two lines at most.
  AboutCookie = 1147,
  AboutDataMiner = 1148,
  AboutMalware = 1149,
  AboutMonitoringTool = 1150,
  AboutVulnerability = 1151,
  AboutDialer = 1153,
  AboutWorm = 1154,
  AboutRecentList = 1155,  // type key "mru"
  AboutHostsFile = 1172,
  AboutAdware = 1176,
  AboutPornware = 1177,
  AboutRiskware = 1178,
  AboutSpyware = 1194,

  // What the kinds of suspected item are.
  AboutHiddenFile = 1186,
  AboutHiddenProcess = 1187,
  AboutHiddenApplication = 1188,
  AboutHiddenDrive = 1189,

  // Details of an item, in the alert and the properties dialog.
  PropertiesTitle = 11097,
  LabelName = 11109,  // without its colon: a column header
  LabelType = 11093,  // without its colon: a column header
  LabelFile = 11110,
  LabelPath = 11111,
  LabelInfection = 11092,
  LabelSuspectedItem = 1185,
  LabelDescription = 11024,
  LabelIncludedIn = 12168,
  LabelScore = 12159,
  LabelResult = 11013,  // also the counter line above an outcome
  LabelReason = 11094,
  InsideArchive = 103,  // followed by a blank and the inner name
  SendSample = 11095,

  // Addresses of description pages.
  DescriptionUrlBase = 12206,   // the two are joined into one format
  DescriptionUrlQuery = 12210,  // %s: threat name
  HiddenFileUrlFormat = 105,    // %s, %s: file name and language, as in the next three
  HiddenProcessUrlFormat = 106,
  HiddenApplicationUrlFormat = 109,
  HiddenDriveUrlFormat = 110,

  // The malware alert.
  AlertHeader = 11006,  // holds %VIRUSTYPE%
  AlertWhatHappened = 11099,
  AlertDescription = 12155,  // holds %VIRUSTYPE% and %VIRUSNAME%
  AlertWhatToDo = 11100,
  AlertDisinfectRecommended = 11112,
  AlertQuarantineRecommended = 11113,
  AlertDeleteRecommended = 11120,
  AlertDelete = 11114,
  AlertExclude = 11115,
  AlertDoNothing = 11116,
  AlertConfirmNoAction = 12165,
  AlertExclusionAdded = 1139,
  AlertExclusionFailed = 1141,
  AlertPleaseWait = 112,
  AlertTimedOut = 11046,
  AlertItemQuarantined = 1156,
  AlertQuarantineNote = 1144,  // directly follows the text above: begins with a blank
  AlertItemDisinfected = 1157,
  AlertItemRenamed = 1158,
  AlertItemDeleted = 1159,
  AlertItemUnchanged = 1160,

  // The restart prompt.
  RestartMessage = 14000,
  RestartNow = 1162,
  RestartLater = 1163,

  // The updates page and the reminder.
  UpdatesTitle = 61209,
  ColumnEngineName = 61204,
  ColumnEngineDatabase = 61210,  // column 4 of the engine table
  ColumnEngineVersion = 61205,   // column 3 of the engine table
  DatabaseDateUnknown = 61214,
  DatabasesCurrent = 61206,   // 0 to 7 days
  DatabasesOld = 61207,       // 8 to 30 days
  DatabasesVeryOld = 61208,   // older, or of unknown age
  ReminderAgeFormat = 11131,  // %d: days
  ReminderQuestion = 11132,

  // Outcomes of Update Now.
  UpdateInstalled = 14,                // service result 0
  UpdateNotNeeded = 16,                // service result 2
  UpdateInstallFailedFormat = 61212,   // service result 5; %u: detail
  UpdateRejected = 61213,              // service result 6
  UpdateToolNotStartedFormat = 61211,  // %u: Windows error
  UpdateToolFailedFormat = 15,         // %u: exit code
  UpdateServerUnreachable = 17,        // exit code 10
  UpdateDownloadDamaged = 61216,       // exit code 11
  UpdateNotSaved = 11133,              // exit code 12
};
