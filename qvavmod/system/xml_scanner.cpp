/*
 * Cuts XML text into tokens and nodes by moving an offset through a view of it. NextToken takes
 * the basic step, on which ScanDocumentType and FindAttributeValue loop, while ScanNode tells
 * nodes apart by their opening characters. Tokens hold offsets and a view, so the text must
 * outlive them. Decoding and encoding share one entity table.
 */
#include "qvavmod/system/xml_scanner.h"

#include <algorithm>
#include <span>

#include "framework/multibyte.h"

namespace {

constexpr std::string_view kNameEnds = " =/[";

struct Entity {
  char character;
  std::string_view reference;
};

// Content needs only the first three.
constexpr size_t kContentEntities = 3;
constexpr Entity kEntities[] = {
    {'<', "&lt;"}, {'&', "&amp;"}, {'>', "&gt;"}, {'\'', "&apos;"}, {'"', "&quot;"},
};

struct EnclosedNode {
  std::string_view opening;
  std::string_view closing;
  XmlNode type;
};

constexpr EnclosedNode kEnclosedNodes[] = {
    {"<?", "?>", XmlNode::ProcessingInstruction},
    {"<![", kCDataClose, XmlNode::CData},
    {"<!-", "-->", XmlNode::Comment},
};

int LengthOf(std::string_view text) { return static_cast<int>(text.size()); }

// NUL behind the end.
char At(std::string_view text, int offset) {
  return offset < LengthOf(text) ? text[static_cast<size_t>(offset)] : '\0';
}

bool IsWhitespace(char byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }

bool EndsToken(char byte) {
  return IsWhitespace(byte) || byte == '<' || byte == '>' || byte == '=' || byte == '\\' ||
         byte == '/' || byte == '?' || byte == '!';
}

int FindTokenEnd(std::string_view text, int offset) {
  while (offset < LengthOf(text) && !EndsToken(At(text, offset))) {
    // Of the characters that end a token, only the backslash can be half of another.
    const char following = At(text, offset + 1);
    // The second byte of a double-byte character can equal a backslash, which must not cut the
    // token. The NUL at the end is excluded, so a final lead byte cannot carry the offset past the
    // length.
    const bool twoBytes = following != '\0' && (following == '\\' || !EndsToken(following)) &&
                          IsLeadByte(At(text, offset));
    offset += twoBytes ? 2 : 1;
  }
  return offset;
}

XmlNode ScanText(XmlToken& cursor) {
  const int end = FindInText(cursor.text, "<", cursor.next).value_or(LengthOf(cursor.text));
  // ScanNode calls this only at a byte other than "<", so the run is not empty. Blanks before
  // other text belong to that text.
  const bool blank = SkipWhitespace(cursor.text, cursor.next) == end;
  cursor.next = end;
  return blank ? XmlNode::Whitespace : XmlNode::Text;
}

XmlNode ScanDocumentType(XmlToken& cursor) {
  int depth = 0;
  // Works on a copy, so the cursor stays put when no end is found. A ">" within brackets closes an
  // inner declaration and is passed over; one within quotes belongs to a quoted token, which
  // BeginsWith rejects.
  for (XmlToken token = cursor; NextToken(token);) {
    if (token.BeginsWith('[')) ++depth;
    if (token.BeginsWith(']')) --depth;
    if (token.BeginsWith('>') && depth == 0) {
      cursor.next = token.next;
      return XmlNode::DocumentType;
    }
  }
  return XmlNode::None;
}

}  // namespace

// The token must be a whole leading part of the name: "item" matches "item[2]" because "["
// follows, "it" fails because "e" follows.
bool XmlToken::Matches(std::string_view name) const {
  const std::string_view value = Value();
  return name.starts_with(value) &&
         (name.size() == value.size() || kNameEnds.find(name[value.size()]) != kNameEnds.npos);
}

void XmlToken::Shift(int difference) {
  first += difference;
  last += difference;
  next += difference;
}

std::optional<int> FindInText(std::string_view text, std::string_view part, int offset) {
  const size_t found = text.find(part, static_cast<size_t>(offset));
  if (found == std::string_view::npos) return std::nullopt;
  return static_cast<int>(found);
}

int SkipWhitespace(std::string_view text, int offset) {
  while (IsWhitespace(At(text, offset))) ++offset;
  return offset;
}

