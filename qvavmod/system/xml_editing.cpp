// CXmlDocument: changing and saving. Every change keeps the index in step with the text.
#include <utility>

#include "framework/file.h"
#include "framework/format.h"
#include "qvavmod/system/xml_document.h"
#include "qvavmod/system/xml_scanner.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What follows a fragment's element goes in with it, up to a tag that the index would not know.
int FindFragmentEnd(std::string_view fragment, int elementEnd) {
  XmlToken cursor(fragment, elementEnd + 1);
  for (;;) {
    const XmlNode node = ScanNode(cursor);
    if (node == XmlNode::None || node == XmlNode::Element) return cursor.next;
  }
}

template <typename Change>
void ChangeOffsets(XmlElementEntry& entry, Change change) {
  for (int* offset : {&entry.start, &entry.startTagEnd, &entry.endTagStart, &entry.end}) {
    change(*offset);
  }
}

}  // namespace

// Entries of elements inside the replaced span are the caller's concern.
void CXmlDocument::ReplaceText(int offset, int length, std::string_view replacement) {
  documentText.replace(static_cast<size_t>(offset), static_cast<size_t>(length), replacement);
  const int growth = static_cast<int>(replacement.size()) - length;
  for (XmlElementEntry& entry : entries) {
    if (entry.end == 0) continue;
    ChangeOffsets(entry, [&](int& moved) {
      if (moved >= offset + length) moved += growth;
    });
  }
}

// The "/" gives way to the content, and the ">" behind it then closes the end tag.
void CXmlDocument::FillEmptyElement(XmlPosition position, std::string_view content) {
  const int slash = Entry(position).endTagStart;
  ReplaceText(slash, 1, std::string(">").append(content).append("</").append(NameOf(position)));
  Entry(position).startTagEnd = slash;
  Entry(position).endTagStart = slash + 1 + static_cast<int>(content.size());
}

// With a `next` of 0, the last child.
XmlPosition CXmlDocument::FindSiblingBefore(XmlPosition parent, XmlPosition next) const {
  XmlPosition previous = 0;
  for (XmlPosition at = Entry(parent).firstChild; at != next; at = Entry(at).nextSibling) {
    previous = at;
  }
  return previous;
}

XmlPosition& CXmlDocument::LinkBehind(XmlPosition parent, XmlPosition previous) {
  return previous != 0 ? Entry(previous).nextSibling : Entry(parent).firstChild;
}

int CXmlDocument::FindInsertionOffset(XmlPosition parent, XmlPosition reference,
                                      bool before) const {
  if (reference != 0) {
    return before ? Entry(reference).start
                  : SkipWhitespaceNode(documentText, Entry(reference).end + 1);
  }
  if (parent != 0) return before ? Entry(parent).startTagEnd + 1 : Entry(parent).endTagStart;
  return before ? 0 : static_cast<int>(documentText.size());
}

// Takes over the entries of an element that was parsed on its own and now starts at `offset`.
XmlPosition CXmlDocument::AdoptEntries(const XmlElementEntries& parsed, XmlPosition parent,
                                       int offset) {
  const auto root = static_cast<XmlPosition>(entries.size());
  const int distance = offset - parsed[1].start;
  for (size_t index = 1; index < parsed.size(); ++index) {
    XmlElementEntry entry = parsed[index];
    ChangeOffsets(entry, [&](int& moved) { moved += distance; });
    for (XmlPosition* link : {&entry.parent, &entry.firstChild, &entry.nextSibling}) {
      if (*link != 0) *link += root - 1;
    }
    Entry(TakeEntry(entries)) = entry;
  }
  Entry(root).parent = parent;
  return root;
}

bool CXmlDocument::AddElement(const CString& name, const CString& data, bool before, bool asChild) {
  if (name.IsEmpty() || name.Contains('<') || name.Contains('>')) return false;
  const CString element = data.IsEmpty()
                              ? Format("<%s/>", name)
                              : Format("<%s>%s</%s>", name, EncodeText(data, false), name);
  return AddSubDocument(element + kLineEnd, asChild, before);
}

