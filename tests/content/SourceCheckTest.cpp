#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ContentCommand.h"
#include "platform/testing/TempFolder.h"

namespace {

using content::Outcome;

// Runs the content build's check of a question bank folder, as the build runs it.
Outcome checkFolder(const std::string& folder) {
    const std::string command = std::string(ROADCODE_PYTHON3) + " -B " + ROADCODE_SOURCE_DIR +
                                "/tools/content/content.py check --content " + folder + " 2>&1";
    return content::runCommand(command);
}

Outcome checkBank(const std::string& bank) {
    return checkFolder(std::string(ROADCODE_TEST_DATA) + "/bank/" + bank);
}

TEST(SourceCheckTest, AWellFormedBankPasses) {
    const Outcome outcome = checkBank("good");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("2 questions, no fault found"), std::string::npos) << outcome.output;
}

// A malformed question stops the build with a line that names the question and the rule.
TEST(SourceCheckTest, AMalformedQuestionIsRefusedWithItsIdAndTheRule) {
    const struct {
        const char* bank;
        const char* expected;
    } cases[] = {
        {"no-right-answer", "question C910: rule 'right-answer': no right answer is given"},
        {"not-an-answer",
         "question C911: rule 'right-answer': the right answer '0,3 g par litre de sang' is none of the "
         "answers"},
        {"right-by-letter",
         "question C917: rule 'right-answer': the right answer 'C' is none of the answers "
         "(give the right answer by its text, not by its letter)"},
        {"yes-and-no", "question C914: rule 'right-answer': the OUI/NON pair A-B"},
        {"missing-media", "question C912: rule 'media': the media file content/media/absent.svg is missing"},
        {"unknown-sign", "question L916: rule 'media': scene sign 'panneau-inconnu' is unknown"},
        {"unknown-theme", "question C913: rule 'theme': unknown theme 'Z'"},
        {"id-twice", "question C915: rule 'id': the id is already used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        const Outcome outcome = checkBank(c.bank);
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_NE(outcome.output.find(c.expected), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("nothing was built"), std::string::npos) << outcome.output;
    }
}

// Questions of two answers can put the right one under A or B only: a bank of them leaves C
// below its share and is refused.
TEST(SourceCheckTest, ABankWhoseRightLettersCannotSpreadIsRefused) {
    TempFolder bank;
    std::filesystem::create_directories(bank / "questions");
    std::ofstream file(bank / "questions/q.toml");
    for (int n = 0; n < 120; ++n) {
        file << "[[question]]\nid = \"C" << 100 + n << "\"\ntheme = \"C\"\nlead = \"Question " << n
             << " :\"\nanswers = [\"oui " << n << "\", \"non " << n << "\"]\nright = \"oui " << n
             << "\"\nexplain = \"Parce que.\"\nscene = { icon = \"verre\" }\n\n";
    }
    file.close();
    const Outcome outcome = checkFolder(bank.path());
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(
        outcome.output.find("rule 'balance': letter C is the right one in 0% of the single-answer questions "
                            "(at least 20%)"),
        std::string::npos)
        << outcome.output;
}

// A question of its own bank: one question C900 with the given answers (the first right), the
// scene or picture and the extra fields, in TOML.
std::string oneQuestion(const std::string& lead, const std::string& answers, const std::string& right,
                        const std::string& media) {
    return "[[question]]\nid = \"C900\"\ntheme = \"C\"\nlead = \"" + lead + "\"\nanswers = [" + answers +
           "]\nright = \"" + right + "\"\nexplain = \"Parce que.\"\n" + media + "\n";
}

// The labels of a question picture must not say what tells the right answer from the wrong
// ones: figures, words (whatever their plural or feminine ending), numbers written out, pairs
// of words, the key of the correction, and the texts of a hand-drawn picture. A sign's own
// words, the numbers of the road users a question names and words the lead already says are
// no giveaway.
TEST(SourceCheckTest, AQuestionPictureThatShowsTheAnswerIsRefused) {
    const struct {
        const char* name;
        std::string question;
        const char* shown;  // nullptr: the bank passes
    } cases[] = {
        {"figure",
         oneQuestion("Le taux maximal est de :", "\"0,5 g par litre\", \"0,8 g par litre\"",
                     "0,5 g par litre", "scene = { icon = \"verre\", label = \"0,5 g/l\" }"),
         "shows 0,5 of the right answer"},
        {"number written out",
         oneQuestion("Pour éviter la fatigue :", "\"je m'arrête toutes les deux heures\", \"je roule vite\"",
                     "je m'arrête toutes les deux heures",
                     "scene = { icon = \"chrono\", label = \"Toutes les 2 h\" }"),
         "shows 2 of the right answer"},
        {"ending",
         oneQuestion("Une oreillette pour téléphoner :", "\"est interdite\", \"est permise\"",
                     "est interdite", "scene = { icon = \"telephone\", label = \"Oreillettes interdites\" }"),
         "shows interdit of the right answer"},
        {"pair of words",
         oneQuestion("La distance de sécurité sur autoroute :",
                     "\"deux traits de la ligne de rive\", \"un trait de la ligne\", \"deux voitures\"",
                     "deux traits de la ligne de rive",
                     "scene = { icon = \"voiture\", label = \"Deux traits\" }"),
         "shows 2 trait of the right answer"},
        {"key",
         oneQuestion("Cette zone devant la ligne :", "\"est réservée aux cyclistes\", \"est un parking\"",
                     "est réservée aux cyclistes",
                     "key = \"Sas vélo\"\nscene = { icon = \"cycliste\", label = \"Sas vélo\" }"),
         "shows velo of the right answer"},
        {"hand-drawn picture",
         oneQuestion("Un permis probatoire débute avec :", "\"6 points\", \"12 points\"", "6 points",
                     "picture = \"label.svg\""),
         "shows 6, 6 point of the right answer"},
        {"sign's own words",
         oneQuestion("Ce panneau m'indique l'entrée :", "\"d'une zone de rencontre\", \"d'un parking\"",
                     "d'une zone de rencontre", "scene = { sign = \"zone-rencontre\" }"),
         nullptr},
        {"road user's number",
         oneQuestion("Passe en premier :", "\"le véhicule 2\", \"moi\"", "le véhicule 2",
                     "scene = { plan = \"croix\", vehicles = [\"moi:voiture:sud:droit\", "
                     "\"2:voiture:est:droit\"] }"),
         nullptr},
        {"word of the lead",
         oneQuestion("Avec une remorque de 700 kg :", "\"je roule\", \"je reste\"", "je roule",
                     "scene = { icon = \"voiture\", label = \"Remorque\" }"),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder bank;
        std::filesystem::create_directories(bank / "questions");
        std::filesystem::create_directories(bank / "media");
        std::ofstream(bank / "questions/q.toml") << c.question;
        std::ofstream(bank / "media/label.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"344\"><text x=\"10\" "
               "y=\"30\">6 points</text></svg>\n";
        const Outcome outcome = checkFolder(bank.path());
        if (c.shown == nullptr) {
            EXPECT_EQ(outcome.status, 0) << outcome.output;
            continue;
        }
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_NE(outcome.output.find(std::string("question C900: rule 'giveaway': the question picture ") +
                                      c.shown),
                  std::string::npos)
            << outcome.output;
    }
}

}  // namespace
