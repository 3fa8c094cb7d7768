#include "qvavmod/gui/text_fit.h"

#include <string_view>
#include <vector>

#include "framework/gdi.h"
#include "framework/multibyte.h"

namespace {

constexpr char kEllipsis[] = "...";
constexpr char kFolderEllipsis[] = "...\\";
constexpr size_t kMoreThanAnyLabelHolds = 512;

// Where each character of `text` starts, and its end.
std::vector<size_t> CharacterStarts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t offset = 0; offset < text.size(); offset += CharacterSize(text, offset)) {
    starts.push_back(offset);
  }
  starts.push_back(text.size());
  return starts;
}

// The longest end of `text` that fits behind the ellipsis, of one character at least.
CString KeepEnd(std::string_view text, const std::function<bool(const CString&)>& fits) {
  const std::vector<size_t> starts = CharacterStarts(text);
  size_t first = 0;
  while (first + 2 < starts.size() && !fits(CString(kEllipsis) + text.substr(starts[first]))) {
    ++first;
  }
  return CString(kEllipsis) + text.substr(starts[first]);
}

}  // namespace

CString ShortenToFit(const CString& text, const std::function<bool(const CString&)>& fits) {
  if (text.IsEmpty() || fits(text)) return text;
  std::string_view start = text;
  while (start.size() > CharacterSize(text, 0) && !fits(CString(start) + kEllipsis)) {
    start = CutToBytes(start, start.size() - 1);
  }
  return CString(start) + kEllipsis;
}

CString ShortenFileName(const CString& name, const std::function<bool(const CString&)>& fits) {
  if (name.IsEmpty() || fits(name)) return name;
  const int dot = name.ReverseFind('.');
  // A name that begins with its only dot has no extension.
  const std::string_view whole = name;
  const std::string_view stem =
      whole.substr(0, static_cast<size_t>(dot > 0 ? dot : name.GetLength()));
  const std::string_view extension = whole.substr(stem.size());

  // Of the stem's characters that are kept, the start has the larger half.
  const std::vector<size_t> starts = CharacterStarts(stem);
  for (size_t kept = starts.size() - 1; kept-- > 0;) {
    const size_t tail = kept / 2;
    const CString shortened = CString(stem.substr(0, starts[kept - tail])) + kEllipsis +
                              stem.substr(starts[starts.size() - 1 - tail]) + extension;
    if (fits(shortened)) return shortened;
  }
  return KeepEnd(name, fits);
}

CString ShortenPath(const CString& path, const std::function<bool(const CString&)>& fits) {
  const int slash = path.ReverseFind('\\');
  if (slash == CString::kNotFound || slash + 1 == path.GetLength()) {
    return ShortenFileName(path, fits);
  }
  if (fits(path)) return path;
  const CString name = path.Mid(slash + 1);
  const std::string_view folder = std::string_view{path}.substr(0, static_cast<size_t>(slash));
  const std::vector<size_t> starts = CharacterStarts(folder);
  for (size_t kept = starts.size() - 1; kept-- > 0;) {
    const CString shortened = CString(folder.substr(0, starts[kept])) + kFolderEllipsis + name;
    if (fits(shortened)) return shortened;
  }
  return CString(kFolderEllipsis) + ShortenFileName(name, [&](const CString& part) {
           return fits(CString(kFolderEllipsis) + part);
         });
}

CString ShortenPathToLabel(const Window& label, const CString& path) {
  const CClientDC dc(label.GetSafeHwnd());
  const ScopedSelection font(dc, label.GetFont());
  const int width = label.GetClientRect().Width();
  return ShortenPath(path, [&](const CString& part) { return MeasureText(dc, part).cx <= width; });
}

int MeasureWrappedHeight(const Window& label, const CString& text, int width) {
  const CClientDC dc(label.GetSafeHwnd());
  const ScopedSelection font(dc, label.GetFont());
  CRect rect(0, 0, width, 0);
  return DrawTextA(dc, text.GetString(), text.GetLength(), &rect,
                   DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX);
}

CString ShortenToLabel(const Window& label, const CString& text) {
  const CRect room = label.GetClientRect();
  return ShortenToFit(CString(CutToBytes(text, kMoreThanAnyLabelHolds)), [&](const CString& part) {
    return MeasureWrappedHeight(label, part, room.Width()) <= room.Height();
  });
}
