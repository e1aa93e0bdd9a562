/*
 * Checks that a RubId made from a number reads as plain decimal text, while one made from text
 * keeps it unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/tirvel/display/RubId.h"

namespace tirvel::display {
namespace {

TEST(RubIdText, NumbersReadAsTheirDecimalText) {
    struct Case {
        RubId id;
        std::string text;
    };
    const std::vector<Case> cases = {
        {3, "3"},
        {3.0, "3"},
        {1.1, "1.1"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
        {10001, "10001"},
        {"03", "03"},
        {"3.0", "3.0"},
        {"53b", "53b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id.text(), c.text);
    }
    // Equality follows the text, so 4 equals "4", but the leading zero keeps "03" apart from 3.
    EXPECT_EQ(RubId(4), RubId("4"));
    EXPECT_FALSE(RubId(3) == RubId("03"));
}

}  // namespace
}  // namespace tirvel::display
