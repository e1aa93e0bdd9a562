#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "src/qcmdata/SerieXml.h"

namespace qcmdata {
namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string serieOf(const std::string& diapos) {
    return "<morvanixml><info themes=\"L\"/>" + diapos + "</morvanixml>";
}

TEST(SerieXmlTest, ReadsTheSlidesByQuestionNumber) {
    platform::Result<SerieXml> serie = SerieXml::parse(readFixture("serie-small.xml"));
    ASSERT_TRUE(serie.ok()) << serie.error().describe();
    EXPECT_EQ(serie->themes(), (std::vector<std::string>{"L", "C"}));
    ASSERT_EQ(serie->size(), 2);
    EXPECT_EQ(serie->diapo(0), nullptr);
    EXPECT_EQ(serie->diapo(3), nullptr);

    const Diapo& first = *serie->diapo(1);
    EXPECT_EQ(first.diapoid, "l-3");
    EXPECT_EQ(first.questionMedia(), "s12/q1.svg");
    EXPECT_EQ(Diapo::packFileName(first.qSound), "q1.mp3");
    EXPECT_FALSE(first.isVideoQuestion());
    EXPECT_EQ(first.qLT, Diapo::kNoLaunchTime);
    EXPECT_EQ(first.themeCodes(), (std::vector<std::string>{"L", "C"}));
    EXPECT_EQ(first.rightLetters(), (std::vector<bool>{false, true, false, false}));

    const Diapo& second = *serie->diapo(2);
    EXPECT_TRUE(second.isVideoQuestion());
    EXPECT_TRUE(second.isVideoCorrection());
    EXPECT_EQ(second.questionMedia(), "s12/q2.mp4");
    EXPECT_EQ(second.qLT, 1500);
    EXPECT_EQ(second.element.attribute("future"), "x");

    // Theme bands compare the whole theme code.
    EXPECT_EQ(serie->numbersOfTheme("C"), std::vector<int>{2});
    EXPECT_EQ(serie->numbersOfTheme("L,C"), std::vector<int>{1});
    EXPECT_TRUE(serie->numbersOfTheme("L").empty());
}

TEST(SerieXmlTest, AnswersAreLetteredInDocumentOrder) {
    platform::Result<SerieXml> serie = SerieXml::parse(readFixture("serie-small.xml"));
    ASSERT_TRUE(serie.ok());
    const std::vector<Diapo::Answer> answers = serie->diapo(2)->answers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].letter, 'A');
    EXPECT_EQ(answers[0].kind, Diapo::AnswerKind::YesNo);
    EXPECT_EQ(answers[1].letter, 'B');
    EXPECT_EQ(answers[1].text, "NON");
    EXPECT_EQ(answers[2].letter, 'C');
    EXPECT_EQ(answers[2].line, 1u);
    EXPECT_EQ(answers[2].kind, Diapo::AnswerKind::Alternative);
    EXPECT_EQ(answers[2].text, "-ralentir");
    EXPECT_TRUE(answers[2].indented);
}

TEST(SerieXmlTest, MediaNamesLoseTheirFolderUpToTheFirstSlash) {
    EXPECT_EQ(Diapo::packFileName("s12/v/q.mp4"), "v/q.mp4");
    EXPECT_EQ(Diapo::packFileName("q.mp3"), "q.mp3");
    EXPECT_EQ(Diapo::packFileName(""), "");
}

TEST(SerieXmlTest, BrokenSeriesAreRefusedWithAReason) {
    const std::string good = "brps=\"A\"><q txt=\"\" A=\"x\" B=\"\" C=\"\" D=\"\"/></diapo>";
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {serieOf(""), "no slide"},
        {"<morvanixml/>", "no slide"},
        {serieOf("<diapo nodiapo=\"2\" " + good), "between 1 and 1"},
        {serieOf("<diapo nodiapo=\"01\" " + good), "between 1 and 1"},
        {serieOf("<diapo " + good), "between 1 and 1"},
        {serieOf("<diapo nodiapo=\"1\" " + good + "<diapo nodiapo=\"1\" " + good), "given twice"},
        {serieOf("<diapo nodiapo=\"1\" brps=\"AE\"/>"), "not among A to D"},
        {serieOf("<diapo nodiapo=\"1\" brps=\"\"/>"), "not among A to D"},
        {serieOf("<diapo nodiapo=\"1\" brps=\"AA\"/>"), "not among A to D"},
        {serieOf("<diapo nodiapo=\"1\" brps=\"a\"/>"), "not among A to D"},
        {serieOf("<diapo nodiapo=\"1\" brps=\"A\"><q A=\"1\" B=\"2\" C=\"3\" D=\"4\"/><q A=\"5\"/></diapo>"),
         "more than four"},
        {"<morvanixml><diapo nodiapo=\"1\"", "line 1"},
    };
    for (const Case& c : cases) {
        platform::Result<SerieXml> serie = SerieXml::parse(c.text);
        ASSERT_FALSE(serie.ok()) << c.text;
        EXPECT_NE(serie.error().describe().find(c.why), std::string::npos) << serie.error().describe();
    }
}

TEST(SerieXmlTest, MissingOptionalAttributesReadEmpty) {
    platform::Result<SerieXml> serie =
        SerieXml::parse("<s><diapo nodiapo=\"1\" brps=\"D\" qLT=\"abc\"/></s>");
    ASSERT_TRUE(serie.ok());
    EXPECT_TRUE(serie->themes().empty());
    const Diapo& diapo = *serie->diapo(1);
    EXPECT_EQ(diapo.questionMedia(), "");
    EXPECT_EQ(diapo.qLT, Diapo::kNoLaunchTime);
    EXPECT_TRUE(diapo.answers().empty());
}

}  // namespace
}  // namespace qcmdata
