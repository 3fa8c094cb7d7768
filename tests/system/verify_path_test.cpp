/*
 * Builds files and folders with names outside the ANSI code page, then asks VerifyPath to turn
 * paths with "?" in place of those characters into ones that open. Verify joins a name to the
 * temporary folder and yields the mended path, or nothing on refusal. The tests cover the right
 * match, the limits of the buffer, and refusal when a name is ambiguous.
 */
#include "qvavmod/system/verify_path.h"

#include <optional>
#include <string>

#include <doctest/doctest.h>

#include "framework/handles.h"
#include "framework/path.h"
#include "tests/support/printing.h"
#include "tests/support/temp_folder.h"

namespace {

// Entries whose names the ANSI code page cannot spell.
class ForeignTree {
 public:
  void AddFolder(const std::wstring& name) const {
    REQUIRE(CreateDirectoryW(WidePathOf(name).c_str(), nullptr));
  }

  void AddFile(const std::wstring& name, const std::string& contents) const {
    // CREATE_NEW fails on an existing name, so a test cannot silently overwrite an entry it made
    // earlier.
    const KernelHandle file(
        CreateFileW(WidePathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    DWORD written = 0;
    REQUIRE(WriteFile(file.Get(), contents.data(), contents.size(), &written, nullptr));
  }

  // Also checks that a failure leaves the buffer alone.
  [[nodiscard]] std::optional<CString> Verify(const char* name, bool allowFile,
                                              size_t size = MAX_PATH) const {
    // The filler shows any byte written before a refusal, even a lone terminator.
    const std::string untouched(size, '#');
    std::string buffer = untouched;
    if (VerifyPath(folder.PathOf(name), buffer, allowFile))
      return buffer.substr(0, buffer.find('\0'));
    CHECK(buffer == untouched);
    return std::nullopt;
  }

  test::TempFolder folder;

 private:
  [[nodiscard]] std::wstring WidePathOf(const std::wstring& name) const {
    const std::string_view base = folder.Path();
    // Widens byte by byte, which presumes an ASCII path for the temporary folder.
    return std::wstring(base.begin(), base.end()) + L"\\" + name;
  }
};

}  // namespace

TEST_CASE("a damaged path is mended into one that opens the right file") {
  const ForeignTree tree;
  tree.AddFolder(L"long base name");
  tree.AddFolder(L"long base name\\a\u4E00");
  tree.AddFolder(L"long base name\\a\u4E00\\plain");
  tree.AddFile(L"long base name\\a\u4E00\\plain\\b\u4E01.txt", "right");
  // Matches "b?.txt" as a wildcard, but the code page can spell "bx.txt", so its name would never
  // have been damaged. The contents tell which file was opened.
  tree.AddFile(L"long base name\\a\u4E00\\plain\\bx.txt", "wrong");
  constexpr char kFile[] = R"(long base name\a?\plain\b?.txt)";

  const CString mended = tree.Verify(kFile, true).value_or("");
  CHECK(test::ReadWholeFile(mended) == "right");
  CHECK(mended.StartsWith(tree.folder.PathOf("long base name\\")));
  CHECK(FileNameOf(FolderOf(mended)) == "plain");
  CHECK(tree.Verify(R"(long base name\a?\plain)", false) == FolderOf(mended));

  // The size counts the terminator: length + 1 is just enough, and length alone is refused.
  CHECK(tree.Verify(kFile, true, mended.GetLength() + 1) == mended);
  CHECK_FALSE(tree.Verify(kFile, true, mended.GetLength()));
  CHECK_FALSE(tree.Verify(kFile, false));
  // The undamaged letters of a damaged name must agree in case.
  CHECK_FALSE(tree.Verify(R"(long base name\A?\plain)", false));
  CHECK_FALSE(tree.Verify(R"(long base name\a?\absent)", false));

  char buffer[MAX_PATH];
  // Calls VerifyPath directly, since Verify would put a drive and folder in front.
  CHECK_FALSE(VerifyPath("\\a?", buffer, true));
}

TEST_CASE("a damaged name that two entries match is not mended") {
  const ForeignTree tree;
  tree.AddFile(L"\u4E00.exe", "one");
  tree.AddFolder(L"d\u4E00");
  tree.AddFile(L"d\u4E00\\file.exe", "one");
  // Fits "d?" too, but a part in the middle of a path must be a folder, so one candidate remains.
  // The folder added later makes it two.
  tree.AddFile(L"d\u4E01", "a file cannot be the folder that was meant");
  CHECK(tree.Verify("?.exe", true));
  CHECK(tree.Verify("d?\\file.exe", true));

  tree.AddFile(L"\u4E01.exe", "another");
  tree.AddFolder(L"d\u4E02");
  CHECK_FALSE(tree.Verify("?.exe", true));
  CHECK_FALSE(tree.Verify("d?\\file.exe", true));
}
