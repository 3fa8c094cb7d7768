/*
 * Tests an XML document class that keeps its text together with an index of element positions.
 * Reading tests walk the index through a current element and a child element, while editing tests
 * change the text and compare the index with one parsed afresh from the result. Outline writes the
 * index out as a string, which makes that comparison possible. Damaged, cut and very deep input
 * checks that a failed parse leaves no elements behind.
 */
#include "qvavmod/system/xml_document.h"

#include <doctest/doctest.h>

#include <functional>
#include <random>
#include <string>

#include "tests/support/printing.h"
#include "tests/support/temp_folder.h"

namespace {

// Holds traps for the walk: a ">" inside the DOCTYPE, a FAMILY inside a comment, the longer name
// FAMILYTREE, and an unclosed SECOND after the root, which must not spoil the parse.
constexpr const char* kCatalogue =
    "<?xml version=\"1.0\"?>\r\n<!DOCTYPE FAMILIES [<!ELEMENT FAMILY (BUNDLEDWITH) > ]>"
    "<!-- <FAMILY/> --><FAMILIES><FAMILY name='A &amp; B'><BUNDLEDWITH>one</BUNDLEDWITH>"
    "<NOTE/><BUNDLEDWITH><![CDATA[<two>]]></BUNDLEDWITH></FAMILY>"
    "<FAMILYTREE/><FAMILY name=\"C\"/></FAMILIES><SECOND>";

CXmlDocument AtRoot(const CString& text) {
  CXmlDocument document;
  REQUIRE(document.SetDocumentText(text));
  REQUIRE(document.FindNextElement());
  return document;
}

// All that the index knows, in document order.
CString Outline(CXmlDocument document) {
  CString outline;
  document.ResetPosition();
  for (;;) {
    while (document.FindNextElement()) {
      const XmlPosition at = document.GetCurrentPosition();
      int start = 0;
      int end = 0;
      document.GetElementOffsets(start, end);
      outline += Format("%s %d-%d '%s' '%s' (", document.GetTagName(), start, end,
                        document.GetElementAttribute(at, "name"), document.GetElementText(at));
      // Empty elements are entered too, which keeps every opening bracket paired with a later
      // LeaveElement.
      document.EnterElement();
    }
    if (!document.LeaveElement()) return outline;
    outline += ")";
  }
}

void CheckIndexFitsText(const CXmlDocument& document) {
  CXmlDocument reloaded;
  // The result is not checked, because an edit may have removed the root. Both outlines are then
  // empty and still agree.
  reloaded.SetDocumentText(document.GetDocumentText());
  REQUIRE(Outline(document) == Outline(reloaded));
}

}  // namespace

TEST_CASE("xml: walking a catalogue") {
  CXmlDocument document;
  REQUIRE(document.SetDocumentText(kCatalogue));
  // The search looks among siblings at the top level and does not descend, so a FAMILY below the
  // root is not found.
  CHECK_FALSE(document.FindNextElement("FAMILY"));
  REQUIRE(document.FindNextElement("FAMILIES"));
  CHECK(document.SavePosition("top"));

  CString read;
  while (document.FindNextChildElement("FAMILY")) {
    read += document.GetChildAttribute("name") + ":";
    // The found child becomes the current element, and LeaveElement makes it the found child
    // again, from where the outer loop goes on to the next FAMILY.
    REQUIRE(document.EnterElement());
    while (document.FindNextChildElement("BUNDLEDWITH")) read += document.GetChildText() + ";";
    REQUIRE(document.LeaveElement());
  }
  CHECK(read == "A & B:one;<two>;C:");
  // The search that ended the loop failed, yet the last child found is still the chosen one.
  CHECK(document.GetChildAttribute("name") == "C");
  CHECK_FALSE(document.FindNextElement());

  // Inside an empty element there is nothing, least of all the root.
  CHECK(document.EnterElement());
  // The first call made the last FAMILY current; this one goes inside it, where there is no
  // current element.
  CHECK(document.EnterElement());
  CHECK_FALSE(document.FindNextChildElement());

  CHECK_FALSE(document.RestorePosition("other"));
  CHECK(document.RestorePosition("top"));
  CHECK(document.GetTagName() == "FAMILIES");
  // The position was saved before any child had been found.
  CHECK(document.GetChildPosition() == 0);
}

