/*
 * Supplies the colours, the window icons and the visual-style answers of the user interface. A
 * colour is read as text from the customisation module and parsed; a built-in default stands in
 * when the module, its text or the parse fails. The contrast functions then choose text that
 * stands out from such a ground. The module's loader and both icons are shared between threads
 * under one lock, and the loader is created at first need. The visual-style tests stand apart and
 * ask the system.
 */
#include "qvavmod/gui/theme.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "framework/application.h"
#include "framework/diagnostics.h"
#include "framework/library.h"
#include "framework/sync.h"
#include "qvavmod/system/resource_handler.h"

namespace {

constexpr const char* kCustomizationModule = "g";
constexpr const char* kThemeLibrary = "uxtheme.dll";
constexpr UINT kWindowIconId = 1000;

// From slot 1 on.
constexpr COLORREF kDefaultColours[] = {
    RGB(255, 255, 255), RGB(90, 110, 210),  RGB(216, 226, 241), RGB(215, 225, 240),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(215, 235, 255), RGB(150, 170, 240),
    RGB(210, 230, 240), RGB(100, 120, 190), RGB(180, 200, 240), RGB(255, 255, 255),
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(0, 0, 0),
};

// Guards the loader and both icon handles. GetThemeSlotColor holds it while
// LoadCustomizationModule takes it again, so it must be a lock that its owner can re-enter.
CCriticalSection customizationLock;
// Never deleted: the loader must not be called while this library is being unloaded.
CResourceHandler* customization = nullptr;
// Kept, since each fetch would leave another icon with the loader.
HICON smallIcon = nullptr;
HICON bigIcon = nullptr;

COLORREF GetDefaultColour(ThemeSlot slot) {
  // Slot 3 reads index 2, RGB(216, 226, 241). Slot 0 would wrap to a huge index and, like a slot
  // above 16, gives black instead of a read past the table.
  const size_t index = static_cast<size_t>(slot) - 1;
  return index < std::size(kDefaultColours) ? kDefaultColours[index] : RGB(0, 0, 0);
}

// `kept` is one of the shared handles, passed by reference so that it is read and filled only
// under the lock. While it is null, each call asks the loader again.
HICON FetchIcon(HICON& kept, int widthMetric, int heightMetric) {
  const ScopedLock guard(customizationLock);
  if (kept == nullptr && customization != nullptr) {
    customization->GetIcon(kWindowIconId, GetSystemMetrics(widthMetric),
                           GetSystemMetrics(heightMetric), kept);
  }
  return kept;
}

// FetchIcon has released the lock by now, so a window of another thread that needs the lock while
// it handles the message cannot deadlock with this one. The window does not take ownership of the
// icon, so the handle must stay valid.
bool GiveIcon(const Window& window, WPARAM type, HICON icon) {
  if (icon != nullptr) window.Send(WM_SETICON, type, icon);
  return icon != nullptr;
}

// The n-th root of `value`, from 0 to 1, by Newton's steps from above, at compile time. The C
// library's `pow` would import its maths-error hook, which is not among the functions that the
// module takes from the oldest systems.
constexpr double Root(double value, int n) {
  if (value <= 0) return 0;
  double root = 1;
  for (int step = 0; step < 64; ++step) {
    double power = 1;
    for (int i = 1; i < n; ++i) power *= root;
    // Far above the root a step with n = 5 takes off about a fifth, so 64 steps are ample for the
    // table below, whose smallest argument is about 0.0087.
    root = ((n - 1) * root + value / power) / n;
  }
  return root;
}

// Each channel's share of the light, as the sRGB curve gives it: (c + 0.055) / 1.055 to the
// power 2.4, which is its square times the fifth root of its square.
constexpr std::array<double, 256> MakeLinearChannels() {
  std::array<double, 256> linear{};
  for (size_t channel = 0; channel < linear.size(); ++channel) {
    const double value = static_cast<double>(channel) / 255;
    const double curve = (value + 0.055) / 1.055;
    // Channel 10 is about 0.0392 and still on the straight line; channel 11 is the first on the
    // curve.
    linear[channel] = value <= 0.03928 ? value / 12.92 : curve * curve * Root(curve * curve, 5);
  }
  return linear;
}

constexpr std::array<double, 256> kLinearChannels = MakeLinearChannels();

double RelativeLuminance(COLORREF colour) {
  return 0.2126 * kLinearChannels[GetRValue(colour)] + 0.7152 * kLinearChannels[GetGValue(colour)] +
         0.0722 * kLinearChannels[GetBValue(colour)];
}

bool AskWhetherWindowsXPOrLater() {
  constexpr DWORD kXPMajorVersion = 5;
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version) == FALSE || version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
    return false;
  }
  // Windows 2000 is 5.0 and fails, XP is 5.1 and passes, and 6.0 passes by its major number
  // although its minor one is 0.
  return version.dwMajorVersion > kXPMajorVersion ||
         (version.dwMajorVersion == kXPMajorVersion && version.dwMinorVersion >= 1);
}

}  // namespace

