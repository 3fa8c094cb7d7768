// Making texts fit the room that they have. A label is measured on its own thread.
#pragma once

#include <functional>

#include "framework/cstring.h"
#include "framework/window.h"

// The text when it fits; else its longest start that fits with "...", of one character at least.
[[nodiscard]] CString ShortenToFit(const CString& text,
                                   const std::function<bool(const CString&)>& fits);

// A name is chosen by whoever made the file, so a cut must not hide what kind of file it is: the
// ellipsis stands inside the name, between its start and the end of its stem, and the last
// extension stays whole ("the quarterly...(2).doc.exe"). A name without an extension keeps its
// first character there at least. When that, or the extension alone, is too wide, the name keeps
// the longest end that fits behind the ellipsis ("...tension"). So a character of the name is kept
// wherever the ellipsis and one character fit; in a narrower room the result is the ellipsis alone,
// "...", also where even that is too wide.
[[nodiscard]] CString ShortenFileName(const CString& name,
                                      const std::function<bool(const CString&)>& fits);

// A path gives up the end of its folder first ("C:\Docu...\name.exe"), then the whole folder for
// "...\", and then the name is cut as above. When "...\" leaves no room for one character of the
// name, it goes too: the name keeps the longest end that fits behind "..." alone ("...e"), else the
// result is "...". A path without a backslash is a name.
[[nodiscard]] CString ShortenPath(const CString& path,
                                  const std::function<bool(const CString&)>& fits);

// `ShortenPath` for a label of one line, in its font.
[[nodiscard]] CString ShortenPathToLabel(const Window& label, const CString& path);

// In the label's font, as a static with SS_EDITCONTROL and SS_NOPREFIX wraps it.
[[nodiscard]] int MeasureWrappedHeight(const Window& label, const CString& text, int width);

// `ShortenToFit` for such a static of a few lines. The text may have any length.
[[nodiscard]] CString ShortenToLabel(const Window& label, const CString& text);
