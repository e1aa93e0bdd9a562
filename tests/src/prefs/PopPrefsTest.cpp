#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/XmlDocument.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/SerieConf.h"
#include "src/prefs/PopPrefs.h"
#include "src/qcmdata/Config.h"
#include "tests/src/shell/AppFixture.h"

namespace prefs {
namespace {

using appdata::AppData;
using platform::DisplayObjectContainer;

class PopPrefsTest : public shell::testing::AppFixture {
  protected:
    PopPrefs& pop() { return *AppData::popupPrefRef; }
    void tapOn(const std::string& path) {
        auto part = pop().part("ct/" + path);
        ASSERT_TRUE(part) << path;
        platform::Rectangle bounds = part->getBounds(&h->stage());
        h->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    bool onTop() { return pop().parent() && pop().stage(); }
    // The setting of the next run's engine configuration, for a numbered series.
    std::string nextRunSetting(const char* key) {
        AppData::setSerieIdAndMode(1, "base");
        auto conf = appdata::SerieConf::getXmlSerieConf();
        EXPECT_TRUE(conf);
        auto config = qcmdata::Config::parse(conf->toString());
        EXPECT_TRUE(config.ok());
        return config->getSetting(key).asBool() ? "1" : "0";
    }
    std::filesystem::path prefPath() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.path())) {
            if (entry.path().filename() == "pref") {
                return entry.path();
            }
        }
        return {};
    }
};

TEST_F(PopPrefsTest, ChoicesReachTheNextRunOnlyWhenConfirmed) {
    start("iphone8");
    EXPECT_EQ(nextRunSetting("corrFinUniq"), "0");
    pop().show();
    ASSERT_TRUE(onTop());
    EXPECT_EQ(pop().testModeToReg(), "pedago");
    tapOn("btExa");
    tapOn("checkCorr");
    tapOn("bt0");
    EXPECT_FALSE(onTop());
    EXPECT_EQ(nextRunSetting("corrFinUniq"), "0") << "cancel keeps the stored choices";

    pop().show();
    EXPECT_EQ(pop().testModeToReg(), "pedago");
    EXPECT_FALSE(pop().alwaysCorrToReg());
    tapOn("btExa");
    tapOn("checkCorr");
    tapOn("bt1");
    EXPECT_FALSE(onTop());
    EXPECT_EQ(AppData::currentUserData()->obPref.get("testMode").asString(), "exam");
    EXPECT_EQ(nextRunSetting("corrFinUniq"), "1");
    EXPECT_EQ(nextRunSetting("outilTjrsCorrigerDefault"), "1");

    // Exam, then teaching again: both keys written as shown.
    pop().show();
    EXPECT_EQ(pop().testModeToReg(), "exam");
    EXPECT_TRUE(pop().part("ct/btExa")->getChildByName("fd1")->visible());
    tapOn("btExa");
    tapOn("btPeda");
    tapOn("bt1");
    EXPECT_EQ(AppData::currentUserData()->obPref.get("testMode").asString(), "pedago");
    EXPECT_TRUE(AppData::currentUserData()->obPref.get("alwaysCorr").asBool());
}

TEST_F(PopPrefsTest, ConfirmWithoutChangesWritesNothing) {
    start("iphone8");
    const auto before = std::filesystem::exists(prefPath()) ? std::filesystem::last_write_time(prefPath())
                                                            : std::filesystem::file_time_type{};
    pop().show();
    tapOn("bt1");
    const auto after = std::filesystem::exists(prefPath()) ? std::filesystem::last_write_time(prefPath())
                                                           : std::filesystem::file_time_type{};
    EXPECT_EQ(before, after);
    EXPECT_FALSE(onTop());
}

TEST_F(PopPrefsTest, AnyOtherStoredModeOpensOnTeaching) {
    start("iphone8");
    AppData::currentUserData()->obPref.set("testMode", "EXAM");
    pop().show();
    EXPECT_EQ(pop().testModeToReg(), "pedago");
    EXPECT_TRUE(pop().part("ct/btPeda")->getChildByName("fd1")->visible());
    EXPECT_FALSE(pop().part("ct/btExa")->getChildByName("fd1")->visible());
}

TEST_F(PopPrefsTest, AFailedSaveKeepsThePopupAndTheOldValues) {
    start("iphone8");
    AppData::currentUserData()->obPref.set("testMode", "pedago");
    // A folder where the record lies: it cannot be replaced, whoever runs the test.
    const std::filesystem::path pref = prefPath();
    ASSERT_FALSE(pref.empty());
    std::filesystem::remove(pref);
    std::filesystem::create_directory(pref);
    std::filesystem::create_directory(pref / "keep");
    int failures = 0;
    pop().addEventListener(PopPrefs::SAVE_FAILED, [&](platform::Event&) { ++failures; });
    pop().show();
    tapOn("btExa");
    tapOn("bt1");
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(onTop());
    EXPECT_EQ(AppData::currentUserData()->obPref.get("testMode").asString(), "pedago");
}

TEST_F(PopPrefsTest, IphoneXDropsTheBoxAndItIsAlwaysCentred) {
    start("iphone8");
    const double drawnY = pop().part("ct")->y();
    pop().show();
    EXPECT_NEAR(pop().part("ct")->x() + pop().part("ct")->width() / 2, AppData::appW / 2.0, 0.5);
    TearDown();
    start("iphonex");
    EXPECT_DOUBLE_EQ(pop().part("ct")->y(), drawnY + 200);
}

TEST_F(PopPrefsTest, AResizeWhileOpenLaysThePopupOutAgain) {
    start("android-tablet");
    pop().show();
    h->stage().setScreenSize(1920, 1200, 48);
    ASSERT_EQ(AppData::appW, 1920);
    EXPECT_DOUBLE_EQ(pop().getChildByName("fd")->width(), AppData::appW);
    EXPECT_DOUBLE_EQ(pop().getChildByName("fd")->height(), AppData::appH);
    EXPECT_NEAR(pop().part("ct")->x() + pop().part("ct")->width() / 2, AppData::appW / 2.0, 0.5);
    // Once closed, a resize leaves it alone until the next opening lays it out.
    tapOn("bt0");
    h->stage().setScreenSize(1200, 1920, 48);
    EXPECT_DOUBLE_EQ(pop().getChildByName("fd")->width(), 1920);
}

}  // namespace
}  // namespace prefs
