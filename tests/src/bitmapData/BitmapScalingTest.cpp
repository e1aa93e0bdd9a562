#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/Sprite.h"
#include "src/bitmapData/BitmapManager.h"
#include "src/bitmapData/SampleIt.h"

namespace bitmapData {
namespace {

using platform::BitmapData;
using platform::BitmapDataPtr;

BitmapDataPtr opaque(int w, int h, uint32_t argb = 0xFF000000) {
    return BitmapData::create(w, h, false, argb).value();
}

// One-pixel squares of black and white.
BitmapDataPtr checkerboard(int w, int h) {
    auto b = opaque(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b->setPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x000000);
        }
    }
    return b;
}

int red(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}

TEST(BitmapManager, ResamplingHalvesWhileTheRatioLeftIsUnderAHalf) {
    struct Case {
        double ratio;
        std::vector<double> steps;
    };
    const std::vector<Case> cases = {
        {0.3, {0.5, 0.6}},
        {0.25, {0.5, 0.5}},
        {0.6, {0.6}},
        {0.5, {0.5}},
        {0.1, {0.5, 0.5, 0.5, 0.8}},
        {1, {1}},
        {2.5, {2.5}},
        // Refused: nothing to apply.
        {0, {}},
        {-0.5, {}},
        {NAN, {}},
        {INFINITY, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> steps = BitmapManager::resampleSteps(c.ratio);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.ratio;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_NEAR(steps[i], c.steps[i], 1e-12) << c.ratio << " step " << i;
        }
    }
}

TEST(BitmapManager, SizesAreRoundedAtEachStep) {
    auto source = opaque(101, 51);
    auto direct = BitmapManager::resizeBitmapData(*source, 0.3);
    ASSERT_TRUE(direct.ok());
    EXPECT_EQ(direct.value()->width(), 30);   // 30.3
    EXPECT_EQ(direct.value()->height(), 15);  // 15.3
    // 101 -> 51 -> 31 and 51 -> 26 -> 16: a pixel more than the direct reduction.
    auto stepped = BitmapManager::resampleBitmapData(*source, 0.3);
    ASSERT_TRUE(stepped.ok());
    EXPECT_EQ(stepped.value()->width(), 31);
    EXPECT_EQ(stepped.value()->height(), 16);

    auto halves = BitmapManager::reduceBitmapData(*opaque(10, 5), 0.25);
    ASSERT_TRUE(halves.ok());
    EXPECT_EQ(halves.value()->width(), 3);  // 2.5 rounds up
    EXPECT_EQ(halves.value()->height(), 1);
    auto larger = BitmapManager::resampleBitmapData(*opaque(10, 5), 1.5);
    ASSERT_TRUE(larger.ok());
    EXPECT_EQ(larger.value()->width(), 15);
    EXPECT_EQ(larger.value()->height(), 8);
}

TEST(BitmapManager, ReductionPicksPixelsAndResizingBlendsThem) {
    auto board = checkerboard(4, 4);
    auto picked = BitmapManager::reduceBitmapData(*board, 0.5);
    auto blended = BitmapManager::resizeBitmapData(*board, 0.5);
    ASSERT_TRUE(picked.ok() && blended.ok());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            int p = red(picked.value()->getPixel32(x, y));
            EXPECT_TRUE(p == 0 || p == 255) << p;
            int b = red(blended.value()->getPixel32(x, y));
            EXPECT_GT(b, 0x40) << x << "," << y;
            EXPECT_LT(b, 0xC0) << x << "," << y;
        }
    }
}

TEST(BitmapManager, TheResultIsFilledWithWhiteBeforeDrawing) {
    auto clear = BitmapData::create(4, 4, true, 0).value();
    auto onWhite = BitmapManager::resizeBitmapData(*clear, 0.5, false);
    ASSERT_TRUE(onWhite.ok());
    EXPECT_EQ(onWhite.value()->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(onWhite.value()->transparent());
    auto seeThrough = BitmapManager::resizeBitmapData(*clear, 0.5, true);
    ASSERT_TRUE(seeThrough.ok());
    EXPECT_EQ(seeThrough.value()->getPixel32(0, 0) >> 24, 0u);
}

TEST(BitmapManager, RatiosOfZeroOrLessAndEmptyResultsAreRefused) {
    auto source = opaque(10, 10);
    for (double ratio : std::vector<double>{0.0, -0.5, NAN, INFINITY}) {
        EXPECT_EQ(BitmapManager::reduceBitmapData(*source, ratio).error().code, "bad-ratio") << ratio;
        EXPECT_EQ(BitmapManager::resizeBitmapData(*source, ratio).error().code, "bad-ratio") << ratio;
        EXPECT_EQ(BitmapManager::resampleBitmapData(*source, ratio).error().code, "bad-ratio") << ratio;
    }
    // Under one pixel at the ratio asked, even though halving steps would each keep one.
    EXPECT_EQ(BitmapManager::resampleBitmapData(*source, 0.01).error().code, "size");
    EXPECT_EQ(BitmapManager::reduceBitmapData(*source, 0.04).error().code, "size");
    EXPECT_EQ(BitmapManager::resizeBitmapData(*source, 1e12).error().code, "too-large");
}

// A 40 x 20 sprite: red on its left half, blue on its right half.
platform::SpritePtr twoTone() {
    auto s = std::make_shared<platform::Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 20, 20);
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(20, 0, 20, 20);
    s->graphics().endFill();
    return s;
}

TEST(SampleIt, DrawsTheObjectScaledToTheSampleSize) {
    auto sample = SampleIt::createSample(*twoTone(), 8, 4);
    ASSERT_TRUE(sample.ok());
    auto& data = *sample.value()->bitmapData();
    EXPECT_EQ(data.width(), 8);
    EXPECT_EQ(data.height(), 4);
    EXPECT_EQ(data.getPixel32(1, 2), 0xFFFF0000u);
    EXPECT_EQ(data.getPixel32(6, 2), 0xFF0000FFu);
    EXPECT_TRUE(sample.value()->smoothing());
    EXPECT_EQ(sample.value()->pixelSnapping(), platform::PixelSnapping::Auto);
}

TEST(SampleIt, CropsAndLosesWhatLiesOutsideTheSourceSize) {
    auto cropped = SampleIt::createSample(*twoTone(), 4, 4, 20, 20);
    ASSERT_TRUE(cropped.ok());
    EXPECT_EQ(cropped.value()->bitmapData()->getPixel32(2, 2), 0xFFFF0000u);

    // Scaled up in its parent, the object is drawn unscaled over its displayed size.
    auto wide = twoTone();
    wide->setScaleX(2);
    auto sample = SampleIt::createSample(*wide, 80, 20);
    ASSERT_TRUE(sample.ok());
    EXPECT_EQ(sample.value()->bitmapData()->getPixel32(30, 10), 0xFF0000FFu);
    EXPECT_EQ(sample.value()->bitmapData()->getPixel32(60, 10) >> 24, 0u);
}

TEST(SampleIt, RefusesAnEmptyObjectOrSample) {
    auto empty = std::make_shared<platform::Sprite>();
    EXPECT_FALSE(SampleIt::createSample(*empty, 10, 10).ok());
    EXPECT_FALSE(SampleIt::createSample(*twoTone(), 0, 10).ok());
}

}  // namespace
}  // namespace bitmapData
