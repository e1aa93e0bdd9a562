#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Utf8.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Conversion and checking read the same bytes as well-formed: each byte that starts no
// well-formed sequence becomes one U+FFFD, and the checker stops at the first such byte.
TEST(Utf8, ConvertsAndChecksTheSameSequences) {
    struct Case {
        std::string text;
        std::u32string points;
        std::size_t firstInvalid;
    };
    const std::vector<Case> cases = {
        {"", U"", 0},
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97", U"a\u00E9\u20AC\U0001F697", 10},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\uFFFF\U0010FFFF", 7},
        {"\xC0\xAF", U"\uFFFD\uFFFD", 0},                      // overlong '/'
        {"\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD", 0},            // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},  // overlong four-byte form
        {"x\xED\xA0\x80", U"x\uFFFD\uFFFD\uFFFD", 1},          // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        {"ab\xC3", U"ab\uFFFD", 2},          // cut short at the end
        {"\xE2\x82z", U"\uFFFD\uFFFDz", 0},  // cut short by ASCII
        {"\x80\xBF", U"\uFFFD\uFFFD", 0},    // lone continuation bytes
        {"\xFE\xFF", U"\uFFFD\uFFFD", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromUtf8(c.text), c.points) << testing::PrintToString(c.text);
        EXPECT_EQ(Utf8::firstInvalid(c.text), c.firstInvalid) << testing::PrintToString(c.text);
        EXPECT_EQ(toUtf8(fromUtf8(c.text)) == c.text, c.firstInvalid == c.text.size());
    }
}

}  // namespace
}  // namespace platform
