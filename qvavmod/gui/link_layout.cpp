#include "qvavmod/gui/link_layout.h"

#include <algorithm>
#include <utility>

namespace {

class LineBreaker {
 public:
  LineBreaker(int width, const TextMeasures& measures) : width(width), measures(measures) {}

  void Add(std::string_view text, std::optional<size_t> item) {
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      std::string_view line = text.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      AddWrapped(line, item);
      StartLine();
      text.remove_prefix(end + 1);
    }
    AddWrapped(text, item);
  }

  [[nodiscard]] std::vector<TextRun> TakeRuns() { return std::move(runs); }

 private:
  // Each round takes a character or goes to the start of a line, where the next one will.
  void AddWrapped(std::string_view text, std::optional<size_t> item) {
    while (!text.empty()) {
      const size_t length = ChoosePiece(text, item.has_value());
      if (length > 0) Place(text.substr(0, length), item);
      text.remove_prefix(length);
      if (!text.empty()) StartLine();
    }
  }

  [[nodiscard]] size_t ChoosePiece(std::string_view text, bool isLink) const {
    size_t length = CountFitting(text);
    if (length == text.size()) return length;
    const size_t blank = isLink ? std::string_view::npos : text.rfind(' ', length);
    if (blank != std::string_view::npos) return blank + 1;
    if (cursor.x > 0) return 0;
    length = std::max(length, measures.characterSize(text, 0));
    return text.substr(length).starts_with(' ') ? length + 1 : length;
  }

  [[nodiscard]] size_t CountFitting(std::string_view text) const {
    size_t length = 0;
    while (length < text.size()) {
      const size_t longer = length + measures.characterSize(text, length);
      if (measures.width(text.substr(0, longer)) > width - cursor.x) break;
      length = longer;
    }
    return length;
  }

  void Place(std::string_view piece, std::optional<size_t> item) {
    const CRect size(0, 0, measures.width(piece), measures.lineHeight);
    runs.push_back({CString(piece), size.Offset(cursor.x, cursor.y), item});
    cursor.x += size.Width();
  }

  void StartLine() { cursor = {0, cursor.y + measures.lineHeight}; }

  int width;
  const TextMeasures& measures;
  POINT cursor{};
  std::vector<TextRun> runs;
};

}  // namespace

std::vector<TextRun> LayOutLinks(const CString& title, std::span<const LinkItem> items, int width,
                                 const TextMeasures& measures) {
  if (width < 1) return {};
  LineBreaker breaker(width, measures);
  int position = 0;
  for (size_t index = 0; !items.empty(); index = std::min(index + 1, items.size() - 1)) {
    const LinkItem& item = items[index];
    const int found = title.Find(item.marker, position);
    if (found == CString::kNotFound) break;
    breaker.Add(title.Mid(position, found - position), std::nullopt);
    breaker.Add(item.text, index);
    position = found + item.marker.GetLength();
  }
  breaker.Add(title.Mid(position), std::nullopt);
  return breaker.TakeRuns();
}
