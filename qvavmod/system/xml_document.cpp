// CXmlDocument: loading, walking and reading.
#include "qvavmod/system/xml_document.h"

#include <utility>

#include "framework/file.h"
#include "qvavmod/system/xml_scanner.h"

CXmlDocument& CXmlDocument::operator=(const CXmlDocument& other) {
  if (this == &other) return *this;
  documentText = other.documentText;
  entries = other.entries;
  positions = other.positions;
  // They name elements of the text that has just gone.
  savedPositions.clear();
  return *this;
}

bool CXmlDocument::LoadFile(const CString& path) {
  std::optional<std::string> contents = ReadFileContents(path);
  return contents && SetDocumentText(std::move(*contents));
}

bool CXmlDocument::SetDocumentText(const CString& text) {
  std::string replacement = text.GetString();
  entries = ParseElement(replacement, errorText);
  documentText = std::move(replacement);
  savedPositions.clear();
  ResetPosition();
  return IsWellFormed();
}

// The entry of a removed element is all zero.
bool CXmlDocument::IsElement(XmlPosition position) const {
  return position > 0 && static_cast<size_t>(position) < entries.size() && Entry(position).end != 0;
}

XmlElementEntry& CXmlDocument::Entry(XmlPosition position) {
  return entries[static_cast<size_t>(position)];
}

const XmlElementEntry& CXmlDocument::Entry(XmlPosition position) const {
  return entries[static_cast<size_t>(position)];
}

std::string_view CXmlDocument::NameOf(XmlPosition position) const {
  return ReadTagName(documentText, Entry(position).start).Value();
}

void CXmlDocument::SetPositions(XmlPosition parent, XmlPosition current, XmlPosition child) {
  positions = {parent, current, child};
}

XmlPosition CXmlDocument::FindSibling(XmlPosition parent, XmlPosition behind,
                                      std::string_view name) const {
  XmlPosition position = behind != 0 ? Entry(behind).nextSibling : Entry(parent).firstChild;
  while (position != 0 && !name.empty() &&
         !ReadTagName(documentText, Entry(position).start).Matches(name)) {
    position = Entry(position).nextSibling;
  }
  return position;
}

bool CXmlDocument::FindNextElement(const CString& name) {
  const XmlPosition found = FindSibling(positions.parent, positions.current, name);
  if (found != 0) SetPositions(positions.parent, found, 0);
  return found != 0;
}

bool CXmlDocument::FindNextChildElement(const CString& name) {
  if (positions.current == 0 && !FindNextElement()) return false;
  const XmlPosition found = FindSibling(positions.current, positions.child, name);
  if (found != 0) positions.child = found;
  return found != 0;
}

bool CXmlDocument::EnterElement() {
  if (positions.current == 0) return false;
  SetPositions(positions.current, positions.child, 0);
  return true;
}

bool CXmlDocument::LeaveElement() {
  if (positions.parent == 0) return false;
  SetPositions(Entry(positions.parent).parent, positions.parent, positions.current);
  return true;
}

bool CXmlDocument::SavePosition(const CString& name) {
  if (name.IsEmpty()) return false;
  savedPositions[name] = positions;
  return true;
}

bool CXmlDocument::RestorePosition(const CString& name) {
  const auto found = savedPositions.find(name);
  if (found == savedPositions.end()) return false;
  const Positions& saved = found->second;
  for (const XmlPosition position : {saved.parent, saved.current, saved.child}) {
    if (position != 0 && !IsElement(position)) return false;
  }
  positions = saved;
  return true;
}

CString CXmlDocument::GetElementText(XmlPosition position) const {
  if (!IsElement(position)) return {};
  const XmlElementEntry& entry = Entry(position);
  if (entry.firstChild != 0 || entry.IsEmpty()) return {};

  const std::string_view content =
      XmlToken::Between(documentText, entry.startTagEnd + 1, entry.endTagStart);
  std::string_view section = content.substr(static_cast<size_t>(SkipWhitespace(content, 0)));
  if (section.starts_with(kCDataOpen)) {
    section.remove_prefix(kCDataOpen.size());
    if (const std::optional<int> end = FindInText(section, kCDataClose, 0)) {
      return CString(XmlToken::Between(section, 0, *end));
    }
  }
  return DecodeText(content);
}

CString CXmlDocument::GetElementAttribute(XmlPosition position, const CString& name) const {
  if (!IsElement(position) || positions.current == 0) return {};
  const auto value = FindAttributeValue(documentText, Entry(position).start, name);
  return value ? DecodeText(value->Value()) : "";
}

CString CXmlDocument::GetTagName() const {
  return positions.current != 0 ? CString(NameOf(positions.current)) : CString();
}

CString CXmlDocument::GetAttributeName(int index) const {
  if (positions.current == 0) return {};
  XmlToken token = ReadTagName(documentText, Entry(positions.current).start);
  bool isValue = false;
  while (NextToken(token) && !token.BeginsWith('>') && !token.BeginsWith('/')) {
    const bool isName = !isValue && !token.quoted && !token.BeginsWith('=');
    if (isName && index-- == 0) return CString(token.Value());
    isValue = token.BeginsWith('=');
  }
  return {};
}

bool CXmlDocument::GetElementOffsets(int& start, int& end) const {
  if (positions.current == 0) return false;
  start = Entry(positions.current).start;
  end = Entry(positions.current).end;
  return true;
}

CString CXmlDocument::GetSubDocument(XmlPosition position) const {
  if (!IsElement(position)) return {};
  const XmlElementEntry& entry = Entry(position);
  return CString(XmlToken::Between(documentText, entry.start,
                                   SkipWhitespaceNode(documentText, entry.end + 1)));
}
