#include "qvavmod/system/resource_handler.h"

#include <vector>

#include <doctest/doctest.h>

#include "framework/dialog.h"
#include "qvavmod/resources/resource_ids.h"
#include "qvavmod/system/localisation_loader.h"
#include "tests/support/import_patch.h"
#include "tests/support/leaks.h"
#include "tests/support/printing.h"
#include "tests/support/private_registry.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr UINT kOkText = 150;
constexpr WORD kIcon = 1000;
constexpr UINT kAbsent = 9;

// A folder with the module "gres.dll": the English texts and an icon of one pixel.
struct CustomModule {
  CustomModule() {
    REQUIRE(
        CopyFileA(test::BuiltFile("QVAVURES\\qvavmod.eng").GetString(), file.GetString(), TRUE));
    struct {
      BITMAPINFOHEADER header{sizeof header, 1, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
      DWORD colour = 0xFF;
      DWORD mask = 0;
    } image;
    WORD group[] = {0, 1, 1, MAKEWORD(1, 1), 0, 1, 24, sizeof image, 0, 1};
    const HANDLE update = BeginUpdateResourceA(file.GetString(), FALSE);
    UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(1), 0, &image, sizeof image);
    UpdateResourceA(update, RT_GROUP_ICON, MAKEINTRESOURCEA(kIcon), 0, group, sizeof group);
    REQUIRE(EndUpdateResourceA(update, FALSE));
  }

  test::TempFolder folder;
  CString file = folder.PathOf("gres.dll");
};

bool IsRegistered(QvldHandle handle) {
  uint32_t length = 0;
  return GetLocalisationLoader().GetStringResourceLength(handle, kAbsent, &length) ==
         QVLD_E_NOT_FOUND;
}

std::vector<CString> debugLines;

void WINAPI RecordDebugLine(const char* line) { debugLines.emplace_back(line); }

BOOL WINAPI WriteTooLittle(HANDLE, const void*, DWORD size, DWORD* written, OVERLAPPED*) {
  *written = size - 1;
  return TRUE;
}

}  // namespace

TEST_CASE("the module's own handler gives its bitmaps and dialogs, and leaves nothing") {
  CHECK(test::LeaksOf([] {
          const auto handler = CResourceHandler::Create();
          REQUIRE(handler);
          const LocalisationLoader& loader = GetLocalisationLoader();
          QvldResource resource = 0;
          REQUIRE(loader.GetBitmapResource(handler->GetHandle(), IDB_INFORMATION, &resource) ==
                  QVLD_OK);
          CHECK(GetObjectType(loader.GetBitmapHandle(resource)) == OBJ_BITMAP);
          CHECK(GetPaletteEntries(loader.GetBitmapPalette(resource), 0, 0, nullptr) == 256);
          CHECK(loader.FreeBitmapResource(handler->GetHandle(), resource) == QVLD_OK);
          CHECK(loader.GetBitmapHandle(resource) == nullptr);

          CDialog dialog;
          CHECK_FALSE(handler->GetDialogTemplate(kAbsent, dialog, {}));
          CHECK(handler->GetDialogTemplate(IDD_MESSAGE, dialog, {}));
        }) == test::kNoLeaks);
  CHECK_FALSE(CResourceHandler::Create("QVAVMOD"));
}

TEST_CASE("a handler keeps its registration through a failed load, and earlier ones until unload") {
  const CustomModule custom;
  CResourceHandler handler;
  REQUIRE(handler.Init("qvavmod", "dll", ""));
  const QvldHandle first = handler.GetHandle();
  REQUIRE(handler.Init("g", "dll", custom.folder.Path()));
  const QvldHandle second = handler.GetHandle();

  CHECK_FALSE(handler.Init("absent", "dll", ""));
  CHECK(handler.GetText(kOkText) == "OK");
  CString text = "kept";
  CHECK_FALSE(handler.GetString(kAbsent, text));
  CHECK(text == "kept");
  CHECK(IsRegistered(first));

  CHECK(handler.Unload());
  CHECK_FALSE(IsRegistered(first));
  CHECK_FALSE(IsRegistered(second));
  CHECK(handler.GetText(kOkText) == "");
}

TEST_CASE("an icon's file is copied whole, or the copy fails") {
  const CustomModule custom;
  const CString copy = custom.folder.PathOf("copy");
  CHECK_FALSE(CResourceHandler().CopyIconFile(kIcon, copy));

  const CResourceHandler handler("g", "dll", custom.folder.Path());
  HICON icon = nullptr;
  CHECK(handler.GetIcon(kIcon, 16, 16, icon));
  CHECK_FALSE(handler.GetIcon(kAbsent, 16, 16, icon));
  CHECK_FALSE(handler.CopyIconFile(kAbsent, copy));
  CHECK_FALSE(handler.CopyIconFile(kIcon, custom.folder.PathOf("absent\\copy")));
  CHECK_FALSE(handler.CopyIconFile(kIcon, custom.file));
  CHECK(handler.CopyIconFile(kIcon, copy));
  CHECK(test::ReadWholeFile(copy) == test::ReadWholeFile(custom.file));

  const test::ImportPatch fullDisk("WriteFile", WriteTooLittle);
  CHECK_FALSE(handler.CopyIconFile(kIcon, copy));
}

TEST_CASE("a handler tells the debugger only when the debug switch is on") {
  const test::PrivateRegistry registry;
  const test::ImportPatch debugger("OutputDebugStringA", RecordDebugLine);
  for (const DWORD debug : {2, 1}) {
    registry.SetNumber(R"(Software\Vantrell\Quorvane\Quorvane GUI\Debug)", "Debug", debug);
    CHECK(CResourceHandler("x", "dll", "C:\\%s").GetText(kOkText) == "");
  }
  CHECK(debugLines == std::vector<CString>{"qvgui: custom rh did not load: C:\\%s\n",
                                           "qvgui: could not register xres.dll, qvld returned 2\n",
                                           "qvgui: not using id 150 in xres.dll\n"});
}

TEST_CASE("a language's name comes from the file of its product") {
  const test::PrivateRegistry registry;
  const test::TempFolder root;
  registry.SetText(R"(Software\Vantrell\Quorvane)", "InstallationRootDirectory", root.Path());
  registry.SetText(R"(Software\Vantrell\Quorvane\Anti-Virus)", "InstallationDirectory",
                   root.Path());
  root.AddFile("avsld_eng.ini", "[A]\r\nName=English\r\n");
  root.AddFile(R"(Localization\fin\qvfw\qvsld_fin.ini)", "[A]\r\nDescription=Suomi\r\n");

  CString name;
  CString description;
  CHECK(CResourceHandler().GetLanguageInfo("A", name, description, "AV"));
  CHECK(name + "|" + description == "English|");
  CHECK_FALSE(CResourceHandler("x", "FIN", "").GetLanguageInfo("A", name, description, "FW"));
  CHECK(name + "|" + description == "|Suomi");
}
