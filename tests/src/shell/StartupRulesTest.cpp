#include <gtest/gtest.h>

#include "src/shell/StartupRules.h"

namespace shell {
namespace {

TEST(StartupRulesTest, ScaleFactorOfEachLayout) {
    struct Case {
        bool tablet, ios;
        double dpi;
        int w, h;
        double ratio;
    };
    const Case cases[] = {
        // Handset, iOS: by density.
        {false, true, 163, 320, 480, 1},
        {false, true, 326, 750, 1334, 2},
        {false, true, 401, 1242, 2208, 3},
        {false, true, 360, 1242, 2208, 2},
        // Handset, elsewhere: the shorter side over 320 in steps of one half, rounded down.
        {false, false, 240, 480, 800, 1.5},
        {false, false, 320, 720, 1280, 2},
        {false, false, 320, 640, 1136, 2},
        {false, false, 320, 800, 1280, 2.5},
        {false, false, 320, 960, 1280, 3},
        {false, false, 320, 600, 1024, 1.5},
        {false, false, 160, 240, 400, 0.5},
        {false, false, 160, 240, 320, 0.75},
        // Never below one half, even where the steps give nothing.
        {false, false, 120, 150, 480, 0.5},
        // Tablet, iOS: by density.
        {true, true, 132, 768, 1024, 1},
        {true, true, 264, 1536, 2048, 2},
        // Tablet, elsewhere: by the longer side.
        {true, false, 160, 800, 1400, 1},
        {true, false, 160, 800, 1401, 1.5},
        {true, false, 213, 1200, 2000, 1.5},
        {true, false, 213, 1200, 2001, 2},
        {true, false, 213, 1200, 2048, 2},
    };
    for (const Case& c : cases) {
        const double ratio = c.tablet ? StartupRules::tabletRatio(c.ios, c.dpi, c.w, c.h)
                                      : StartupRules::handsetRatio(c.ios, c.dpi, c.w, c.h);
        EXPECT_EQ(ratio, c.ratio) << (c.tablet ? "tablet " : "handset ") << (c.ios ? "iOS " : "other ")
                                  << c.dpi << " dpi " << c.w << "x" << c.h;
    }
}

TEST(StartupRulesTest, PlatformFlags) {
    struct Case {
        const char* os;
        int w, h;
        bool tablet;
        bool ios, ios7, iphoneX;
    };
    const Case cases[] = {
        {"iPhone OS 13.3 iPhone10,3", 1125, 2436, false, true, true, true},
        {"iPhone OS 12.1 iPhone11,6", 1242, 2688, false, true, true, true},
        {"iPhone OS 13.3 iPhone10,1", 640, 1136, false, true, true, false},
        {"iPhone OS 6.1.3 iPhone5,2", 1125, 2436, false, true, false, false},
        {"iPhone OS 5.1 iPod4,1", 640, 960, false, true, false, false},
        {"iPhone OS 12.4 iPad6,11", 1536, 2048, true, true, true, false},
        // The tablet layout never has the iPhone X flag, whatever the screen.
        {"iPhone OS 13.3 iPhone10,3", 1125, 2436, true, true, true, false},
        {"Linux 3.10.49-perf-g6e1c2f5", 1125, 2436, false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto flags = StartupRules::detect(c.os, c.w, c.h, c.tablet);
        EXPECT_EQ(flags.isIOS, c.ios) << c.os;
        EXPECT_EQ(flags.isIOS7p, c.ios7) << c.os;
        EXPECT_EQ(flags.isIphoneX, c.iphoneX)
            << c.os << " " << c.w << "x" << c.h << (c.tablet ? " tablet" : "");
    }
}

TEST(StartupRulesTest, LogoWidth) {
    EXPECT_EQ(StartupRules::logoWidth(1280, 720), 800);
    EXPECT_EQ(StartupRules::logoWidth(720, 1280), 620);
    EXPECT_EQ(StartupRules::logoWidth(800, 480), 700);
    EXPECT_EQ(StartupRules::logoWidth(2048, 2048), 1948);
}

}  // namespace
}  // namespace shell
