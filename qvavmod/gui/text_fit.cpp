#include "qvavmod/gui/text_fit.h"

#include <optional>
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

// The largest of 0 to `count` - 1 for which the candidate fits, if one does. The candidate of each
// number holds all the characters of the one before and one more, so it is no narrower, and halving
// the range finds what trying each from the largest would find. A name of thousands of characters
// then costs a few measurements, not thousands of them, each time a list paints it.
std::optional<size_t> FindLongestFit(size_t count, const std::function<bool(size_t)>& fits) {
  if (count == 0 || !fits(0)) return std::nullopt;
  size_t fitting = 0;
  size_t unfit = count;
  while (unfit - fitting > 1) {
    const size_t middle = fitting + (unfit - fitting) / 2;
    (fits(middle) ? fitting : unfit) = middle;
  }
  return fitting;
}

// The longest end of `text` that fits behind the ellipsis, of one character at least; none when
// not even one does.
std::optional<CString> KeepEnd(std::string_view text,
                               const std::function<bool(const CString&)>& fits) {
  const std::vector<size_t> starts = CharacterStarts(text);
  const size_t characters = starts.size() - 1;
  const auto withEnd = [&](size_t kept) {
    return CString(kEllipsis) + text.substr(starts[characters - kept]);
  };
  const std::optional<size_t> more =
      FindLongestFit(characters, [&](size_t extra) { return fits(withEnd(extra + 1)); });
  if (!more) return std::nullopt;
  return withEnd(*more + 1);
}

// The name whole, or cut as `ShortenFileName` says; none when it would keep no character.
std::optional<CString> CutFileName(const CString& name,
                                   const std::function<bool(const CString&)>& fits) {
  if (fits(name)) return name;
  const int dot = name.ReverseFind('.');
  // A name that begins with its only dot has no extension.
  const std::string_view whole = name;
  const std::string_view stem =
      whole.substr(0, static_cast<size_t>(dot > 0 ? dot : name.GetLength()));
  const std::string_view extension = whole.substr(stem.size());

  // Of the stem's characters that are kept, the start has the larger half. Without an extension
  // behind it, a stem that keeps none of them would leave the ellipsis alone.
  const std::vector<size_t> starts = CharacterStarts(stem);
  const size_t fewest = extension.empty() ? 1 : 0;
  const auto shorten = [&](size_t kept) {
    const size_t tail = kept / 2;
    return CString(stem.substr(0, starts[kept - tail])) + kEllipsis +
           stem.substr(starts[starts.size() - 1 - tail]) + extension;
  };
  const std::optional<size_t> kept = FindLongestFit(
      starts.size() - 1 - fewest, [&](size_t more) { return fits(shorten(fewest + more)); });
  if (kept) return shorten(fewest + *kept);
  return KeepEnd(name, fits);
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
  if (name.IsEmpty()) return name;
  return CutFileName(name, fits).value_or(kEllipsis);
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
  const auto shorten = [&](size_t kept) {
    return CString(folder.substr(0, starts[kept])) + kFolderEllipsis + name;
  };
  const std::optional<size_t> kept =
      FindLongestFit(starts.size() - 1, [&](size_t count) { return fits(shorten(count)); });
  if (kept) return shorten(*kept);
  // "...\" says that a folder was there, but not at the price of the last character of the name.
  const std::optional<CString> behindFolder =
      CutFileName(name, [&](const CString& part) { return fits(CString(kFolderEllipsis) + part); });
  if (behindFolder) return CString(kFolderEllipsis) + *behindFolder;
  // The ellipsis before the name still says that something stood there.
  return KeepEnd(name, fits).value_or(kEllipsis);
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
