/*
 * Parses small pieces of HTML into StyledText and compares the plain text that remains and, where
 * a case asks for it, the format of single characters. The cases share one base format, which text
 * outside any tag must keep. Broken markup gives text and never an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/text/HtmlText.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

TEST(HtmlText, Subset) {
    struct Case {
        const char* html;
        const char* text;
        // Null for cases where the text says it all; the loop then skips the format check.
        std::function<void(const StyledText&)> check;
    };
    // The format of the single character at i, counted in the parsed text without its tags.
    auto at = [](const StyledText& s, int i) { return s.formatOf(i, i + 1); };
    std::vector<Case> cases = {
        {"<b>Bold</b> plain", "Bold plain",
         [&](const StyledText& s) {
             EXPECT_TRUE(*at(s, 0).bold);
             EXPECT_FALSE(*at(s, 5).bold);
         }},
        {"&lt;a&gt; &amp; &quot;&apos; x&nbsp;: &#233;&#xE9;", "<a> & \"' x\u00A0: \u00E9\u00E9", nullptr},
        {"&bogus; &#0; &#xD800; & alone", "&bogus; \uFFFD \uFFFD & alone", nullptr},
        // A byte that starts no well-formed sequence reads as U+FFFD, each on its own.
        {"a\xC3\xA9\x80"
         "b\xE2\x82<b>c</b>\xF0\x9F\x9A\x97",
         "a\u00E9\uFFFDb\uFFFD\uFFFDc\U0001F697", nullptr},
        {"a<br>b\nc\r\nd<BR/>e\rf", "a\nb\nc\nd\ne\nf", nullptr},
        {"<p align='center'>A</p><p>B</p>", "A\nB",
         [&](const StyledText& s) {
             EXPECT_EQ(*at(s, 0).align, TextFormatAlign::Center);
             // Index 1 is the line break between the paragraphs, so B stands at 2. It is
             // left-aligned again: the centring ended with the first paragraph.
             EXPECT_EQ(*at(s, 2).align, TextFormatAlign::Left);
         }},
        {"x<p align=\"right\">y</p>", "x\ny",
         [&](const StyledText& s) { EXPECT_EQ(*at(s, 2).align, TextFormatAlign::Right); }},
        {"<font color=\"#FF0000\" size=\"20\" face=\"HelveticaNeue-Bold\">R<font size='+2'>S</font></font>N",
         "RSN",
         [&](const StyledText& s) {
             EXPECT_EQ(*at(s, 0).color, 0xFF0000u);
             EXPECT_EQ(*at(s, 0).size, 20);
             EXPECT_EQ(*at(s, 0).font, "HelveticaNeue-Bold");
             // A size with a sign is relative to the enclosing font: 20 + 2 = 22.
             EXPECT_EQ(*at(s, 1).size, 22);
             // N comes after both closing tags and is back at the base colour and size.
             EXPECT_EQ(*at(s, 2).color, 0x333333u);
             EXPECT_EQ(*at(s, 2).size, 12);
         }},
        {"<script>alert(1)</script><a href='http://example.invalid/'>link</a><img src='x.png'>"
         "<span style='x'>s</span>",
         "alert(1)links", nullptr},
        {"<b>open <i>both", "open both",
         [&](const StyledText& s) {
             // Index 8 is the last letter of "both". Neither tag is closed, so both styles run to
             // the end of the text.
             EXPECT_TRUE(*at(s, 8).bold);
             EXPECT_TRUE(*at(s, 8).italic);
             EXPECT_FALSE(*at(s, 0).italic);
         }},
        {"</b>a < b > c <", "a < b > c <", nullptr},
        {"<u>under</u><i>lined</i>", "underlined",
         [&](const StyledText& s) {
             EXPECT_TRUE(*at(s, 0).underline);
             // "under" takes indexes 0 to 4, so 5 is the first letter of "lined".
             EXPECT_FALSE(*at(s, 5).underline);
             EXPECT_TRUE(*at(s, 5).italic);
         }},
        {"<font color='red' size='huge'>t</font>", "t",
         [&](const StyledText& s) {
             EXPECT_EQ(*at(s, 0).color, 0x333333u) << "colours are hexadecimal only";
             // "huge" is no number, so the size stays that of the base.
             EXPECT_EQ(*at(s, 0).size, 12);
         }},
    };
    TextFormat base = TextFormat::defaults();
    // Set apart from the defaults, so the cases can tell that unstyled text takes the caller's
    // format.
    base.color = 0x333333;
    for (const Case& c : cases) {
        StyledText s = HtmlText::parse(c.html, base);
        EXPECT_EQ(toUtf8(s.text()), c.text) << c.html;
        if (c.check) {
            SCOPED_TRACE(c.html);
            c.check(s);
        }
    }
}

TEST(HtmlText, EscapeRoundTrips) {
    // Contains the characters that markup gives a meaning to, and a line break, which must also
    // survive the way through escape and parse.
    std::string plain = "a < b & \"c\"\nd";
    EXPECT_EQ(toUtf8(HtmlText::parse(HtmlText::escape(plain), TextFormat::defaults()).text()), plain);
}

}  // namespace
}  // namespace platform
