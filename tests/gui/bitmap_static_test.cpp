/*
 * Checks how a bitmap gets from memory, a file or a resource onto the screen. Plain functions for
 * placement, choice of variant and parsing are called without a window. For the rest, a dialog
 * fixture subclasses one control with the picture, and the tests set a bitmap, show it and examine
 * pixels, shell requests or palette entries. Both kinds of test draw on the same tiny bitmap, so a
 * change to its size, colours or rows also changes the numbers they expect.
 */
#include "qvavmod/gui/bitmap_static.h"

#include <doctest/doctest.h>

#include <string>

#include "qvavmod/gui/packed_dib.h"
#include "qvavmod/system/resource_handler.h"
#include "tests/gui/themed_dialog.h"
#include "tests/support/shell_spy.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr COLORREF kGreen = RGB(10, 160, 60);

// Four by two pixels of 16 colours: the left half is the key, the right half green.
struct SmallDib {
  // The image size and colour count stay 0, which for an uncompressed 4-bit bitmap means a full
  // table of 16 colours. The whole is 40 + 64 + 8 = 112 bytes.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 4, 2, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
  // RGBQUAD stores blue first, so {60, 160, 10} is kGreen; the 14 entries not given are black.
  RGBQUAD colours[16] = {{255, 0, 255, 0}, {60, 160, 10, 0}};
  // Four pixels of 4 bits fill 2 bytes, and each row is padded to a multiple of 4.
  BYTE rows[2][4] = {{0x00, 0x11}, {0x00, 0x11}};

  // The span points into this object, which must outlive it.
  [[nodiscard]] std::span<const std::byte> Bytes() const {
    return std::as_bytes(std::span(this, 1));
  }
  // The 14 bytes of the file header are all zero, so the tests that load this file need a reader
  // that goes by the DIB alone.
  [[nodiscard]] std::string AsFile() const {
    return std::string(sizeof(BITMAPFILEHEADER), '\0') +
           std::string(reinterpret_cast<const char*>(this), sizeof *this);
  }
};

// The order of the members matters: the folder must exist before the file is written into it.
struct PictureDialog : test::ThemedDialog {
  PictureDialog() { REQUIRE(picture.SubclassDlgItem(IDC_RESTART_PICTURE, *this)); }

  test::TempFolder folder;
  CString file = folder.AddFile("small.bmp", SmallDib().AsFile());
  CBitmapStatic picture;
};

}  // namespace

TEST_CASE("a picture is placed by its layout flags") {
  // The area is 40 by 20. A 10 by 6 bitmap at the right and bottom starts at 40 - 10 = 30 and 20 -
  // 6 = 14. One that is 100 wide is cut to its middle, 30 to 70, even with the flag for right, and
  // stretching overrides the place at the bottom.
  const struct {
    SIZE bitmap;
    UINT layout;
    CRect source;
    CRect destination;
  } cases[] = {
      {{10, 6}, kPictureLeft | kPictureTop, {0, 0, 10, 6}, {0, 0, 10, 6}},
      {{10, 6}, kPictureRight | kPictureBottom, {0, 0, 10, 6}, {30, 14, 40, 20}},
      {{10, 6}, kPictureCentreX | kPictureCentreY, {0, 0, 10, 6}, {15, 7, 25, 13}},
      {{100, 6}, kPictureRight, {30, 0, 70, 6}, {0, 0, 40, 6}},
      {{100, 6}, kPictureStretch | kPictureBottom, {0, 0, 100, 6}, {0, 0, 40, 20}},
  };
  for (const auto& expected : cases) {
    CAPTURE(expected.layout);
    const PicturePlacement placement = PlacePicture(expected.bitmap, {40, 20}, expected.layout);
    CHECK(placement.source == expected.source);
    CHECK(placement.destination == expected.destination);
  }
}