COLORREF GetThemeSlotColor(ThemeSlot slot) {
  const ScopedLock guard(customizationLock);
  LoadCustomizationModule();
  CString text;
  if (customization != nullptr && customization->GetString(static_cast<UINT>(slot), text)) {
    if (const std::optional<COLORREF> colour = ParseThemeColour(text)) return *colour;
  }
  return GetDefaultColour(slot);
}

double ContrastRatio(COLORREF first, COLORREF second) {
  constexpr double kFlare = 0.05;
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // Sorting the two makes the order of the arguments irrelevant, and the flare keeps the divisor
  // above zero: white on black is 1.05 / 0.05.
  return (std::max(a, b) + kFlare) / (std::min(a, b) + kFlare);
}

COLORREF ReadableOn(COLORREF ground, COLORREF preferred) {
  constexpr double kReadable = 4.5;
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  if (ContrastRatio(ground, preferred) >= kReadable) return preferred;
  // For any ground the ratios to black and to white multiply to 21, so the larger is at least 4.58
  // and the fallback always reaches kReadable.
  return ContrastRatio(ground, kBlack) >= ContrastRatio(ground, kWhite) ? kBlack : kWhite;
}

COLORREF GetGroundTextColour() {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  // The system's text colour is made for its window colour, and so for a ground like that.
  if (IsSystemWindowLikeGround()) return text;
  return ReadableOn(GetThemeSlotColor(ThemeSlot::DialogBackground), text);
}

bool IsSystemWindowLikeGround() {
  constexpr double kAlike = 1.5;
  return ContrastRatio(GetSysColor(COLOR_WINDOW), GetThemeSlotColor(ThemeSlot::DialogBackground)) <
         kAlike;
}

std::optional<COLORREF> ParseThemeColour(const CString& text) {
  constexpr int kDecimal = 10;
  std::array<BYTE, 3> channels{};
  const char* next = text.GetString();
  for (BYTE& channel : channels) {
    // strtol skips blanks before a number but not after it, so "90, 110, 210" is read and "90
    // ,110,210" is refused. Text after the third number is ignored.
    if (&channel != &channels.front() && *next++ != ',') return std::nullopt;
    char* end = nullptr;
    // The cast keeps the low eight bits: 300 becomes 44 and -1 becomes 255.
    channel = static_cast<BYTE>(std::strtol(next, &end, kDecimal));
    if (end == next) return std::nullopt;
    next = end;
  }
  return RGB(channels[0], channels[1], channels[2]);
}

bool SetThemeWindowIcons(const Window& window) {
  LoadCustomizationModule();
  // Without a small icon the big one is not even fetched. When only the big one is lacking, the
  // small one has been set although the answer is false.
  return GiveIcon(window, ICON_SMALL, FetchIcon(smallIcon, SM_CXSMICON, SM_CYSMICON)) &&
         GiveIcon(window, ICON_BIG, FetchIcon(bigIcon, SM_CXICON, SM_CYICON));
}

bool LoadCustomizationModule() {
  const ScopedLock guard(customizationLock);
  if (customization != nullptr) return true;
  customization = CResourceHandler::Create(kCustomizationModule).release();
  // The pointer stays null after a failure, so the next call tries again and writes this line
  // again.
  if (customization == nullptr) DebugLine(CWinApp::GetAppName() + ": Failed to customize colors");
  return true;
}

bool IsCustomizationSupported() { return true; }

// Waits for the present holder and lets go at once. Threads that come later are not kept out.
void WaitForCustomization() { const ScopedLock guard(customizationLock); }

bool IsWindowsXPOrLater() {
  static const bool answer = AskWhetherWindowsXPOrLater();
  return answer;
}

bool IsThemed() { return IsWindowsXPOrLater() && IsAppThemedDynamic(); }

bool IsAppThemedDynamic() {
  // Looked up at run time, since Windows 2000 has no uxtheme.dll. The function may be called only
  // while `library` is held.
  const LibraryHandle library = LoadSystemLibrary(kThemeLibrary);
  const auto isAppThemed = FindFunction<BOOL WINAPI()>(library.Get(), "IsAppThemed");
  return isAppThemed != nullptr && isAppThemed() > 0;
}

bool IsControlThemed(const Window& control) {
  if (!IsThemed()) return false;
  const LibraryHandle library = LoadSystemLibrary(kThemeLibrary);
  const auto getWindowTheme = FindFunction<HANDLE WINAPI(HWND)>(library.Get(), "GetWindowTheme");
  return getWindowTheme != nullptr && getWindowTheme(control.GetSafeHwnd()) != nullptr;
}
