#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the content build's check of a question bank folder, as the build runs it.
Outcome checkBank(const std::string& bank) {
    const std::string command = std::string(ROADCODE_PYTHON3) + " -B " + ROADCODE_SOURCE_DIR +
                                "/tools/content/content.py check --content " + ROADCODE_TEST_DATA + "/bank/" +
                                bank + " 2>&1";
    Outcome outcome;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return outcome;
    }
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        outcome.output += buffer.data();
    }
    const int raw = ::pclose(pipe.release());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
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
        {"missing-letter",
         "question C911: rule 'right-answer': letter D names no answer (the question has 3)"},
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

}  // namespace
