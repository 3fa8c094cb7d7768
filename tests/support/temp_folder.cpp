/*
 * Gives a test a folder of its own under the temporary path, with helpers for the files in it. The
 * constructor takes the first free name, and the destructor hands the folder to RemoveTree, which
 * empties subfolders before it removes them. A folder or file that cannot be made ends the test at
 * once.
 */
#include "tests/support/temp_folder.h"

#include <doctest/doctest.h>

#include <array>

#include "framework/format.h"
#include "framework/handles.h"
#include "framework/path.h"
#include "standins/services/files.h"

namespace test {
namespace {

void RemoveTree(const CString& folder) {
  WIN32_FIND_DATAA entry{};
  FindHandle search(FindFirstFileA(JoinPath(folder, "*").GetString(), &entry));
  for (bool more = static_cast<bool>(search); more; more = FindNextFileA(search.Get(), &entry)) {
    const std::string_view name = entry.cFileName;
    if (name == "." || name == "..") continue;
    const CString path = JoinPath(folder, name);
    // DeleteFileA refuses a read-only file. The entry still holds the attributes from the search,
    // so the directory test below is not affected.
    SetFileAttributesA(path.GetString(), FILE_ATTRIBUTE_NORMAL);
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      RemoveTree(path);
    } else {
      DeleteFileA(path.GetString());
    }
  }
  // An open search keeps the folder in use, so it is closed before the removal.
  search.Reset();
  RemoveDirectoryA(folder.GetString());
}

}  // namespace

TempFolder::TempFolder() {
  std::array<char, MAX_PATH> temp{};
  GetTempPathA(temp.size(), temp.data());
  // The empty path forces the first pass; where test1 and test2 exist, the loop stops at test3.
  for (int number = 1; path.IsEmpty() || Exists(path); ++number) {
    path = JoinPath(temp.data(), Format("test%d", number));
  }
  REQUIRE(CreateDirectoryA(path.GetString(), nullptr));
}

TempFolder::~TempFolder() { RemoveTree(path); }

CString TempFolder::PathOf(std::string_view name) const { return JoinPath(path, name); }

CString TempFolder::AddFolder(std::string_view name) const {
  standin::CreateFolders(PathOf(name));
  REQUIRE(Exists(PathOf(name)));
  return PathOf(name);
}

CString TempFolder::AddFile(std::string_view name, std::string_view contents) const {
  CString file = PathOf(name);
  WriteWholeFile(file, contents);
  return file;
}

bool Exists(const CString& path) {
  return GetFileAttributesA(path.GetString()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> ReadWholeFile(const CString& path) {
  return standin::ReadFileStart(path);
}

void WriteWholeFile(const CString& path, std::string_view contents) {
  if (!standin::SaveFile(path, contents)) FAIL("cannot write ", std::string(path));
}

CString BuiltFile(std::string_view name) {
  return JoinPath(FolderOf(GetModulePath(nullptr)), name);
}

}  // namespace test