int SkipWhitespaceNode(std::string_view text, int offset) {
  const int end = SkipWhitespace(text, offset);
  return end == LengthOf(text) || At(text, end) == '<' ? end : offset;
}

bool NextToken(XmlToken& token) {
  const int length = LengthOf(token.text);
  const int start = SkipWhitespace(token.text, token.next);
  if (start >= length) return false;

  const char opening = At(token.text, start);
  token.quoted = opening == '"' || opening == '\'';
  if (token.quoted) {
    // Without a closing quote the token runs to the end. For "" the last offset is one before the
    // first, so Value is empty.
    const int end = FindInText(token.text, {&opening, 1}, start + 1).value_or(length);
    token.first = start + 1;
    token.last = end - 1;
    token.next = std::min(end + 1, length);
  } else {
    token.first = start;
    // At a delimiter FindTokenEnd returns the start itself; the minimum of one byte makes it a
    // token and keeps loops moving.
    token.next = std::max(FindTokenEnd(token.text, start), start + 1);
    token.last = token.next - 1;
  }
  return true;
}

XmlNode ScanNode(XmlToken& cursor) {
  constexpr size_t kShortestTag = 3;
  // The cursor must not lie behind the end, because substr throws there.
  const std::string_view rest = cursor.text.substr(static_cast<size_t>(cursor.next));
  if (rest.empty()) return XmlNode::None;
  if (rest.front() != '<') return ScanText(cursor);
  if (rest.size() < kShortestTag || rest.starts_with("</")) return XmlNode::None;
  // CDATA and comments also begin with "<!", so they are tried before the document type.
  for (const EnclosedNode& node : kEnclosedNodes) {
    if (!rest.starts_with(node.opening)) continue;
    const std::optional<int> closing = FindInText(cursor.text, node.closing, cursor.next);
    if (!closing) return XmlNode::None;
    cursor.next = *closing + LengthOf(node.closing);
    return node.type;
  }
  return rest.starts_with("<!") ? ScanDocumentType(cursor) : XmlNode::Element;
}

XmlToken ReadTagName(std::string_view text, int tagStart) {
  XmlToken token(text, tagStart + 1);
  NextToken(token);
  return token;
}

std::optional<XmlToken> FindAttributeValue(std::string_view text, int tagStart,
                                           std::string_view name) {
  XmlToken token = ReadTagName(text, tagStart);
  const auto advance = [&] {
    return NextToken(token) && !token.BeginsWith('>') && !token.BeginsWith('/');
  };
  while (advance()) {
    // Quoted tokens are passed over, so a value equal to the name is not taken for it. With id="7"
    // the tokens are id, "=" and 7, and the last is returned.
    if (token.quoted || token.BeginsWith('=') || !token.Matches(name)) continue;
    // The equals sign, then the value.
    if (!advance()) break;
    if (advance() && token.quoted) return token;
    break;
  }
  return std::nullopt;
}

std::string DecodeText(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  while (!text.empty()) {
    const size_t plain = std::min(text.find('&'), text.size());
    decoded += text.substr(0, plain);
    text.remove_prefix(plain);
    if (text.empty()) break;
    const Entity* entity = std::ranges::find_if(
        kEntities, [&](const Entity& known) { return text.starts_with(known.reference); });
    const bool known = entity != std::end(kEntities);
    // An unknown reference such as &#65; keeps its "&", and the rest follows as plain text. Output
    // is not read again, so &amp;lt; becomes &lt;.
    decoded += known ? entity->character : '&';
    text.remove_prefix(known ? entity->reference.size() : 1);
  }
  return decoded;
}

std::string EncodeText(std::string_view text, bool forAttribute) {
  const std::span<const Entity> entities(kEntities,
                                         forAttribute ? std::size(kEntities) : kContentEntities);
  std::string encoded;
  for (const char byte : text) {
    // Each source byte is looked up once, so the "&" of a reference just written is not encoded
    // again.
    const auto entity = std::ranges::find(entities, byte, &Entity::character);
    encoded += entity != entities.end() ? entity->reference : std::string_view(&byte, 1);
  }
  return encoded;
}

std::optional<std::string> MakeCDataNode(std::string_view text) {
  if (FindInText(text, kCDataClose, 0)) return std::nullopt;
  return std::string(kCDataOpen).append(text).append(kCDataClose);
}
