#include <gtest/gtest.h>

#include <string>

#include "platform/clip/ClipParser.h"
#include "platform/clip/PaintCost.h"

namespace platform::clip {
namespace {

// A document of `size` x `size` whose symbol r<levels> expands, `fan` uses a level, to
// fan^levels half-transparent squares of side `side`; the top use is scaled by `scale`. Without a
// stage the document is a library of classes and its main timeline is empty.
std::string reuse(int levels, int fan, double side, double scale, bool stage = true) {
    const int size = 750;
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1")";
    if (stage) {
        svg += " width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) + "\"";
    }
    svg += "><defs><symbol id=\"r0\"><rect width=\"" + std::to_string(side) + "\" height=\"" +
           std::to_string(side) + "\" fill=\"#336699\" fill-opacity=\"0.5\"/></symbol>";
    for (int level = 1; level <= levels; ++level) {
        svg += "<symbol id=\"r" + std::to_string(level) + "\"";
        // A library's symbols are made by code, by their class names.
        svg += stage ? ">" : " rc:class=\"r" + std::to_string(level) + "\">";
        for (int i = 0; i < fan; ++i) {
            svg += "<use href=\"#r" + std::to_string(level - 1) + "\"/>";
        }
        svg += "</symbol>";
    }
    svg += "</defs>";
    if (stage) {
        svg += "<use href=\"#r" + std::to_string(levels) + "\" transform=\"scale(" + std::to_string(scale) +
               ")\"/>";
    }
    return svg + "</svg>";
}

// n full-stage rectangles, each on its own frame or all on the first.
std::string backgrounds(int n, bool ownFrames) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="750")"
                      R"( height="1334" rc:frameCount=")" +
                      std::to_string(n) + "\">";
    for (int i = 1; i <= n; ++i) {
        svg += "<rect width=\"750\" height=\"1334\" fill=\"#FFFFFF\" rc:frames=\"" +
               std::to_string(ownFrames ? i : 1) + "\"/>";
    }
    return svg + "</svg>";
}

// The cost of drawing follows the area that a document's shapes cover once every reuse is
// expanded: a small document within every other limit that would paint the stage over and
// over again is refused as it is read, whatever size it would later be drawn at.
TEST(PaintCost, ADocumentThatPaintsTheStageOverAndOverIsRefused) {
    struct Case {
        const char* what;
        std::string svg;
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {"16,384 stage-sized squares by reuse", reuse(7, 4, 750, 1),
         "the document paints 16384 times the area of the stage, more than the limit of 32"},
        {"the same squares drawn at a hundredth", reuse(7, 4, 750, 0.01), nullptr},
        {"16,384 small squares", reuse(7, 4, 2, 1), nullptr},
        {"a library symbol that paints a screen 64 times", reuse(4, 4, 1024, 1, false),
         "symbol \"r3\" paints 64 times the area of the stage"},
        {"one background on each of 60 frames", backgrounds(60, true), nullptr},
        {"60 backgrounds on one frame", backgrounds(60, false), "the document paints 60 times"},
        {"squares far off the stage count once each at most", reuse(2, 4, 1e6, 1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = ClipParser::parse(std::string_view(c.svg));
        if (!c.refusal) {
            EXPECT_TRUE(doc.ok()) << doc.error().describe();
            continue;
        }
        ASSERT_FALSE(doc.ok());
        EXPECT_EQ(doc.error().code, "too-large");
        EXPECT_NE(doc.error().message.find(c.refusal), std::string::npos) << doc.error().message;
    }
}

TEST(PaintCost, AreasFollowTransformsKeysAndFrames) {
    const std::string svg =
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="100" height="100")SVG"
        R"SVG( rc:frameCount="3"><defs><symbol id="sq" rc:class="sq"><rect width="10" height="10"/></symbol></defs>)SVG"
        R"SVG(<use href="#sq" rc:frames="1" transform="scale(2)"/>)SVG"
        R"SVG(<use href="#sq" rc:frames="2-3"><rc:key frame="3" transform="scale(3)"/></use>)SVG"
        R"SVG(<rect rc:frames="1-2" x="10" y="10" width="20" height="5" stroke="#000000" stroke-width="2"/></svg>)SVG";
    auto doc = ClipParser::parse(std::string_view(svg));
    ASSERT_TRUE(doc.ok()) << doc.error().describe();
    EXPECT_DOUBLE_EQ(PaintCost::symbolArea(**doc, 0), 100);
    // Frame 2: the keyed square at its largest (900) and the stroked rectangle (22 x 7).
    EXPECT_DOUBLE_EQ(PaintCost::rootArea(**doc), 900 + 22 * 7);
    // The stage's edges clip what the document's own shapes paint.
    const std::string offStage =
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)SVG"
        R"SVG(<rect x="-50" y="90" width="1000" height="1000"/><g transform="translate(95 0)">)SVG"
        R"SVG(<rect width="10" height="10"/></g></svg>)SVG";
    auto clipped = ClipParser::parse(std::string_view(offStage));
    ASSERT_TRUE(clipped.ok()) << clipped.error().describe();
    EXPECT_DOUBLE_EQ(PaintCost::rootArea(**clipped), 100 * 10 + 5 * 10);
    EXPECT_DOUBLE_EQ(PaintCost::referenceArea(**doc), 100 * 100);
}

}  // namespace
}  // namespace platform::clip
