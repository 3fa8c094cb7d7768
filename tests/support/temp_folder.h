// A new, empty folder on the fixed drive that goes, with all in it, when the object does. Names are
// relative to it and may hold backslashes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/cstring.h"

namespace test {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  [[nodiscard]] const CString& Path() const { return path; }
  [[nodiscard]] CString PathOf(std::string_view name) const;

  // Both create the folders on the way, and give the full path.
  CString AddFolder(std::string_view name) const;
  CString AddFile(std::string_view name, std::string_view contents = {}) const;

 private:
  CString path;
};

[[nodiscard]] bool Exists(const CString& path);
[[nodiscard]] std::optional<std::string> ReadWholeFile(const CString& path);
void WriteWholeFile(const CString& path, std::string_view contents);

// A file that the build put beside the test program.
[[nodiscard]] CString BuiltFile(std::string_view name);

}  // namespace test
