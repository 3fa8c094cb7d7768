// Lets doctest show the framework's values when a check fails.
#pragma once

#include <doctest/doctest.h>

#include <vector>

#include "framework/cstring.h"
#include "framework/format.h"
#include "framework/geometry.h"

template <>
struct doctest::StringMaker<CString> {
  // The quotes make an empty text and spaces at the ends visible.
  static String convert(const CString& text) { return Format("\"%s\"", text).GetString(); }
};

template <>
struct doctest::StringMaker<CRect> {
  // Shows the edges, not the size: a 100 by 30 rectangle at (10, 20) prints as (10, 20, 110, 50).
  static String convert(const CRect& rect) {
    return Format("(%d, %d, %d, %d)", rect.left, rect.top, rect.right, rect.bottom).GetString();
  }
};

template <typename Element>
struct doctest::StringMaker<std::vector<Element>> {
  static String convert(const std::vector<Element>& elements) {
    String text;
    // The separator precedes an element once there is text, giving {1, 2, 3}, and {} for none.
    for (const Element& element : elements)
      text += (text.size() != 0 ? ", " : "") + toString(element);
    return "{" + text + "}";
  }
};
