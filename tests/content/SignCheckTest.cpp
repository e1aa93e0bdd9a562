#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ContentCommand.h"
#include "platform/testing/TempFolder.h"

namespace {

using content::Outcome;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped signs copied into a fresh content folder, with one text of one category file
// replaced, then the signs step run on it as the build runs it. The checks come before any
// drawing, so no renderer is needed.
Outcome checkSigns(const TempFolder& folder, const std::string& file, const std::string& from,
                   const std::string& to) {
    std::filesystem::create_directories(folder / "content");
    std::filesystem::copy(std::string(ROADCODE_SOURCE_DIR) + "/content/signs", folder / "content/signs",
                          std::filesystem::copy_options::recursive);
    const std::string path = folder / ("content/signs/" + file);
    std::string text = readFile(path);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        return {-1, "the fixture text '" + from + "' is not in " + file};
    }
    text.replace(at, from.size(), to);
    std::ofstream(path) << text;

    const std::string command = std::string(ROADCODE_PYTHON3) + " -B " + ROADCODE_SOURCE_DIR +
                                "/tools/content/content.py signs --content " + (folder / "content") +
                                " --categories " + ROADCODE_SOURCE_DIR + "/src/data/xml/mainPanneauxXML.xml" +
                                " --out " + (folder / "out") + " --installed " + (folder / "installed") +
                                " --clippreview /bin/false 2>&1";
    return content::runCommand(command);
}

// A faulty sign stops the build with a line naming its category file and what is wrong, and no
// category file is written for the application to read.
TEST(SignCheckTest, AFaultySignIsRefusedWithItsFileAndTheReason) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"01.toml", "id = \"a02\"", "id = \"a03\"", "01.toml: the pictures must follow the catalogue's list"},
        {"01.toml", "nom = \"Virage à gauche\"", "nom = \"\"", "(a02): the name is one line, never empty"},
        {"01.toml", "nom = \"Virage à gauche\"", "nom = \"\"\"Virage\nà gauche\"\"\"",
         "(a02): the name is one line, never empty"},
        {"02.toml", "Annonce un passage à niveau fermé", "Annonce un <b>passage</b> à niveau fermé",
         "(b01): description must be plain text"},
        {"03.toml", "commentaire = \"\"", "comment = \"\"", "unknown keys ['comment']"},
        {"15.toml", "[[panneau]]\nid = \"o04\"", "[[panneau]]\nid = \"o05\"", "no drawing of picture o05"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const Outcome outcome = checkSigns(folder, c.file, c.from, c.to);
        EXPECT_EQ(outcome.status, 1) << c.expected << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.expected), std::string::npos) << outcome.output;
        EXPECT_FALSE(std::filesystem::exists(folder / "installed/Assets4")) << c.expected;
    }
}

TEST(SignCheckTest, ACategoryOfFewerThanThreeSignsIsRefused) {
    TempFolder folder;
    const std::string text = readFile(std::string(ROADCODE_SOURCE_DIR) + "/content/signs/15.toml");
    const std::size_t third = text.find("[[panneau]]\nid = \"o03\"");
    ASSERT_NE(third, std::string::npos);
    const Outcome outcome = checkSigns(folder, "15.toml", text.substr(third), "");
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("15.toml: 2 signs, at least 3 wanted"), std::string::npos)
        << outcome.output;
}

}  // namespace