TEST_CASE("the variant of a picture follows the colour depth, among those that are set") {
  // Where the fitting variant is 0, the one for fewer colours is preferred: {1, 0, 3} at 8 bits
  // gives 3, not 1. Richer ones are used only when no poorer one is set.
  const struct {
    BitmapIds ids;
    int depth;
    int chosen;
  } cases[] = {{{1, 2, 3}, 16, 1}, {{1, 2, 3}, 8, 2}, {{1, 2, 3}, 4, 3}, {{0, 2, 3}, 32, 2},
               {{1, 0, 3}, 8, 3},  {{1, 2, 0}, 4, 2}, {{1, 0, 0}, 4, 1}};
  for (const auto& [ids, depth, chosen] : cases) CHECK(ids.ChooseFor(depth) == chosen);
}

TEST_CASE("a bitmap that is cut short or inconsistent is refused") {
  const SmallDib whole;
  REQUIRE(ReadPackedDib(whole.Bytes()));
  // Every proper prefix is tried, from 0 to 111 bytes, so a cut in the header, colour table or
  // pixels is covered.
  for (size_t size = 0; size < sizeof whole; ++size) {
    CHECK_FALSE(ReadPackedDib(whole.Bytes().first(size)));
  }
  using Header = BITMAPINFOHEADER;
  // Each entry breaks one rule. A width of 9 needs 8 bytes a row, 16 in all, where 8 are present.
  // A width of 0x40000001 times 4 bits wraps to 4 in 32 bits and would look tiny. LONG_MIN has no
  // positive counterpart, 8 bits call for 256 colours, and the RLE size of 9 is one byte more than
  // there is.
  void (*const damages[])(Header&) = {
      [](Header& h) { h.biSize = 12; },
      [](Header& h) { h.biSize = 0xFFFFFFF0; },
      [](Header& h) { h.biWidth = 9; },
      [](Header& h) { h.biWidth = -4; },
      [](Header& h) { h.biWidth = 0x40000001; },
      [](Header& h) { h.biHeight = 0; },
      [](Header& h) { h.biHeight = -3; },
      [](Header& h) { h.biHeight = LONG_MIN; },
      [](Header& h) { h.biPlanes = 2; },
      [](Header& h) { h.biBitCount = 3; },
      [](Header& h) { h.biBitCount = 8; },
      [](Header& h) { h.biCompression = BI_JPEG; },
      [](Header& h) { h.biCompression = BI_RLE4, h.biSizeImage = 9; },
  };
  for (size_t index = 0; index < std::size(damages); ++index) {
    CAPTURE(index);
    SmallDib damaged;
    damages[index](damaged.header);
    CHECK_FALSE(ReadPackedDib(damaged.Bytes()));
  }
}

TEST_CASE_FIXTURE(PictureDialog, "key pixels show what lies under a picture, also when stretched") {
  const test::Picture without = Look();
  // Only the 8-bit variant is given, so it has to serve at whatever depth the screen has.
  REQUIRE(picture.SetBitmapFiles({.at8Bits = file}, {}, kMagentaKey, kPictureStretch));
  picture.Show();
  const CRect place = picture.GetRect();
  const POINT keyPixel{place.left + 2, place.bottom - 1};
  CHECK(Look().At(keyPixel) == without.At(keyPixel));
  CHECK(Look().At({place.right - 1, place.bottom - 1}) == kGreen);
  CHECK(Look().Count(kMagentaKey) == 0);

  // Stretched to 8 by 4, the green right half is 4 columns by 4 rows.
  picture.Resize(8, 4);
  CHECK(Look().Count(kGreen) == 4 * 4);
}

TEST_CASE_FIXTURE(PictureDialog, "a picture that does not load shows nothing") {
  const test::Picture without = Look();
  const CString cut = folder.AddFile("cut.bmp", SmallDib().AsFile().substr(0, 100));
  // Two whole files stand beside the cut one, and the call must still fail rather than fall back
  // on them.
  CHECK_FALSE(picture.SetBitmapFiles({cut, file, file}, {}, kMagentaKey, 0));
  CHECK_FALSE(picture.SetBitmapFiles({folder.PathOf("missing.bmp")}, {}, kMagentaKey, 0));
  CHECK_FALSE(picture.SetBitmap(IDB_WARNING + 1000, IDB_WARNING, kMagentaKey, 0));
  picture.Show();
  CHECK(Look() == without);
}

