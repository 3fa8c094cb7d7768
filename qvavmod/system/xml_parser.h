// Turns XML text into an index of its elements. Any thread.
#pragma once

#include <string_view>
#include <vector>

#include "framework/cstring.h"

// The index of an element's entry. 0 is no element: that entry stands for the document.
using XmlPosition = int;

struct XmlElementEntry {
  // Written as "<name/>".
  [[nodiscard]] bool IsEmpty() const { return startTagEnd == endTagStart + 1; }

  // Offsets of the "<" and ">" of both tags. An empty element's end tag starts at its "/".
  int start = 0;
  int startTagEnd = 0;
  int endTagStart = 0;
  int end = 0;
  XmlPosition parent = 0;
  XmlPosition firstChild = 0;
  XmlPosition nextSibling = 0;
};

using XmlElementEntries = std::vector<XmlElementEntry>;

// The document's entry, then the first element of `text` and its descendants in document order.
// After a failure only the document's entry; `errorText` then says why, unless the text began with
// an end tag. Nesting may be of any depth.
[[nodiscard]] XmlElementEntries ParseElement(std::string_view text, CString& errorText);

// Adds an entry that is all zero. A full array grows by half.
XmlPosition TakeEntry(XmlElementEntries& entries);
// Undoes the last `TakeEntry`. The document's own entry stays.
void GiveBackEntry(XmlElementEntries& entries);