TEST_CASE("xml: texts and attribute values") {
  struct Case {
    const char* xml;
    const char* text;
    const char* valueOfY;
  };
  // An unquoted value reads as empty, and a name must match whole, so "yy" is not "y". References
  // are decoded once: "&amp;lt;" becomes "&lt;" and stops there, while "&#65;" and "&LT;" stay as
  // written. An element with a child has no text, and CDATA is taken literally without the spaces
  // around it.
  const Case cases[] = {
      {"<a x='1' y=\"2\"> b </a>", " b ", "2"},
      {"<a x=1 y = '/\"'/>", "", "/\""},
      {"<a y=1 x='2'></a>", "", ""},
      {"<a yy='1' x='y'><b y='3'/>text</a>", "", ""},
      {"<a y='&apos;&quot;'>&lt;&#65;&LT;&amp;lt;&gt;</a>", "<&#65;&LT;&lt;>", "'\""},
      {"<a>&am</a>", "&am", ""},
      {"< a>b< / a c='>'>", "b", ""},
      {"<a> <![CDATA[<b>&lt;]]> </a >", "<b>&lt;", ""},
  };
  for (const Case& c : cases) {
    CAPTURE(CString(c.xml));
    const CXmlDocument document = AtRoot(c.xml);
    CHECK(document.GetElementText(document.GetCurrentPosition()) == c.text);
    CHECK(document.GetElementAttribute(document.GetCurrentPosition(), "y") == c.valueOfY);
  }
  const CXmlDocument document = AtRoot("<a x=1 y='2'><b z='3'/></a>");
  CHECK(document.GetAttributeName(1) == "y");
  // Attributes count from 0, and the z of the child does not belong to the root. An index past the
  // end gives an empty string, as does an unknown position below.
  CHECK(document.GetAttributeName(2) == "");
  CHECK(document.GetElementText(99) == "");
}

TEST_CASE("xml: what each error says") {
  // An end tag is compared by its whole name, so "</b>" does not close "bc". The last row fails
  // without any message.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Element tag not found"},
      {"only text", "Element tag not found"},
      {"<a><b/>", "Element tag not found"},
      {"<a>< ", "Abrupt end within tag"},
      {"<'a'/>", "Tag starts with quote"},
      {"<!-- open <a/>", "Invalid node"},
      {"<!DOCTYPE a [ <a/>", "Invalid node"},
      {"< ?x?><a/>", "Invalid node"},
      {"<a x='1'", "End of tag not found"},
      {"<a><bc></b></a>", "End tag does not correspond to bc"},
      {"<a><//a>", "End tag does not correspond to a"},
      {"<a><'/'a>", "Tag starts with quote"},
      {"<a></>", "End tag not completed for element a"},
      {"<a></a", "End tag not completed for element a"},
      {"</a><a/>", ""},
  };
  for (const auto& c : cases) {
    CAPTURE(CString(c.first));
    // Starts from a document that parsed, so the checks below show that a failure drops its
    // elements too.
    CXmlDocument document = AtRoot("<old/>");
    CHECK_FALSE(document.SetDocumentText(c.first));
    CHECK(document.GetErrorText() == c.second);
    CHECK_FALSE(document.FindNextChildElement());
    CHECK(document.GetTagName() == "");
  }
}

TEST_CASE("xml: damaged and very deep documents do no harm") {
  const std::string whole = kCatalogue;
  CXmlDocument document;
  for (size_t at = 0; at < whole.size(); ++at) {
    // A prefix parses once it holds the whole root, which is the case from the start of "<SECOND>"
    // onwards.
    CHECK(document.SetDocumentText(whole.substr(0, at)) == (at >= whole.rfind("<SECOND>")));
    for (const char damage : std::string_view("<>/'!?]&")) {
      std::string damaged = whole;
      damaged[at] = damage;
      const bool parsed = document.SetDocumentText(damaged);
      // A parse either succeeds with at least one element or fails with none; a half-built index
      // would break this.
      CHECK(parsed != Outline(document).IsEmpty());
    }
  }

  // Deep enough that a call for each level could exhaust the stack, in parsing as well as in
  // removal.
  constexpr int kDepth = 200'000;
  CString deep;
  for (int level = 0; level < kDepth; ++level) deep += "<a>";
  CHECK_FALSE(document.SetDocumentText(deep));
  for (int level = 0; level < kDepth; ++level) deep += "</a>";
  document = AtRoot(deep);
  CHECK(document.RemoveElement());
  CHECK(document.GetDocumentText() == "");
}

