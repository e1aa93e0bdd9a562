/*
 * Checks what XmlDocument accepts and refuses, and how XmlElement handles search, edit and copy
 * the tree behind them. Most tests get a document from parsed() or create(), work on elements
 * reached through root() and compare the written markup or the joined text. Refusals come back as
 * results to be examined: an error with a code and a position from parse(), false from a setter,
 * or an invalid element from a lookup or an insertion.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/XmlDocument.h"
#include "platform/data/XmlElement.h"

namespace platform {
namespace {

// A failed parse is reported without ending the test, since ASSERT macros cannot be used in a
// function that returns a value. The caller then gets a small document with the root "failed" and
// can carry on.
XmlDocument parsed(std::string_view text) {
    Result<XmlDocument> document = XmlDocument::parse(text);
    EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error().describe());
    return document.ok() ? std::move(document).value() : XmlDocument::create("failed");
}

TEST(Xml, RefusesDoctypeEntitiesAndMalformedInput) {
    // The code must match exactly, but the place need only occur somewhere in the message. The row
    // for mismatched tags uses this to leave the column open.
    struct Case {
        const char* name;
        std::string text;
        const char* code;
        const char* where;
    };
    // Lines and columns count from 1 and point at the offending character: in "<a>x&#0;y</a>" the
    // reference starts at column 5. A missing root is placed just past the end, so two blanks give
    // column 3, and a repeated attribute is placed at the start of its element.
    const Case cases[] = {
        {"DOCTYPE with an entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x \"boom\">]>\n<a>&x;</a>",
         "xml-doctype", "line 2, column 1"},
        {"external DOCTYPE", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", "xml-doctype",
         "line 1, column 1"},
        {"mismatched tags", "<a>\n  <b></a>", "xml-parse", "line 2, column"},
        {"second root", "<a/><b/>", "xml-parse", "column 5"},
        {"text after the root", "<a/>junk", "xml-parse", "line 1"},
        {"no root", "  ", "xml-parse", "line 1, column 3"},
        {"invalid UTF-8", "<a>\xC3\x28</a>", "xml-parse", "column 4"},
        {"raw control character", "<a>\x01</a>", "xml-parse", "column 4"},
        {"reference to NUL", "<a>x&#0;y</a>", "xml-parse", "column 5"},
        {"reference to a surrogate", "<a t=\"&#xD800;\"/>", "xml-parse", "column 7"},
        {"reference beyond Unicode", "<a>&#x110000;</a>", "xml-parse", "column 4"},
        // pugixml takes "<!--" in an attribute as text, so the reference after it is caught once parsed.
        {"bad reference after a stray \"<!--\"", "<a t=\"<!--\">&#x1F60466;</a>", "xml-parse", "column 13"},
        {"repeated attribute", "<r>\n<a b=\"1\" b=\"2\"/></r>", "xml-parse", "line 2, column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<XmlDocument> document = XmlDocument::parse(c.text);
        // Must end the test on a mismatch, because the lines below read error(), which belongs to
        // a failed result.
        ASSERT_FALSE(document.ok());
        EXPECT_EQ(document.error().code, c.code);
        EXPECT_NE(document.error().message.find(c.where), std::string::npos) << document.error().message;
    }
    // White space around the root, even written as a reference, is not kept.
    EXPECT_EQ(parsed("&#9;<a/>\n").toString(), "<a/>");
    // Text made of white space alone is dropped inside elements too, so b, which holds a single
    // space, is written as an empty element.
    EXPECT_EQ(parsed("<a>&#13;<b>&#32;</b></a>").toString(), "<a><b/></a>");
    // Line ends come out as LF, even a CR given as a reference, so that written text reads back the same.
    EXPECT_EQ(parsed("<a>x&#13;&#10;y&#13;z</a>").root().text(), "x\ny\nz");
    // An unknown entity is never expanded: it stays literal text.
    EXPECT_EQ(parsed("<a>&nbsp;&lt;&#233;&#xE9;</a>").root().text(), "&nbsp;<\xC3\xA9\xC3\xA9");
    // A DOCTYPE-looking text inside a comment or CDATA is only text.
    EXPECT_EQ(parsed("<a><!-- <!DOCTYPE x> --><![CDATA[<!DOCTYPE y> &#0;]]></a>").root().text(),
              "<!DOCTYPE y> &#0;");
}

TEST(Xml, LimitsSizeAndDepth) {
    // The markup is 17 characters long against a size limit of 10; the second number is the depth
    // limit.
    EXPECT_EQ(XmlDocument::parse("<a>0123456789</a>", XmlLimits{10, 256}).error().code, "xml-limit");
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<d>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</d>";
    }
    EXPECT_EQ(XmlDocument::parse(deep).error().code, "xml-limit");
    // The same markup passes with a depth limit of exactly 300, so the limit itself is still
    // allowed. Its 2100 characters stay far below the size limit given here.
    EXPECT_TRUE(XmlDocument::parse(deep, XmlLimits{1 << 20, 300}).ok());
}

TEST(Xml, EscapesTextAndAttributesSoTheyReadBack) {
    // Mixes markup characters, both kinds of quote, the sequence that closes a CDATA section, a
    // tab and both an LF and a CR LF.
    const std::string awkward = "a<b>&c\"d'e ]]> \t\nf\r\ng";
    XmlDocument document = XmlDocument::create("serie");
    XmlElement diapo = document.root().appendChild("diapo");
    ASSERT_TRUE(diapo.setAttribute("question", awkward));
    ASSERT_TRUE(diapo.setText(awkward));
    XmlElement cdata = document.root().appendChild("note");
    ASSERT_TRUE(cdata.setCdata(awkward));

    const std::string markup = document.toString();
    // Searches diapo alone, because the CDATA section in note may carry the tag unescaped.
    EXPECT_EQ(diapo.toString().find("<b>"), std::string::npos) << markup;
    XmlDocument back = parsed(markup);
    // The attribute keeps its CR LF, while the text and CDATA below come back with a plain LF.
    // Writing the parsed document again must give the same markup.
    EXPECT_EQ(back.root().child("diapo").attribute("question"), awkward);
    EXPECT_EQ(back.root().child("diapo").text(), "a<b>&c\"d'e ]]> \t\nf\ng");
    EXPECT_EQ(back.root().child("note").text(), "a<b>&c\"d'e ]]> \t\nf\ng");
    EXPECT_EQ(back.toString(), markup);

    // What XML cannot carry is refused rather than written out broken.
    EXPECT_FALSE(diapo.setAttribute("bad name", "x"));
    EXPECT_FALSE(diapo.setAttribute("ok", "\x01"));
    EXPECT_FALSE(diapo.setText("\xFF"));
    EXPECT_FALSE(document.root().appendChild("1st").valid());
    // Still diapo and note: the refused name left no element behind.
    EXPECT_EQ(document.root().children().size(), 2u);
}

TEST(Xml, SelectsChildrenByNameAndAttribute) {
    XmlDocument document = parsed(
        "<rubriques>"
        "<rub id=\"2\" maintitle=\"Menu\"/>"
        "<rub id=\"3\" maintitle=\"Tests\"><rub id=\"1\"/></rub>"
        "<other id=\"3\"/>"
        "<rub id=\"3b\" maintitle=\"Autre\"/>"
        "<rub maintitle=\"Sans id\"/>"
        "<rub id=\"\"/>"
        "</rubriques>");
    XmlElement root = document.root();
    // Direct children alone count, so the rub nested inside the second one is left out.
    EXPECT_EQ(root.children("rub").size(), 5u);
    EXPECT_EQ(root.children().size(), 6u);
    EXPECT_EQ(root.childWithAttribute("rub", "id", "3").attribute("maintitle"), "Tests");
    // An empty element name matches elements of whatever name, here a rub and the other element.
    // The value is compared whole, so "3b" does not match "3".
    EXPECT_EQ(root.childrenWithAttribute("", "id", "3").size(), 2u);
    EXPECT_FALSE(root.childWithAttribute("rub", "id", "4").valid());
    // An empty value matches an empty attribute, never a missing one.
    EXPECT_EQ(root.childrenWithAttribute("rub", "id", "").size(), 1u);
    EXPECT_EQ(root.childWithAttribute("rub", "id", "3").child("rub").attribute("id"), "1");
    EXPECT_EQ(root.child("rub").parent(), root);
    // A failed lookup gives an invalid element that still answers calls, so a chain of lookups
    // needs just one check at its end.
    EXPECT_FALSE(root.child("missing").child("deeper").valid());
    EXPECT_EQ(root.child("missing").attribute("id", "none"), "none");
}

TEST(Xml, TextIsTrimmedAndJoinsCdata) {
    XmlDocument document = parsed("<p>\n  Hello <![CDATA[<b>world</b>]]> again  <i>not this</i>\n</p>");
    // The ends are trimmed after the pieces are joined. Trimming them one by one would run "Hello"
    // into the CDATA text. Text inside the child element is not included.
    EXPECT_EQ(document.root().text(), "Hello <b>world</b> again");
}

TEST(Xml, CopiesSubtreesBetweenDocuments) {
    XmlDocument lessons =
        parsed("<cours><rub id=\"4\" title=\"Cours\"><rub id=\"1.1\">Signalisation</rub></rub></cours>");
    XmlDocument map = parsed("<structure><rubriques><rub id=\"2\"/><rub id=\"4\"/></rubriques></structure>");
    XmlElement rubriques = map.root().child("rubriques");
    XmlElement placeholder = rubriques.childWithAttribute("rub", "id", "4");

    // The copy takes the place of the old element, so it stays between its neighbours, whereas
    // appendCopy() below adds at the end. The returned handle refers to the copy, not to the
    // source.
    XmlElement grafted = rubriques.replaceChild(placeholder, lessons.root().child("rub"));
    ASSERT_TRUE(grafted.valid());
    XmlElement appended = rubriques.appendCopy(lessons.root().child("rub"));
    ASSERT_TRUE(appended.valid());

    // The copies are deep and independent of the source, which may go away.
    lessons.root().child("rub").setAttribute("title", "changed");
    lessons = XmlDocument::create("gone");
    EXPECT_EQ(map.toString(),
              "<structure><rubriques><rub id=\"2\"/>"
              "<rub id=\"4\" title=\"Cours\"><rub id=\"1.1\">Signalisation</rub></rub>"
              "<rub id=\"4\" title=\"Cours\"><rub id=\"1.1\">Signalisation</rub></rub>"
              "</rubriques></structure>");

    // A copy of an element into its own subtree stops at the copy.
    XmlElement inner = rubriques.child("rub");
    // The source contains the target, so it grows while it is being copied; a copy that followed
    // the new nodes would not end.
    EXPECT_TRUE(inner.appendCopy(rubriques).valid());
    EXPECT_FALSE(rubriques.replaceChild(lessons.root(), map.root()).valid());  // not a child
    EXPECT_TRUE(rubriques.removeChild(appended));
    // Three rub elements less the removed one. The copies placed inside the first rub are not
    // direct children and do not count.
    EXPECT_EQ(rubriques.children("rub").size(), 2u);
}

}  // namespace
}  // namespace platform
