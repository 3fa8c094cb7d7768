// A small XML document: the whole text, and an index of where its elements lie in it. It knows one
// root element, quoted attributes, CDATA and the five predefined entities, and skips processing
// instructions, comments and a DOCTYPE. Text is ANSI. One thread at a time may use an object.
//
// Reading moves three positions: the parent, the current element and its current child. An empty
// name stands for any name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/cstring.h"
#include "qvavmod/system/xml_parser.h"

class CXmlDocument {
 public:
  CXmlDocument() = default;
  CXmlDocument(const CXmlDocument& other) { *this = other; }
  // Takes the text and the three positions, but neither the error text nor the saved positions.
  CXmlDocument& operator=(const CXmlDocument& other);
  virtual ~CXmlDocument() = default;

  // A file that cannot be read leaves the document as it was.
  [[nodiscard]] bool LoadFile(const CString& path);
  // The text ends at its first NUL. After false the document has that text but no element.
  bool SetDocumentText(const CString& text = {});
  [[nodiscard]] CString GetDocumentText() const { return documentText; }
  [[nodiscard]] const CString& GetErrorText() const { return errorText; }
  [[nodiscard]] bool IsWellFormed() const { return entries.front().firstChild != 0; }

  bool FindNextElement(const CString& name = {});
  bool FindNextChildElement(const CString& name = {});
  bool EnterElement();
  bool LeaveElement();
  void ResetPosition() { positions = {}; }
  bool SavePosition(const CString& name);
  // False also when the element was removed meanwhile.
  bool RestorePosition(const CString& name);
  [[nodiscard]] XmlPosition GetCurrentPosition() const { return positions.current; }
  [[nodiscard]] XmlPosition GetChildPosition() const { return positions.child; }

  // What is not there reads as an empty text.
  [[nodiscard]] CString GetElementText(XmlPosition position) const;
  [[nodiscard]] CString GetElementAttribute(XmlPosition position, const CString& name) const;
  [[nodiscard]] CString GetChildText() const { return GetElementText(positions.child); }
  [[nodiscard]] CString GetChildAttribute(const CString& name) const {
    return GetElementAttribute(positions.child, name);
  }
  [[nodiscard]] CString GetTagName() const;
  [[nodiscard]] CString GetAttributeName(int index) const;
  // Of the current element's first "<" and last ">".
  bool GetElementOffsets(int& start, int& end) const;
  [[nodiscard]] CString GetSubDocument(XmlPosition position) const;

  // Editing. An operation that fails changes nothing.
  bool AddElement(const CString& name, const CString& data = {}, bool before = false,
                  bool asChild = false);
  bool AddSubDocument(const CString& fragment, bool asChild = false, bool before = false);
  bool SetAttribute(XmlPosition position, const CString& name, const CString& value);
  bool SetAttribute(XmlPosition position, const CString& name, int value);
  bool SetElementData(XmlPosition position, const CString& text, bool asCData = false);
  bool RemoveElement();
  bool RemoveChildElement();
  // False unless the whole text was written.
  [[nodiscard]] bool SaveFile(const CString& path) const;

 private:
  struct Positions {
    XmlPosition parent = 0;
    XmlPosition current = 0;
    XmlPosition child = 0;
  };

  [[nodiscard]] bool IsElement(XmlPosition position) const;
  [[nodiscard]] XmlElementEntry& Entry(XmlPosition position);
  [[nodiscard]] const XmlElementEntry& Entry(XmlPosition position) const;
  [[nodiscard]] std::string_view NameOf(XmlPosition position) const;
  [[nodiscard]] XmlPosition FindSibling(XmlPosition parent, XmlPosition behind,
                                        std::string_view name) const;
  [[nodiscard]] XmlPosition FindSiblingBefore(XmlPosition parent, XmlPosition next) const;
  void SetPositions(XmlPosition parent, XmlPosition current, XmlPosition child);

  [[nodiscard]] int FindInsertionOffset(XmlPosition parent, XmlPosition reference,
                                        bool before) const;
  XmlPosition AdoptEntries(const XmlElementEntries& parsed, XmlPosition parent, int offset);
  [[nodiscard]] XmlPosition& LinkBehind(XmlPosition parent, XmlPosition previous);
  XmlPosition Remove(XmlPosition position);
  void FillEmptyElement(XmlPosition position, std::string_view content);
  void ReplaceText(int offset, int length, std::string_view replacement);

  std::string documentText;
  CString errorText;
  XmlElementEntries entries = XmlElementEntries(1);
  Positions positions;
  std::unordered_map<CString, Positions> savedPositions;
};
