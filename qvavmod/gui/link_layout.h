// Breaks a text with links into lines. It knows no window, so any thread may use it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "framework/cstring.h"
#include "framework/geometry.h"
#include "framework/multibyte.h"

// Where a localised text wants its link.
constexpr const char* kLinkMarker = "%LINK%";

struct LinkItem {
  CString text;
  // A click on a link without a target goes to the parent, as STN_CLICKED.
  CString target;
  // The piece of the title that `text` replaces.
  CString marker;
  CString parameters;
  // Where the link was last drawn.
  CRect hitRect;
};

struct TextMeasures {
  std::function<int(std::string_view text)> width;
  int lineHeight = 0;
  decltype(CharacterSize)* characterSize = CharacterSize;
};

// A piece of one line.
struct TextRun {
  CString text;
  CRect rect;
  // The index of the link whose words these are.
  std::optional<size_t> item;
};

// The items' markers are looked for in order, the last one again and again; from the first that is
// missing, the title is plain text. That breaks at blanks, while a link's words stay together. What
// is too long for a whole line is cut between characters.
[[nodiscard]] std::vector<TextRun> LayOutLinks(const CString& title,
                                               std::span<const LinkItem> items, int width,
                                               const TextMeasures& measures);
