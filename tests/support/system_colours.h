// For its lifetime, gives some of the system colours other values, as a switch to high contrast
// does. Windows saves them for the user, so they are put back at the end. For the test's own
// thread.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/win32.h"

namespace test {

class [[nodiscard]] SystemColours {
 public:
  // Pairs of a COLOR_ index and its new value.
  explicit SystemColours(std::initializer_list<std::pair<int, COLORREF>> changes) {
    for (const auto& [element, value] : changes) {
      elements.push_back(element);
      originals.push_back(GetSysColor(element));
      values.push_back(value);
    }
    Set(values);
  }
  SystemColours(const SystemColours&) = delete;
  SystemColours& operator=(const SystemColours&) = delete;
  ~SystemColours() { Set(originals); }

  // Whether the change was made.
  [[nodiscard]] bool Made() const { return made; }

 private:
  void Set(const std::vector<COLORREF>& colours) {
    made =
        SetSysColors(static_cast<int>(elements.size()), elements.data(), colours.data()) != FALSE;
  }

  std::vector<int> elements;
  std::vector<COLORREF> originals;
  std::vector<COLORREF> values;
  bool made = false;
};

}  // namespace test
