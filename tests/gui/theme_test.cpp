#include "qvavmod/gui/theme.h"

#include <doctest/doctest.h>

#include <string>

#include "framework/dialog.h"
#include "framework/handles.h"
#include "qvavmod/resources/resource_ids.h"
#include "tests/support/import_patch.h"
#include "tests/support/leaks.h"
#include "tests/support/system_colours.h"
#include "tests/support/temp_folder.h"

namespace {

// A string table block holds sixteen texts, each behind its length.
std::wstring MakeColourTexts() {
  std::wstring texts[16];
  texts[static_cast<int>(ThemeSlot::Heading)] = L"1 2 3";
  texts[static_cast<int>(ThemeSlot::Link)] = L"0, 128, 255";
  std::wstring block;
  for (const std::wstring& text : texts) block += static_cast<wchar_t>(text.size()) + text;
  return block;
}

// Turns a copy of the language module into a customisation module with two colours and an icon.
void WriteCustomizationModule(const CString& path) {
  const struct {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 1, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    DWORD pixelAndMask[2] = {};
  } icon;
  const WORD iconGroup[] = {0, 1, 1, MAKEWORD(1, 1), 0, 1, 32, sizeof icon, 0, 1};
  const std::wstring texts = MakeColourTexts();

  REQUIRE(CopyFileA(test::BuiltFile("QVAVURES\\qvavmod.eng").GetString(), path.GetString(), TRUE));
  HANDLE update = BeginUpdateResourceA(path.GetString(), TRUE);
  const auto add = [update](const char* type, int id, const void* data, DWORD size) {
    CHECK(UpdateResourceA(update, type, MAKEINTRESOURCEA(id), 0, const_cast<void*>(data), size));
  };
  add(RT_STRING, 1, texts.data(), texts.size() * sizeof(wchar_t));
  add(RT_ICON, 1, &icon, sizeof icon);
  add(RT_GROUP_ICON, 1000, iconGroup, sizeof iconGroup);
  REQUIRE(EndUpdateResourceA(update, FALSE));
}

HMODULE WINAPI FindNoLibrary(const char* /*path*/, HANDLE /*file*/, DWORD /*flags*/) {
  return nullptr;
}

}  // namespace

TEST_CASE("a theme colour is three numbers with commas between them") {
  const std::pair<const char*, std::optional<COLORREF>> cases[] = {
      {"0, 128, 255", RGB(0, 128, 255)},
      {" 1,2,  3 and more", RGB(1, 2, 3)},
      {"300, -1, 0", RGB(44, 255, 0)},
      {"1 2 3", std::nullopt},
      {"1 , 2, 3", std::nullopt},
      {"1, 2,", std::nullopt},
      {"1, 2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& expected : cases) {
    CAPTURE(std::string(expected.first));
    CHECK(ParseThemeColour(expected.first) == expected.second);
  }
}

TEST_CASE("text keeps its colour where it can be read, else takes black or white") {
  struct Case {
    COLORREF ground, preferred;
    double ratio;  // Of the two, to two places.
    COLORREF chosen;
  };
  const Case cases[] = {
      {RGB(255, 255, 255), RGB(0, 0, 0), 21.0, RGB(0, 0, 0)},
      {RGB(128, 128, 128), RGB(128, 128, 128), 1.0, RGB(0, 0, 0)},
      // Just below and just above the bar of 4.5.
      {RGB(255, 255, 255), RGB(119, 119, 119), 4.48, RGB(0, 0, 0)},
      {RGB(255, 255, 255), RGB(118, 118, 118), 4.54, RGB(118, 118, 118)},
      // A high-contrast scheme's texts on the product's light ground.
      {RGB(255, 255, 255), RGB(255, 255, 255), 1.0, RGB(0, 0, 0)},
      {RGB(215, 225, 240), RGB(0, 255, 0), 1.04, RGB(0, 0, 0)},
      {RGB(0, 0, 0), RGB(0, 0, 255), 2.44, RGB(255, 255, 255)},
  };
  for (const Case& each : cases) {
    CAPTURE(each.ground);
    CAPTURE(each.preferred);
    CHECK(ContrastRatio(each.ground, each.preferred) == doctest::Approx(each.ratio).epsilon(0.002));
    CHECK(ContrastRatio(each.preferred, each.ground) == ContrastRatio(each.ground, each.preferred));
    CHECK(ReadableOn(each.ground, each.preferred) == each.chosen);
  }
}

// The product's ground is white. A text colour that the system has for a window like that is kept,
// one made for a dark window only where it can be read on white.
TEST_CASE("text on the product's ground keeps the system's colour where its window is like ours") {
  struct Scheme {
    COLORREF window, text, shown;
  };
  const Scheme schemes[] = {
      {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},
      // Light texts that a user chose for light windows.
      {RGB(255, 255, 255), RGB(160, 160, 160), RGB(160, 160, 160)},
      {RGB(240, 240, 240), RGB(128, 128, 128), RGB(128, 128, 128)},
      // High-contrast schemes with dark windows.
      {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
      {RGB(0, 0, 128), RGB(255, 255, 0), RGB(0, 0, 0)},
      {RGB(0, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)},
  };
  for (const Scheme& scheme : schemes) {
    CAPTURE(scheme.window);
    CAPTURE(scheme.text);
    const test::SystemColours colours(
        {{COLOR_WINDOW, scheme.window}, {COLOR_WINDOWTEXT, scheme.text}});
    REQUIRE(colours.Made());
    CHECK(GetGroundTextColour() == scheme.shown);
  }
}

TEST_CASE("the built-in look holds until a customisation module is there") {
  CDialog dialog(IDD_RESTART);
  REQUIRE(dialog.Create());
  const LibraryHandle loader(LoadLibraryA("qvlapi.dll"));
  {
    const test::ImportPatch absent("LoadLibraryExA", FindNoLibrary, loader.Get());
    CHECK(GetThemeSlotColor(ThemeSlot::Link) == RGB(0, 0, 255));
    CHECK(GetThemeSlotColor(ThemeSlot{0}) == RGB(0, 0, 0));
    CHECK(GetThemeSlotColor(ThemeSlot{17}) == RGB(0, 0, 0));
    CHECK_FALSE(SetThemeWindowIcons(dialog));
    CHECK(dialog.Send(WM_GETICON, ICON_SMALL) == 0);
  }

  // The module then stays registered for the rest of this process.
  const test::TempFolder folder;
  const CString path = folder.PathOf("gres.dll");
  WriteCustomizationModule(path);
  const LibraryHandle module(LoadLibraryA(path.GetString()));
  REQUIRE(module);
  CHECK(GetThemeSlotColor(ThemeSlot::Link) == RGB(0, 128, 255));
  CHECK(GetThemeSlotColor(ThemeSlot::Heading) == RGB(90, 110, 210));
  CHECK(GetThemeSlotColor(ThemeSlot::FrameGradient) == RGB(216, 226, 241));
  CHECK(test::LeaksOf([&] { CHECK(SetThemeWindowIcons(dialog)); }).gdiObjects == 0);
  CHECK(dialog.Send(WM_GETICON, ICON_SMALL) != 0);
  CHECK(dialog.Send(WM_GETICON, ICON_BIG) != 0);
}
