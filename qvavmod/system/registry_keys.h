// The registry keys that the module uses, all under HKEY_LOCAL_MACHINE, and their values.
#pragma once

namespace regkey {

constexpr char kProduct[] = R"(Software\Vantrell\Quorvane)";
constexpr char kAntiSpyware[] = R"(Software\Vantrell\Quorvane\Anti-Spyware)";
constexpr char kAntiVirus[] = R"(Software\Vantrell\Quorvane\Anti-Virus)";
constexpr char kBackWeb[] = R"(Software\Vantrell\Quorvane\BackWeb)";
constexpr char kEmailScanning[] = R"(Software\Vantrell\Quorvane\E-mail Scanning)";
constexpr char kFilterHandler[] = R"(Software\Vantrell\Quorvane\SNH2)";
constexpr char kGui[] = R"(Software\Vantrell\Quorvane\Quorvane GUI)";
constexpr char kGuiDebug[] = R"(Software\Vantrell\Quorvane\Quorvane GUI\Debug)";
constexpr char kHelp[] = R"(Software\Vantrell\Quorvane\Help)";
constexpr char kHips[] = R"(Software\Vantrell\Quorvane\HIPS)";
constexpr char kLocalization[] = R"(Software\Vantrell\Quorvane\Localization)";
constexpr char kManagementAgent[] = R"(Software\Vantrell\Quorvane\Management Agent)";
constexpr char kNetbarrow[] = R"(Software\Vantrell\Quorvane\Netbarrow)";
constexpr char kProtocolScanner[] = R"(Software\Vantrell\Quorvane\Protocol Scanner)";
constexpr char kQvpc[] = R"(Software\Vantrell\Quorvane\QVPC)";
constexpr char kQwes[] = R"(Software\Vantrell\Quorvane\QWES)";
constexpr char kSpamControl[] = R"(Software\Vantrell\Quorvane\Spam Control)";
constexpr char kUpdateAgent[] = R"(Software\Vantrell\Quorvane\QVAUA)";

constexpr char kFilterDriver[] = R"(SYSTEM\CurrentControlSet\Services\Quorvane Sentinode)";
constexpr char kBackWebRegistration[] = R"(Software\Quorvane\BackWeb)";
// %s: the application id.
constexpr char kBackWebApplicationFormat[] =
    R"(Software\BackWeb\BackWeb-Client\Applications\%s\General)";

}  // namespace regkey

namespace regvalue {

constexpr char kAvpExtFlags[] = "AVPExtFlags";
constexpr char kBackWebAppId[] = "BwAppId";
constexpr char kCurrentVersion[] = "CurrentVersion";
constexpr char kCurrentVersionEx[] = "CurrentVersionEx";
constexpr char kDatabaseUpdateDirectoryHttp[] = "DatabaseUpdateDirectoryHttp";
constexpr char kDebug[] = "Debug";
constexpr char kEnableMinifilter[] = "EnableMinifilter";
constexpr char kFilteringMode[] = "FilteringMode";
constexpr char kInstallationDirectory[] = "InstallationDirectory";
constexpr char kInstallationRootDirectory[] = "InstallationRootDirectory";
constexpr char kLanguage[] = "Lang";
constexpr char kModes[] = "Modes";
constexpr char kModuleResourcePath[] = "qvavmod";
constexpr char kOem[] = "OEM";
constexpr char kProductName[] = "ProductName";
constexpr char kProductOid[] = "ProductOID";
constexpr char kQuarantineFlags[] = "QuarantineFlags";
constexpr char kRunPostInstall[] = "RunPostInstall";
constexpr char kSpywareAutoQuarantineOas[] = "SpywareAutoQuarantineOAS";
constexpr char kVersion[] = "Version";

}  // namespace regvalue
