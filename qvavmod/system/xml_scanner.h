// The tokens and nodes of XML text, and its entity references. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";

// A cursor over a text, and the token that it read last.
struct XmlToken {
  XmlToken(std::string_view text, int offset) : text(text), next(offset) {}

  // Without its quotes.
  [[nodiscard]] std::string_view Value() const { return Between(text, first, last + 1); }
  // True for an unquoted token that begins with the character.
  [[nodiscard]] bool BeginsWith(char character) const {
    return !quoted && Value().starts_with(character);
  }
  // The name may go on with a blank, "=", "/" or "[".
  [[nodiscard]] bool Matches(std::string_view name) const;
  void Shift(int difference);

  [[nodiscard]] static std::string_view Between(std::string_view text, int begin, int end) {
    return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
  }

  std::string_view text;
  int first = 0;
  int last = -1;
  int next = 0;
  bool quoted = false;
};

enum class XmlNode {
  // The end of the text, an end tag, or a node that is not closed.
  None = 0,
  Element = 1,
  Text = 2,
  Whitespace = 4,
  CData = 8,
  ProcessingInstruction = 16,
  Comment = 32,
  DocumentType = 64,
};

// False at the end of the text.
bool NextToken(XmlToken& token);

// Moves the cursor behind the node at which it stands. It stays at an element, and for `None`.
XmlNode ScanNode(XmlToken& cursor);

// The offset of `part` at or behind `offset`.
[[nodiscard]] std::optional<int> FindInText(std::string_view text, std::string_view part,
                                            int offset);

// The first offset from `offset` on that holds no whitespace.
[[nodiscard]] int SkipWhitespace(std::string_view text, int offset);

// The same when only whitespace lies before the next "<" or the end; else `offset`.
[[nodiscard]] int SkipWhitespaceNode(std::string_view text, int offset);

// The name of the tag whose "<" is at `tagStart`, and the quoted value of one of its attributes.
[[nodiscard]] XmlToken ReadTagName(std::string_view text, int tagStart);
[[nodiscard]] std::optional<XmlToken> FindAttributeValue(std::string_view text, int tagStart,
                                                         std::string_view name);

[[nodiscard]] std::string DecodeText(std::string_view text);
[[nodiscard]] std::string EncodeText(std::string_view text, bool forAttribute);

// Nothing for a text that would end the section early.
[[nodiscard]] std::optional<std::string> MakeCDataNode(std::string_view text);
