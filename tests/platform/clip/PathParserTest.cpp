#include <gtest/gtest.h>

#include <cmath>

#include "platform/clip/PathParser.h"

namespace platform::clip {
namespace {

std::string describe(const std::vector<PathCommand>& commands) {
    std::string out;
    for (const PathCommand& c : commands) {
        static const char* const letters = "MLQCZ";
        out += letters[static_cast<int>(c.verb)];
        int count = c.verb == PathVerb::MoveTo || c.verb == PathVerb::LineTo ? 2
                    : c.verb == PathVerb::QuadTo                             ? 4
                    : c.verb == PathVerb::CubicTo                            ? 6
                                                                             : 0;
        for (int i = 0; i < count; ++i) {
            double v = std::round(c.p[i] * 1000) / 1000;
            out += (i ? "," : "") + std::to_string(v).substr(0, std::to_string(v).find('.') + 3);
        }
        out += ' ';
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

struct PathCase {
    const char* data;
    const char* expected;
};

TEST(PathParser, ReadsEveryCommandForm) {
    const PathCase cases[] = {
        {"", ""},
        {"M10 20 L30 40", "M10.00,20.00 L30.00,40.00"},
        // Implicit line-tos after a move, relative forms from the pen.
        {"m10,10 5,0 0,5z", "M10.00,10.00 L15.00,10.00 L15.00,15.00 Z"},
        {"M0 0H10V5h-3v2", "M0.00,0.00 L10.00,0.00 L10.00,5.00 L7.00,5.00 L7.00,7.00"},
        // Numbers run together: signs and points start new numbers.
        {"M1.5.5L-1-2", "M1.50,0.50 L-1.00,-2.00"},
        {"M0,0 1e1,2E-1", "M0.00,0.00 L10.00,0.20"},
        // A smooth cubic reflects the previous second control point; without one it uses the pen.
        {"M0 0C0 10 10 10 10 0S20 -10 20 0",
         "M0.00,0.00 C0.00,10.00,10.00,10.00,10.00,0.00 C10.00,-10.00,20.00,-10.00,20.00,0.00"},
        {"M0 0S5 5 10 0", "M0.00,0.00 C0.00,0.00,5.00,5.00,10.00,0.00"},
        {"M0 0Q5 10 10 0T20 0", "M0.00,0.00 Q5.00,10.00,10.00,0.00 Q15.00,-10.00,20.00,0.00"},
        {"M0 0q5 10 10 0t10 0", "M0.00,0.00 Q5.00,10.00,10.00,0.00 Q15.00,-10.00,20.00,0.00"},
        // After a close, drawing resumes from the sub-path's start.
        {"M5 5L10 5ZL5 10", "M5.00,5.00 L10.00,5.00 Z M5.00,5.00 L5.00,10.00"},
        // A zero radius arc is a line; an arc to the pen itself draws nothing.
        {"M0 0A0 5 0 0 1 10 0", "M0.00,0.00 L10.00,0.00"},
        {"M0 0A5 5 0 0 1 0 0", "M0.00,0.00"},
    };
    for (const PathCase& c : cases) {
        auto parsed = PathParser::parse(c.data, 1000);
        ASSERT_TRUE(parsed.ok()) << c.data << ": " << parsed.error().describe();
        EXPECT_EQ(describe(parsed.value()), c.expected) << c.data;
    }
}

TEST(PathParser, ArcFlagsNeedNoSeparatorAndArcsEndExactly) {
    // A half circle of radius 5 from (0,0) to (10,0): the flags "01" run into the end point.
    auto parsed = PathParser::parse("M0 0a5 5 0 0110 0", 100);
    ASSERT_TRUE(parsed.ok()) << parsed.error().describe();
    const auto& cmds = parsed.value();
    ASSERT_EQ(cmds.size(), 3u);  // move and two quarter-turn cubics
    EXPECT_EQ(cmds.back().verb, PathVerb::CubicTo);
    EXPECT_DOUBLE_EQ(cmds.back().p[4], 10);
    EXPECT_DOUBLE_EQ(cmds.back().p[5], 0);
    // With the sweep flag set the arc bulges towards negative y (the top in screen space).
    EXPECT_NEAR(cmds[1].p[5], -5, 1e-9);
    // A radius too small to reach is scaled up, as SVG requires.
    auto scaled = PathParser::parse("M0 0A1 1 0 0 1 10 0", 100);
    ASSERT_TRUE(scaled.ok());
    EXPECT_NEAR(scaled.value()[1].p[5], -5, 1e-9);
}

TEST(PathParser, ArcsTooLargeForTheArithmeticBecomeTheirChord) {
    std::string huge = "M0 0a5 5 0 0 1 1" + std::string(300, '3') + " 5";
    auto parsed = PathParser::parse(huge, 100);
    ASSERT_TRUE(parsed.ok()) << parsed.error().describe();
    ASSERT_EQ(parsed.value().size(), 2u);
    EXPECT_EQ(parsed.value()[1].verb, PathVerb::LineTo);
    EXPECT_TRUE(std::isfinite(parsed.value()[1].p[0]));
}

TEST(PathParser, RefusesMalformedDataAndTooManyCommands) {
    const char* bad[] = {"L10 10", "M10",          "M0 0 L10", "M0 0 X 5", "M0 0 A5 5 0 2 1 10 0",
                         "10 10",  "M0 0 L1e999 0"};
    for (const char* data : bad) {
        auto parsed = PathParser::parse(data, 1000);
        EXPECT_FALSE(parsed.ok()) << data;
        if (!parsed.ok()) {
            EXPECT_EQ(parsed.error().code, "malformed") << data;
        }
    }
    std::string many = "M0 0";
    for (int i = 0; i < 2000; ++i) {
        many += " L1 1";
    }
    auto limited = PathParser::parse(many, 1000);
    ASSERT_FALSE(limited.ok());
    EXPECT_NE(limited.error().message.find("too many"), std::string::npos);
}

}  // namespace
}  // namespace platform::clip
