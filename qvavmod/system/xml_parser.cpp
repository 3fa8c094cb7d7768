#include "qvavmod/system/xml_parser.h"

#include <utility>

#include "framework/format.h"
#include "qvavmod/system/xml_scanner.h"

namespace {

constexpr size_t kBytesPerEntry = 64;
constexpr size_t kSpareEntries = 8;

// The chain of parents in the entries is its stack, so nesting costs no depth of calls.
class Parser {
 public:
  Parser(std::string_view text, CString& errorText) : text(text), errorText(errorText) {
    entries.reserve(text.size() / kBytesPerEntry + kSpareEntries);
    TakeEntry(entries);
  }

  XmlElementEntries Run() {
    do {
      if (!ReadTag()) return XmlElementEntries(1);
    } while (open != 0 || previous == 0);
    return std::move(entries);
  }

 private:
  XmlElementEntry& Entry(XmlPosition position) { return entries[static_cast<size_t>(position)]; }

  bool Fail(std::string_view format) {
    errorText = Format(format, open != 0 ? ReadTagName(text, Entry(open).start).Value() : "");
    return false;
  }

  bool ReadTag() {
    const std::optional<int> start = FindInText(text, "<", offset);
    if (!start) return Fail("Element tag not found");
    XmlToken token(text, *start + 1);
    if (!NextToken(token)) return Fail("Abrupt end within tag");
    if (token.quoted) return Fail("Tag starts with quote");
    if (token.BeginsWith('?') || token.BeginsWith('!')) return SkipNode(*start);
    if (token.BeginsWith('/')) return open != 0 && ReadEndTag(*start);
    return ReadStartTag(*start, token.next);
  }

  bool SkipNode(int start) {
    XmlToken cursor(text, start);
    const XmlNode node = ScanNode(cursor);
    if (node == XmlNode::None || node == XmlNode::Element) return Fail("Invalid node");
    offset = cursor.next;
    return true;
  }

  bool ReadStartTag(int start, int nameEnd) {
    const std::optional<int> end = FindInText(text, ">", nameEnd);
    if (!end) return Fail("End of tag not found");
    const XmlPosition position = TakeEntry(entries);
    (previous != 0 ? Entry(previous).nextSibling : Entry(open).firstChild) = position;

    XmlElementEntry& entry = Entry(position);
    entry.start = start;
    entry.startTagEnd = *end;
    entry.parent = open;
    offset = *end + 1;
    if (text[static_cast<size_t>(*end - 1)] == '/') {
      entry.endTagStart = *end - 1;
      entry.end = *end;
      previous = position;
    } else {
      open = position;
      previous = 0;
    }
    return true;
  }

  bool ReadEndTag(int start) {
    XmlElementEntry& entry = Entry(open);
    // The first token is the "/".
    XmlToken token = ReadTagName(text, start);
    bool named = false;
    while (NextToken(token) && !token.BeginsWith('>')) {
      if (!named && !token.Matches(ReadTagName(text, entry.start).Value())) {
        return Fail("End tag does not correspond to %s");
      }
      named = true;
    }
    if (!named || !token.BeginsWith('>')) return Fail("End tag not completed for element %s");

    entry.endTagStart = start;
    entry.end = token.last;
    offset = token.next;
    previous = std::exchange(open, entry.parent);
    return true;
  }

  std::string_view text;
  CString& errorText;
  XmlElementEntries entries;
  int offset = 0;
  // The element whose content is being read, and its last child so far.
  XmlPosition open = 0;
  XmlPosition previous = 0;
};

}  // namespace

XmlElementEntries ParseElement(std::string_view text, CString& errorText) {
  errorText.Empty();
  return Parser(text, errorText).Run();
}

XmlPosition TakeEntry(XmlElementEntries& entries) {
  if (entries.size() == entries.capacity()) entries.reserve(entries.size() + entries.size() / 2);
  entries.emplace_back();
  return static_cast<XmlPosition>(entries.size() - 1);
}

void GiveBackEntry(XmlElementEntries& entries) {
  if (entries.size() > 1) entries.pop_back();
}