TEST_CASE("xml: what each edit writes") {
  using Document = CXmlDocument;
  struct Case {
    const char* xml;
    // On the root, with its first child found.
    std::function<bool(Document&)> edit;
    // Null when the edit is refused.
    const char* result;
  };
  // Positions count from 1, as 0 means that there is no element.
  constexpr XmlPosition kRoot = 1;
  // The two flags of AddElement are "before the found child" and "as a child". Refused are a
  // second root, an empty name, an unclosed subdocument, new data for an element with children,
  // and a new value where the old one is unquoted or holds a bare ">". Data containing "]]>"
  // cannot stand in CDATA and is written escaped instead. A changed value keeps the quotes it had.
  const Case cases[] = {
      {"<a/>", [](Document& d) { return d.AddElement("b", "<&>'", false, true); },
       "<a>\r\n<b>&lt;&amp;&gt;'</b>\r\n</a>"},
      {"<a><b/> </a>", [](Document& d) { return d.AddElement("c", "", false, true); },
       "<a><b/> <c/>\r\n</a>"},
      {"<a> <b/></a>", [](Document& d) { return d.AddElement("c", "", true, true); },
       "<a> <c/>\r\n<b/></a>"},
      {"<a/>", [](Document& d) { return d.AddElement("second"); }, nullptr},
      {"<a/>", [](Document& d) { return d.AddElement("", "", false, true); }, nullptr},
      {"<a>t</a>", [](Document& d) { return d.AddSubDocument("<?x?><b><c/></b> <d/>", true); },
       "<a>t<b><c/></b> </a>"},
      {"<a/>", [](Document& d) { return d.AddSubDocument("<a>", true); }, nullptr},
      {"<a/>", [](Document& d) { return d.SetAttribute(kRoot, "name", "'\""); },
       "<a name=\"&apos;&quot;\"/>"},
      {"<a name=''><b/></a>", [](Document& d) { return d.SetAttribute(kRoot, "name", -12); },
       "<a name='-12'><b/></a>"},
      {"<a name=1/>", [](Document& d) { return d.SetAttribute(kRoot, "name", 2); }, nullptr},
      {"<a name='>'></a>", [](Document& d) { return d.SetAttribute(kRoot, "name", 2); }, nullptr},
      {"<a/>", [](Document& d) { return d.SetElementData(kRoot, "<", true); },
       "<a><![CDATA[<]]></a>"},
      {"<a>old</a>", [](Document& d) { return d.SetElementData(kRoot, "]]>", true); },
       "<a>]]&gt;</a>"},
      {"<a><b/></a>", [](Document& d) { return d.SetElementData(kRoot, "t"); }, nullptr},
      {"<a><b><c/></b>\r\n<d>t</d></a>", [](Document& d) { return d.RemoveChildElement(); },
       "<a><d>t</d></a>"},
      {"<a/>", [](Document& d) { return d.RemoveChildElement(); }, nullptr},
      {"<?x?><a/>", [](Document& d) { return d.RemoveElement() && d.AddElement("b"); },
       "<?x?><b/>\r\n"},
  };
  for (const Case& c : cases) {
    CAPTURE(&c - cases);
    Document document = AtRoot(c.xml);
    // Some roots have no child, so the result is not checked.
    document.FindNextChildElement();
    CHECK(c.edit(document) == (c.result != nullptr));
    // A refused edit must leave the text exactly as it was.
    CHECK(document.GetDocumentText() == (c.result != nullptr ? c.result : c.xml));
    CheckIndexFitsText(document);
  }
}

TEST_CASE("xml: the index follows the text through any run of edits") {
  // The fixed seed repeats the same run, so a failing round can be reproduced.
  std::minstd_rand random(1);
  const auto coin = [&] { return random() % 2 == 0; };
  // Gives zero to two ampersands. Each grows to "&amp;" in the text, so "&&" takes 10 characters
  // and offsets counted from the unescaped value would be wrong.
  const auto someText = [&] { return CString(std::string(random() % 3, '&')); };
  CXmlDocument d = AtRoot("<root/>");
  const std::function<bool()> steps[] = {
      [&] { return d.AddElement("e", someText(), coin(), coin()); },
      [&] { return d.AddSubDocument("<f name='1'> <g/>t<h>u</h></f>", coin(), coin()); },
      [&] { return d.SetAttribute(d.GetCurrentPosition(), "name", someText()); },
      [&] { return d.SetElementData(d.GetChildPosition(), someText(), coin()); },
      [&] { return coin() && (coin() ? d.RemoveElement() : d.RemoveChildElement()); },
      [&] { return coin() ? d.FindNextElement() : d.FindNextChildElement(); },
      [&] { return coin() ? d.EnterElement() : d.LeaveElement(); },
      [&] { return coin() ? d.SavePosition("p") : d.RestorePosition("p"); },
  };
  for (int round = 0; round < 1000; ++round) {
    // Many steps are refused in the state they meet, which is fine: the index must fit the text
    // either way.
    steps[random() % std::size(steps)]();
    CheckIndexFitsText(d);
  }
}

TEST_CASE("xml: saving and loading") {
  const test::TempFolder folder;
  CXmlDocument document = AtRoot("<a>text</a>");
  // Longer than the 11 characters saved over it, so leftovers would show if the file were not cut.
  const CString path = folder.AddFile("a.xml", std::string(100, 'x'));
  CHECK(document.SaveFile(path));
  CHECK(test::ReadWholeFile(path) == "<a>text</a>");
  CHECK_FALSE(document.SaveFile(folder.PathOf("missing\\a.xml")));

  CHECK_FALSE(document.LoadFile(folder.PathOf("missing.xml")));
  // A file that cannot be read leaves the document alone, whereas one that does not parse replaces
  // the text, as the next two checks show.
  CHECK(document.GetTagName() == "a");
  // The length of 8 is given because the literal would otherwise end at its zero byte. Loading
  // stops at that byte and sees an unclosed "<b>".
  CHECK_FALSE(document.LoadFile(folder.AddFile("cut.xml", std::string_view("<b>\0</b>", 8))));
  CHECK(document.GetDocumentText() == "<b>");
  CHECK(document.LoadFile(path));
}
