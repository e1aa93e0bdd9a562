#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/BitmapData.h"
#include "src/tirvel/outils/ScaleTool.h"

namespace tirvel::outils {
namespace {

using platform::BitmapData;
using platform::BitmapDataPtr;

// A source whose every pixel tells where it came from: red is the column, green the row. Row 1
// is half transparent, so a blending copy would show.
BitmapDataPtr numbered(int width, int height = 2) {
    auto bmp = BitmapData::create(width, height, true, 0).value();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t alpha = y == 1 ? 0x80u : 0xFFu;
            bmp->setPixel32(
                x, y,
                (alpha << 24) | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x55);
        }
    }
    return bmp;
}

// Checks every pixel of a stretched bitmap against the source column it should come from.
void expectColumns(const BitmapData& source, const BitmapData& made,
                   const std::function<int(int)>& columnAt) {
    for (int x = 0; x < made.width(); ++x) {
        for (int y = 0; y < made.height(); ++y) {
            ASSERT_EQ(made.getPixel32(x, y), source.getPixel32(columnAt(x), y)) << "x " << x << " y " << y;
        }
    }
}

struct StretchCase {
    std::string name;
    int sourceWidth;
    double w, mFrom, mTo;
    bool scaleM;
    double cutLeft, cutRight;
    int madeWidth;
    std::function<int(int)> columnAt;
};

class Scale3H : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Scale3H, PutsEverySourceColumnInItsPlace) {
    const StretchCase& c = GetParam();
    auto source = numbered(c.sourceWidth);
    auto made = ScaleTool::scale3H(*source, c.w, c.mFrom, c.mTo, c.scaleM, c.cutLeft, c.cutRight);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    const BitmapData& data = *made.value()->bitmapData();
    ASSERT_EQ(data.width(), c.madeWidth);
    ASSERT_EQ(data.height(), 2);
    expectColumns(*source, data, c.columnAt);
}

// 30 columns to 100 with the default slice: 0-14 kept, column 15 at x 15-85, 16-29 at x 86-99.
int thirtyToHundred(int x) {
    return x < 15 ? x : (x <= 85 ? 15 : x - 70);
}

INSTANTIATE_TEST_SUITE_P(
    ScaleTool, Scale3H,
    ::testing::Values(
        StretchCase{"DefaultSliceRepeated", 30, 100, -1, -1, false, 0, 0, 100, thirtyToHundred},
        StretchCase{"DefaultSliceStretched", 30, 100, -1, -1, true, 0, 0, 100, thirtyToHundred},
        // Columns 10-12 repeated over 23 columns: 8 whole copies to x 33, the right part
        // (13-29) after them, cut at x 49.
        StretchCase{"WideSliceRepeatedLastCopyWhole", 30, 50, 10, 13, false, 0, 0, 50,
                    [](int x) { return x < 10 ? x : (x < 34 ? 10 + (x - 10) % 3 : 13 + (x - 34)); }},
        // Columns 10-11 stretched over 16 columns: each one 8 wide; the right part 12-29 after.
        StretchCase{"WideSliceStretched", 30, 44, 10, 12, true, 0, 0, 44,
                    [](int x) { return x < 10 ? x : (x < 18 ? 10 : (x < 26 ? 11 : 12 + (x - 26))); }},
        // Two columns dropped on the left, three on the right: the left part (2-16) is cut
        // by the slice (15) at x 13, the right part (16-26) ends the bitmap.
        StretchCase{"CutEdges", 30, 40, -1, -1, false, 2, 3, 40,
                    [](int x) { return x < 13 ? x + 2 : (x < 29 ? 15 : 16 + (x - 29)); }},
        // 100.7 wide: 72 copies fill 71.7 columns, the right part follows at 87 and loses its
        // last column at the edge of the 100 pixels.
        StretchCase{"FractionalWidth", 30, 100.7, -1, -1, false, 0, 0, 100,
                    [](int x) { return x < 15 ? x : (x <= 86 ? 15 : x - 71); }},
        // An odd width: floor(31 / 2) = 15 is the slice, the right part is 16-30.
        StretchCase{"OddSourceToItsOwnWidth", 31, 31, -1, -1, false, 0, 0, 31, [](int x) { return x; }},
        StretchCase{"NoRoomForTheMiddle", 30, 29, -1, -1, true, 0, 0, 29,
                    [](int x) { return x < 15 ? x : x + 1; }}),
    [](const ::testing::TestParamInfo<StretchCase>& param) { return param.param.name; });

TEST(ScaleTool, RefusesWhatCannotBeStretched) {
    auto source = numbered(30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double w, mFrom, mTo;
        bool scaleM;
    };
    for (Case c :
         {Case{"empty slice", 100, 5, 5, false}, Case{"slice past the edge", 100, 20, 31, false},
          Case{"slice before the edge", 100, -2, 3, false}, Case{"thinner than a pixel", 100, 5, 5.5, false},
          Case{"narrower than the ends", 28, -1, -1, false},
          Case{"narrower than the ends, stretched", 28, -1, -1, true},
          Case{"below one pixel", 0.5, 0, 0.5, false}, Case{"not a number", nan, -1, -1, false}}) {
        EXPECT_FALSE(ScaleTool::scale3H(*source, c.w, c.mFrom, c.mTo, c.scaleM).ok()) << c.name;
    }
}

TEST(ScaleTool, BitmapsMadeFollowTheSettings) {
    auto source = numbered(30);
    auto made = ScaleTool::scale3H(*source, 60);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value()->pixelSnapping(), platform::PixelSnapping::Auto);
    EXPECT_TRUE(made.value()->smoothing());
    EXPECT_TRUE(made.value()->bitmapData()->transparent());

    ScaleTool::transparent = false;
    ScaleTool::pixSnap = platform::PixelSnapping::Always;
    auto opaque = ScaleTool::scaleH(*source, 60);
    ScaleTool::transparent = true;
    ScaleTool::pixSnap = platform::PixelSnapping::Auto;
    ASSERT_TRUE(opaque.ok());
    EXPECT_FALSE(opaque.value()->smoothing());
    EXPECT_FALSE(opaque.value()->bitmapData()->transparent());
    EXPECT_EQ(opaque.value()->pixelSnapping(), platform::PixelSnapping::Always);
}

TEST(ScaleTool, ScaleHTilesFromTheLeftAndCutsTheLastCopy) {
    auto source = numbered(100, 1);
    auto made = ScaleTool::scaleH(*source, 640);
    ASSERT_TRUE(made.ok());
    const BitmapData& data = *made.value()->bitmapData();
    ASSERT_EQ(data.width(), 640);
    expectColumns(*source, data, [](int x) { return x % 100; });
    EXPECT_FALSE(ScaleTool::scaleH(*source, 0).ok());
}

}  // namespace
}  // namespace tirvel::outils
