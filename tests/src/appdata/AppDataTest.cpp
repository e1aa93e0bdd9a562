/*
 * Checks the application-wide state kept in AppData: its initial values, the series lists, the
 * current selection, the orientation flag and the event type names. These members are static and
 * shared by the whole process, so the fixture resets them around each test. Series ids can be
 * numbers or strings, and much of the checking is that neither is turned into the other. The
 * orientation tests attach a headless stage through refStage and see whether the flag reaches it.
 */
#include <gtest/gtest.h>

#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"

namespace appdata {
namespace {

using platform::Value;

class AppDataTest : public ::testing::Test {
  protected:
    // Reset on both sides: before, so that a test does not depend on what ran earlier, and after,
    // so that changed values and the stage reference do not leak into later tests.
    void SetUp() override { AppData::reset(); }
    void TearDown() override { AppData::reset(); }
};

// These are also the values that reset() has to restore, since the fixture calls it first. A
// member with a new initial value needs its line here changed.
TEST_F(AppDataTest, MembersStartWithTheirInitialValues) {
    EXPECT_EQ(AppData::appVersionRef, 4);
    EXPECT_EQ(AppData::relativePath, "");
    EXPECT_EQ(AppData::appW, 1024);
    EXPECT_EQ(AppData::appH, 748);
    EXPECT_EQ(AppData::ratio, 1);
    EXPECT_FALSE(AppData::isIOS || AppData::isIOS7p || AppData::isIphoneX || AppData::isAndroTab);
    EXPECT_FALSE(AppData::isDesktopDebug || AppData::isKindle);
    // The fonts start swapped; the shell sets them right before any text is laid out.
    EXPECT_EQ(AppData::defaultFont, "HelveticaNeue-Bold");
    EXPECT_EQ(AppData::defaultBoldFont, "HelveticaNeue");
    EXPECT_EQ(AppData::defaultFontLight, "HelveticaNeue-Light");
    // strictEquals compares type as well as value: the initial selection is the number 1 and not
    // the string "1".
    EXPECT_TRUE(AppData::idSerieSelected.strictEquals(Value(1)));
    EXPECT_EQ(AppData::modeSerie, "base");
    EXPECT_TRUE(AppData::tabThemeIdSelected.empty());
    EXPECT_EQ(AppData::histoMode, "");
    EXPECT_FALSE(AppData::noIniThema);
    EXPECT_EQ(AppData::currentUserData(), nullptr);
    EXPECT_EQ(AppData::currentUserId, 0);
    EXPECT_TRUE(AppData::redrawHisto);
    EXPECT_TRUE(AppData::currentRubId.isNull());
    EXPECT_EQ(AppData::currentPanneauxId, 0);
    EXPECT_EQ(AppData::fileDirectory, "");
    EXPECT_FALSE(AppData::mediaDB);
    EXPECT_TRUE(AppData::tabIdSerieDb.empty());
    EXPECT_FALSE(AppData::isCoursDbLoaded);
    EXPECT_EQ(AppData::refCurrentDL, "");
    EXPECT_FALSE(AppData::orientationEnabled());
    EXPECT_EQ(AppData::headerMenuRef, nullptr);
    EXPECT_EQ(AppData::popupDL, nullptr);
    EXPECT_EQ(AppData::refAppOrient, nullptr);
    // The stage is held by a weak reference, so AppData does not keep it alive, and having no
    // stage shows as an expired pointer.
    EXPECT_TRUE(AppData::refStage.expired());
}

TEST_F(AppDataTest, SeriesListsAndThemeCodes) {
    ASSERT_EQ(AppData::tabSerieBase.size(), 45u);
    EXPECT_EQ(AppData::tabSerieBase.front(), 1);
    EXPECT_EQ(AppData::tabSerieBase.back(), 45);
    EXPECT_EQ(AppData::tabSerieOral,
              (std::vector<int>{10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010}));
    ASSERT_EQ(AppData::tabSeriePieges.size(), 12u);
    EXPECT_EQ(AppData::tabSeriePieges.front(), "p1");
    EXPECT_EQ(AppData::tabSeriePieges.back(), "p12");
    EXPECT_EQ(AppData::tabSerieRecycle, (std::vector<int>{10011, 10012, 10013}));
    EXPECT_EQ(AppData::themeCodeBaseSerie,
              (std::vector<std::string>{"L", "C", "R", "U", "D", "PS", "P", "M", "S", "E"}));
}

// Positions count from 1 and 0 means not found: 10004 is fourth in the oral list, and "p3" is
// third among the string ids. 12 and 12.0 are the same number, but the string "12" matches
// nothing. "P3" fails on case, and `true` is not taken for the number 1.
TEST_F(AppDataTest, PositionsInTheListsUseStrictEquality) {
    struct Case {
        Value id;
        int base;
        int pieges;
        int oral;
    };
    const Case cases[] = {
        {12, 12, 0, 0},   {12.0, 12, 0, 0}, {"12", 0, 0, 0},    {"p3", 0, 3, 0}, {"P3", 0, 0, 0},
        {10004, 0, 0, 4}, {0, 0, 0, 0},     {Value(), 0, 0, 0}, {true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppData::positionInList(AppData::tabSerieBase, c.id), c.base) << c.id.debugString();
        EXPECT_EQ(AppData::positionInList(AppData::tabSeriePieges, c.id), c.pieges) << c.id.debugString();
        EXPECT_EQ(AppData::positionInList(AppData::tabSerieOral, c.id), c.oral) << c.id.debugString();
    }
}

// The id can change type from one selection to the next, so a reader has to check whether it holds
// a string or a number before using it.
TEST_F(AppDataTest, TheSelectionKeepsTheIdAsItComes) {
    AppData::setSerieIdAndMode("p3", "piege");
    EXPECT_TRUE(AppData::idSerieSelected.isString());
    EXPECT_EQ(AppData::idSerieSelected.asString(), "p3");
    AppData::setSerieIdAndMode(12, "base");
    AppData::setSerieIdAndMode(10004, "oral");
    EXPECT_TRUE(AppData::idSerieSelected.strictEquals(Value(10004)));
    EXPECT_EQ(AppData::modeSerie, "oral");
}

// The layout flag is not set here, so the test counts on reset() leaving isTabletLayout off; with
// it on, the stage would not follow the flag.
TEST_F(AppDataTest, OrientationFlagInTheHandsetLayoutDrivesTheStage) {
    platform::testing::Headless headless;
    AppData::refStage = headless.stagePtr();
    AppData::setOrientationEnabled(true);
    EXPECT_TRUE(AppData::orientationEnabled());
    EXPECT_TRUE(headless.stage().autoOrients());
    AppData::setOrientationEnabled(false);
    EXPECT_FALSE(headless.stage().autoOrients());
}

TEST_F(AppDataTest, OrientationFlagIsStoredWhenTheDeviceRefuses) {
    platform::testing::Headless headless;
    platform::testing::TraceCapture trace;
    AppData::refStage = headless.stagePtr();
    // Makes the stage decline the change. The refusal shows up as a trace line only, while the
    // flag keeps the requested value, so flag and stage can differ afterwards.
    headless.stage().setAutoOrientsRefused(true);
    AppData::setOrientationEnabled(true);
    EXPECT_TRUE(AppData::orientationEnabled());
    EXPECT_TRUE(trace.contains("refused"));
    // Without a stage the flag is still stored.
    AppData::refStage.reset();
    AppData::setOrientationEnabled(false);
    EXPECT_FALSE(AppData::orientationEnabled());
}

TEST_F(AppDataTest, OrientationFlagInTheTabletLayoutIsOnlyStored) {
    platform::testing::Headless headless;
    AppData::isTabletLayout = true;
    AppData::refStage = headless.stagePtr();
    // The flag is set to the opposite of the stage's present state, so a value passed on by
    // mistake would show whichever way the stage starts.
    const bool before = headless.stage().autoOrients();
    AppData::setOrientationEnabled(!before);
    EXPECT_EQ(AppData::orientationEnabled(), !before);
    EXPECT_EQ(headless.stage().autoOrients(), before);
}

// Compares the characters and not the pointers. Listeners are matched by these strings, so two
// constants with the same text would receive each other's events.
TEST_F(AppDataTest, EventTypesHoldTheirOwnNames) {
    EXPECT_STREQ(AppData::ON_QCM_LAUNCH_REQUEST, "ON_QCM_LAUNCH_REQUEST");
    EXPECT_STREQ(AppData::ON_GO_ORIENTATION_DEFAULT, "ON_GO_ORIENTATION_DEFAULT");
    EXPECT_STREQ(AppData::ON_GO_ORIENTATION_LANDSCAPE, "ON_GO_ORIENTATION_LANDSCAPE");
    EXPECT_STREQ(AppData::ON_GOSTATS_REQUEST, "ON_GOSTATS_REQUEST");
    EXPECT_STREQ(AppData::ON_GODOSSPERSO_REQUEST, "ON_GODOSSPERSO_REQUEST");
    EXPECT_STREQ(AppData::ON_GOPREF_REQUEST, "ON_GOPREF_REQUEST");
    EXPECT_STREQ(AppData::ON_GOHELP_REQUEST, "ON_GOHELP_REQUEST");
}

}  // namespace
}  // namespace appdata
