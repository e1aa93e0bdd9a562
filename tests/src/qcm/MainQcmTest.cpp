/*
 * Checks how MainQcm derives its device flags and what happens when a host is put on the stage.
 * The first test feeds detectDevice a table of system strings and screen sizes. The second sets
 * the app dimensions, adds a host and reads back the stage settings, then adds another host on a
 * different device. All of this state is static in MainQcm, so it is reset around each test, while
 * within the second test it is meant to carry over from one host to the next.
 */
#include <gtest/gtest.h>

#include "platform/device/Capabilities.h"
#include "platform/display/Stage.h"
#include "platform/testing/Headless.h"
#include "src/qcm/MainQcm.h"

namespace qcm {
namespace {

class MainQcmTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQcm::reset(); }
    // The installed device profile is shared as well, so iphone8 is put back or android-small
    // would carry over into the next test.
    void TearDown() override {
        MainQcm::reset();
        platform::Capabilities::install(*platform::DeviceProfile::preset("iphone8"));
    }

    platform::testing::Headless headless{750, 1334};
};

TEST_F(MainQcmTest, DeviceDetection) {
    struct Case {
        const char* os;
        int x, y;
        bool tablet;
        MainQcm::DeviceFlags flags;
    };
    // The third flag needs the second one, a phone and a listed screen size: 1125 by 2436 raises
    // it on 13.3, but not on a tablet, nor with "6.1 fake". 1792 by 828 shows that a landscape
    // size counts too, and 1170 by 2532 that a tall screen alone is not enough.
    const Case cases[] = {
        {"Linux 4.4.153-perf+", 1080, 2436, false, {false, false, false}},
        {"iPhone OS 13.3 iPhone10,3", 1125, 2436, false, {true, true, true}},
        {"IPHONE OS 12.1 IPHONE11,8", 1792, 828, false, {true, true, true}},
        {"iPhone OS 12.4 iPhone11,6", 1242, 2688, false, {true, true, true}},
        {"iPhone OS 13.3 iPhone10,1", 750, 1334, false, {true, true, false}},
        {"iPhone OS 13.3 iPhone10,3", 1125, 2436, true, {true, true, false}},
        {"iPhone OS 6.1.4 iPhone5,2", 640, 1136, false, {true, false, false}},
        {"iPhone OS 6.1 fake", 1125, 2436, false, {true, false, false}},
        {"iPhone OS 5.1 iPhone4,1", 640, 960, false, {true, false, false}},
        {"iPhone OS 4.3 iPod4,1", 640, 960, false, {true, false, false}},
        {"iPhone OS 14.2 iPhone13,2", 1170, 2532, false, {true, true, false}},
        {"iPhone OS 12.4 iPad6,11", 1536, 2048, true, {true, true, false}},
        {"iPod touch OS 9.3", 640, 1136, false, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        EXPECT_EQ(MainQcm::detectDevice(c.os, c.x, c.y, c.tablet), c.flags);
    }
}

TEST_F(MainQcmTest, SetAppDimAndTheStageStep) {
    MainQcm::fautesTot = 7;
    MainQcm::helpID = platform::Value::array({"12", "4"});
    auto host = std::make_shared<MainQcm>();
    MainQcm::setAppDim(1125, 2436, 1.5, "HelveticaNeue", "HelveticaNeue-Bold");
    EXPECT_EQ(MainQcm::appW, 1125);
    EXPECT_EQ(MainQcm::appH, 2436);
    EXPECT_EQ(MainQcm::ratio, 1.5);
    EXPECT_EQ(MainQcm::defaultFont, "HelveticaNeue");
    EXPECT_EQ(MainQcm::defaultBoldFont, "HelveticaNeue-Bold");

    auto wait = std::make_shared<platform::Sprite>();
    wait->graphics().beginFill(0);
    // A 100 by 40 clip, so once centred its corner lies 50 left of the stage's middle and 20 above
    // it.
    wait->graphics().drawRect(0, 0, 100, 40);
    host->mcWait = wait;
    // Installed before the host is added, because the device is read at that step.
    platform::Capabilities::install(*platform::DeviceProfile::preset("iphonex"));
    headless.stage().addChild(host);
    platform::Stage& stage = headless.stage();
    EXPECT_EQ(stage.quality(), platform::StageQuality::Best);
    EXPECT_EQ(stage.align(), "TL");
    EXPECT_EQ(stage.scaleMode(), "noScale");
    EXPECT_EQ(MainQcm::refStage.lock(), headless.stagePtr());
    EXPECT_EQ(wait->x(), stage.stageWidth() / 2 - 50);
    EXPECT_EQ(wait->y(), stage.stageHeight() / 2 - 20);
    EXPECT_TRUE(MainQcm::isIOS && MainQcm::ios7rustine && MainQcm::isIphoneX);

    // The next run on another device: the flags stay raised, the previous run's values stay.
    headless.stage().removeChild(host);
    platform::Capabilities::install(*platform::DeviceProfile::preset("android-small"));
    auto next = std::make_shared<MainQcm>();
    headless.stage().addChild(next);
    EXPECT_TRUE(MainQcm::isIOS && MainQcm::ios7rustine && MainQcm::isIphoneX);
    EXPECT_EQ(MainQcm::fautesTot, 7);
    EXPECT_TRUE(MainQcm::helpID.strictEquals(platform::Value::array({"12", "4"})));
}

}  // namespace
}  // namespace qcm
