#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data/XmlDocument.h"
#include "src/data/DataCours.h"
#include "src/data/LessonCheck.h"

namespace data {
namespace {

using platform::XmlDocument;

constexpr const char* kTween = "transition.transiAppBase";

// A small pair of documents that keeps every rule: a summary, a chapter with a page group and a
// sub-menu, and pages "1", "2" and "2b".
std::string menus() {
    return std::string(
               "<rub id=\"4\" maintitle=\"Cours\" footer=\"4\" classRub=\"rubs.CoursManager\" "
               "classTween=\"") +
           kTween +
           "\">texte libre"
           "<rub id=\"0\" maintitle=\"Sommaire\" backtitle=\"Retour\" footer=\"\" "
           "classRub=\"rubs.CoursMenu\" "
           "classTween=\"t\"><item titre=\"Chapitre\" type=\"menu\" id=\"1\"/></rub>"
           "<rub id=\"1\" maintitle=\"Chapitre\" backtitle=\"Retour\" footer=\"\" "
           "classRub=\"rubs.CoursMenu\" "
           "classTween=\"t\"><item titre=\"Pages\" type=\"page\" id=\"1,2,2b\"/>"
           "<item titre=\"Sous-menu\" type=\"menu\" id=\"1.1\"/></rub>"
           "<rub id=\"1.1\" maintitle=\"Sous-menu\" backtitle=\"Retour\" footer=\"\" "
           "classRub=\"rubs.CoursMenu\" "
           "classTween=\"t\"><item titre=\"Page\" type=\"page\" id=\"2\"/></rub>"
           "</rub>";
}

std::string pages() {
    auto page = [](const char* id, const std::string& frames) {
        return std::string("<rub id=\"") + id +
               "\" maintitle=\"Page\" classRub=\"rubs.CoursPage\" classTween=\"t\">" + frames + "</rub>";
    };
    const std::string picture =
        "<cadre nbcase=\"2\" titre=\"T\" img=\"a-mini.jpg\" imgfull=\"a.jpg\" son=\"a.mp3\"/>";
    const std::string text = "<cadre nbcase=\"2\"><texte><![CDATA[Un texte.<br>Suite.]]></texte></cadre>";
    return std::string(
               "<rub id=\"10\" maintitle=\"CoursPages\" footer=\"10\" classRub=\"rubs.CoursContenu\" "
               "classTween=\"t\">") +
           page("1", picture + text) +
           page("2",
                "<cadre vertical=\"1\" titre=\"\" img=\"b.svg\" imgfull=\"b.svg\"/><cadre vertical=\"1\">"
                "<texte>Texte</texte></cadre>") +
           page("2b",
                "<cadre nbcase=\"2\" son=\"c.mp3\"><texte>Texte</texte></cadre><cadre titre=\"A\" "
                "img=\"d-mini.png\" imgfull=\"d.png\"/><cadre><texte>x</texte></cadre>") +
           "</rub>";
}

platform::Status check(const std::string& structure, const std::string& lecours) {
    auto m = XmlDocument::parse(structure);
    auto p = XmlDocument::parse(lecours);
    EXPECT_TRUE(m && p);
    if (!m || !p) {
        return platform::Status::failure("parse");
    }
    return LessonCheck::check(m->root(), p->root());
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LessonCheckTest, TheFixtureAndTheShippedLessonsKeepTheRules) {
    EXPECT_TRUE(check(menus(), pages()));
    auto shipped = check(DataCours::structure(), DataCours::lecours());
    EXPECT_TRUE(shipped) << shipped.error().describe();
}

TEST(LessonCheckTest, ABrokenDocumentIsRefusedWithWhatBreaksWhichRule) {
    struct Case {
        bool inMenus;
        std::string from, to, message;
    };
    const std::vector<Case> cases = {
        {true, "<rub id=\"4\"", "<rub id=\"5\"", "menus root: the root is the rub \"4\""},
        {true, "classRub=\"rubs.CoursManager\"", "classRub=\"rubs.X\"", "menus root: needs maintitle"},
        {true, "<rub id=\"1.1\"", "<rub id=\"1\"", "menu 1: id used twice"},
        {true, "<rub id=\"1.1\"", "<rub id=\"01\"", "menu 01: id used twice"},
        {true, "<rub id=\"0\"", "<rub id=\"00x\"", "menus: no summary menu \"0\""},
        {true, "type=\"menu\" id=\"1.1\"", "type=\"menu\" id=\"7\"", "menu 1, row 7: names no lesson menu"},
        {true, "type=\"menu\" id=\"1.1\"", "type=\"menu\" id=\"0\"", "menu 1, row 0: names no lesson menu"},
        {true, "type=\"menu\" id=\"1.1\"", "type=\"lien\" id=\"1.1\"",
         "menu 1, row 1.1: type is \"menu\" or \"page\""},
        {true, "id=\"1,2,2b\"", "id=\"1, 2\"", "menu 1, row 1, 2: the group names no page \" 2\""},
        {true, "id=\"1,2,2b\"", "id=\"1,2,1\"", "the group names page 1 twice"},
        {true, "id=\"1,2,2b\"", "id=\"1,2,3\"", "the group names no page \"3\""},
        {true, "<item titre=\"Page\" type=\"page\" id=\"2\"/>",
         "<item titre=\"Page\" type=\"page\" id=\"2\"/><item titre=\"P\" type=\"page\" id=\"2\"/>",
         "menu 1.1, row 2: row id used twice"},
        {true, "<item titre=\"Sous-menu\" type=\"menu\" id=\"1.1\"/>", "", "menu 1.1: is named by 0 rows"},
        {true, "titre=\"Pages\"", "titre=\"\"", "a row has a titre and an id"},
        {true,
         "backtitle=\"Retour\" footer=\"\" classRub=\"rubs.CoursMenu\" classTween=\"t\"><item "
         "titre=\"Chapitre\"",
         "footer=\"\" classRub=\"rubs.CoursMenu\" classTween=\"t\"><item titre=\"Chapitre\"",
         "menu 0: no backtitle"},
        {false, "<rub id=\"2b\"", "<rub id=\"2bc\"", "page 2bc: a page id is digits"},
        {false, "<rub id=\"2b\"", "<rub id=\"b2\"", "page b2: a page id is digits"},
        {false, "nbcase=\"2\" titre=\"T\"", "nbcase=\"3\" titre=\"T\"",
         "page 1, frame 1: nbcase is \"2\" or \"4\""},
        {false, "<cadre vertical=\"1\" titre=\"\"", "<cadre vertical=\"1\" nbcase=\"2\" titre=\"\"",
         "page 2, frame 1: nbcase and vertical together"},
        {false, "<cadre vertical=\"1\">", "<cadre nbcase=\"2\">",
         "page 2: its frames follow none of the six layouts"},
        {false, "<cadre><texte>x</texte></cadre>", "", "page 2b: its frames follow none of the six layouts"},
        {false, " img=\"a-mini.jpg\" imgfull=\"a.jpg\"", " imgfull=\"a.jpg\"",
         "img and imgfull come together"},
        {false, "titre=\"T\" img", "img", "page 1, frame 1: a thumbnail frame has a titre"},
        {false, "<cadre nbcase=\"2\"><texte><![CDATA[Un texte.<br>Suite.]]></texte></cadre>",
         "<cadre nbcase=\"2\"/>", "page 1, frame 2: neither a thumbnail nor a text"},
        {false, "imgfull=\"d.png\"/>", "imgfull=\"d.png\"><texte>Et un texte</texte></cadre>",
         "page 2b, frame 2: a thumbnail and a text"},
        {false, "<texte>Texte</texte></cadre><cadre titre",
         "<texte>A</texte><texte>B</texte></cadre><cadre titre", "more than one texte"},
        {false, "img=\"a-mini.jpg\"", "img=\"../a-mini.jpg\"",
         "img \"../a-mini.jpg\" is not a plain file name"},
        {false, "img=\"a-mini.jpg\"", "img=\"a.jpg\"",
         "img \"a.jpg\" is not a plain file name with a known ending"},
        {false, "son=\"a.mp3\"", "son=\"a son.mp3\"", "son \"a son.mp3\""},
        {false, "imgfull=\"a.jpg\"", "imgfull=\"a.gif\"", "imgfull \"a.gif\""},
        {false, "son=\"c.mp3\"", "zoom=\"1\"", "page 2b, frame 1: unknown attribute zoom"},
        {false, "<cadre nbcase=\"2\" titre=\"T\" img=\"a-mini.jpg\" imgfull=\"a.jpg\" son=\"a.mp3\"/>",
         "<cadre nbcase=\"2\"><texte>t</texte></cadre>", "page 1: no frame opens anything"},
        {false, "classRub=\"rubs.CoursPage\" classTween=\"t\">",
         "classRub=\"rubs.CoursPage\" footer=\"\" classTween=\"t\">", "a page has no backtitle or footer"},
    };
    for (const Case& c : cases) {
        const std::string m = c.inMenus ? replaced(menus(), c.from, c.to) : menus();
        const std::string p = c.inMenus ? pages() : replaced(pages(), c.from, c.to);
        platform::Status result = check(m, p);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().code, "bad-lessons");
        EXPECT_NE(result.error().message.find(c.message), std::string::npos)
            << "wanted \"" << c.message << "\", got \"" << result.error().message << "\"";
    }
}

// The shipped lessons show every case the screens must handle.
TEST(LessonCheckTest, TheShippedLessonsHoldTheCasesTheScreensHandle) {
    auto m = XmlDocument::parse(DataCours::structure());
    auto p = XmlDocument::parse(DataCours::lecours());
    ASSERT_TRUE(m && p);
    std::set<std::string> grouped;
    std::set<size_t> groupSizes;
    size_t differing = 0;
    std::map<std::string, std::string> titles;
    for (const auto& menu : m->root().children("rub")) {
        titles[menu.attribute("id")] = menu.attribute("maintitle");
    }
    for (const auto& menu : m->root().children("rub")) {
        for (const auto& item : menu.children("item")) {
            if (item.attribute("type") == "menu") {
                differing += item.attribute("titre") != titles[item.attribute("id")];
                continue;
            }
            size_t count = 0;
            std::string id = item.attribute("id") + ",";
            for (size_t at = 0, comma; (comma = id.find(',', at)) != std::string::npos;
                 at = comma + 1, ++count) {
                grouped.insert(id.substr(at, comma - at));
            }
            groupSizes.insert(count);
        }
    }
    EXPECT_GE(differing, 1u);
    EXPECT_TRUE(groupSizes.count(1) && groupSizes.count(2) && *groupSizes.rbegin() >= 3);
    size_t outside = 0;
    bool lettered = false;
    for (const auto& page : p->root().children("rub")) {
        outside += !grouped.count(page.attribute("id"));
        lettered = lettered || !std::isdigit(static_cast<unsigned char>(page.attribute("id").back()));
    }
    EXPECT_EQ(outside, 1u);
    EXPECT_TRUE(lettered);
    // Text directly inside the menus' root, which nothing reads.
    EXPECT_FALSE(m->root().text().empty());
}

}  // namespace
}  // namespace data