bool CXmlDocument::AddSubDocument(const CString& fragment, bool asChild, bool before) {
  const XmlPosition parent = asChild ? positions.current : positions.parent;
  const XmlPosition reference = asChild ? positions.child : positions.current;
  if (parent == 0 && (asChild || IsWellFormed())) return false;

  // Parsed apart from the document, so that an unclosed element cannot take its parent's end tag.
  const std::string_view whole = fragment.GetString();
  const XmlElementEntries parsed = ParseElement(whole, errorText);
  if (parsed.size() == 1) return false;
  const std::string_view text =
      XmlToken::Between(whole, parsed[1].start, FindFragmentEnd(whole, parsed[1].end));

  XmlPosition previous = before ? 0 : reference;
  if (before == (reference != 0)) previous = FindSiblingBefore(parent, reference);
  int offset = 0;
  if (parent != 0 && Entry(parent).IsEmpty()) {
    FillEmptyElement(parent, std::string(kLineEnd).append(text));
    offset = Entry(parent).endTagStart - static_cast<int>(text.size());
  } else {
    offset = FindInsertionOffset(parent, reference, before);
    ReplaceText(offset, 0, text);
  }

  const XmlPosition added = AdoptEntries(parsed, parent, offset);
  Entry(added).nextSibling = std::exchange(LinkBehind(parent, previous), added);
  SetPositions(positions.parent, asChild ? parent : added, asChild ? added : 0);
  return true;
}

bool CXmlDocument::SetAttribute(XmlPosition position, const CString& name, const CString& value) {
  if (!IsElement(position) || positions.current == 0) return false;
  const XmlElementEntry& entry = Entry(position);
  const std::string encoded = EncodeText(value, true);
  std::string tag(XmlToken::Between(documentText, entry.start, entry.startTagEnd + 1));

  int offset = (entry.IsEmpty() ? entry.endTagStart : entry.startTagEnd) - entry.start;
  size_t length = 0;
  CString replacement = Format(" %s=\"%s\"", name, encoded);
  if (const std::optional<XmlToken> old = FindAttributeValue(tag, 0, name)) {
    offset = old->first;
    length = old->Value().size();
    replacement = encoded;
  }

  // A damaged tag, or a name that is none, must not pass for a success.
  tag.replace(static_cast<size_t>(offset), length, replacement);
  const std::optional<XmlToken> written = FindAttributeValue(tag, 0, name);
  if (!written || written->Value() != encoded || tag.find('>') != tag.size() - 1) return false;
  ReplaceText(entry.start + offset, static_cast<int>(length), replacement);
  return true;
}

bool CXmlDocument::SetAttribute(XmlPosition position, const CString& name, int value) {
  return SetAttribute(position, name, Format("%d", value));
}

bool CXmlDocument::SetElementData(XmlPosition position, const CString& text, bool asCData) {
  if (!IsElement(position) || Entry(position).firstChild != 0) return false;
  const std::optional<std::string> section = asCData ? MakeCDataNode(text) : std::nullopt;
  const std::string content = section ? *section : EncodeText(text, false);
  const XmlElementEntry& entry = Entry(position);
  if (entry.IsEmpty()) {
    FillEmptyElement(position, content);
  } else {
    ReplaceText(entry.startTagEnd + 1, entry.endTagStart - entry.startTagEnd - 1, content);
  }
  return true;
}

// Gives the sibling before the element.
XmlPosition CXmlDocument::Remove(XmlPosition position) {
  const XmlElementEntry removed = Entry(position);
  const XmlPosition previous = FindSiblingBefore(removed.parent, position);
  LinkBehind(removed.parent, previous) = removed.nextSibling;
  for (size_t index = 1; index < entries.size(); ++index) {
    XmlElementEntry& entry = entries[index];
    if (entry.start >= removed.start && entry.end <= removed.end) entry = {};
  }
  ReplaceText(removed.start, SkipWhitespaceNode(documentText, removed.end + 1) - removed.start, "");
  return previous;
}

bool CXmlDocument::RemoveElement() {
  if (positions.current == 0) return false;
  SetPositions(positions.parent, Remove(positions.current), 0);
  return true;
}

bool CXmlDocument::RemoveChildElement() {
  if (positions.child == 0) return false;
  positions.child = Remove(positions.child);
  return true;
}

bool CXmlDocument::SaveFile(const CString& path) const {
  return WriteFileContents(path, documentText);
}