TEST_CASE("a picture looks the same from the loader as from the module's resources") {
  // Each look comes from a dialog of its own, so the second picture cannot show remains of the
  // first. A null handler stands for the module's resources.
  const auto lookWith = [](const CResourceHandler* handler) {
    PictureDialog dialog;
    REQUIRE(dialog.picture.SetBitmap(handler, IDB_WARNING, 0, kMagentaKey, kPictureCentreY));
    dialog.picture.Show();
    return dialog.Look();
  };
  const auto handler = CResourceHandler::Create();
  REQUIRE(handler);
  CHECK(lookWith(handler.get()) == lookWith(nullptr));
}

TEST_CASE_FIXTURE(PictureDialog, "a picture paints the part of a child that overlaps it") {
  REQUIRE(picture.SetBitmapFiles({file}, {}, kMagentaKey, kPictureStretch));
  const CRect place = picture.GetRect();
  // The label's corner goes 3 pixels left of and 2 above the picture's far corner, so they share 3
  // by 2 = 6 green pixels. The other 94 of the 100 must stay black.
  label.MoveTo({place.right - 3, place.bottom - 2});
  const CBitmap bitmap = CreateScreenBitmap(10, 10);
  const BitmapDC dc(bitmap.Get());
  FillSolidRect(dc, {0, 0, 10, 10}, 0);
  picture.DrawChildBackground(dc, label);
  const test::Picture painted(dc, {0, 0, 10, 10});
  CHECK(painted.Count(kGreen, {0, 0, 3, 2}) == 6);
  CHECK(painted.Count(0) == 94);
}

TEST_CASE_FIXTURE(PictureDialog, "a picture opens its address, when it has one") {
  const test::ShellSpy shell;
  for (const char* url : {"", "https://www.quorvane.example/"}) {
    picture.SetUrl(url);
    picture.Send(WM_LBUTTONDOWN);
  }
  REQUIRE(shell.Requests().size() == 1);
  CHECK(shell.Requests()[0].target == "https://www.quorvane.example/");
}

TEST_CASE_FIXTURE(PictureDialog, "merging palettes adds the colours that are new and not black") {
  CDibBitmap bitmap;
  REQUIRE(bitmap.SetFiles({file}));
  // This entry differs from the bitmap's magenta by 5, 5 and 0, within the tolerance of 5, so
  // magenta counts as present. Black is skipped, and only green is added, which makes 2 entries.
  const LOGPALETTE nearlyMagenta{0x300, 1, {{250, 5, 255, 0}}};
  const CPalette target(CreatePalette(&nearlyMagenta));
  bitmap.MergePalette(target.Get(), 5);
  PALETTEENTRY entries[4] = {};
  REQUIRE(GetPaletteEntries(target.Get(), 0, 4, entries) == 2);
  CHECK(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue) == kGreen);
}

TEST_CASE_FIXTURE(PictureDialog, "a picture is loaded again when the display changes") {
  REQUIRE(picture.SetBitmapFiles({file}, {}, kMagentaKey, kPictureStretch));
  picture.Show();
  CHECK(Look().Count(kGreen) > 0);
  // Another variant of the picture, as a new colour depth would choose.
  SmallDib blue;
  blue.colours[1] = {200, 0, 0, 0};
  // The path must stay the same, because the picture is not told of a new file and can only read
  // the old name again.
  REQUIRE(folder.AddFile("small.bmp", blue.AsFile()) == file);
  // Windows sends this message to top-level windows only, so the test sends it to the dialog, and
  // the picture must learn of it from there.
  Send(WM_DISPLAYCHANGE, 16, MAKELPARAM(800, 600));
  const test::Picture after = Look();
  CHECK(after.Count(kGreen) == 0);
  CHECK(after.Count(RGB(0, 0, 200)) > 0);
}
