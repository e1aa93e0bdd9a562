#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/display/DisplayObjectContainer.h"
#include "src/shell/Footer.h"

namespace shell {
namespace {

using appdata::AppData;
using platform::DisplayObjectContainer;
using shell::testing::DialogFixture;

class FooterTest : public DialogFixture {
  protected:
    void make(const std::string& layout, double ratio = 1) {
        useLayout(layout, ratio);
        loadLayout();
        auto made = Footer::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        footer = *made;
        h.stage().addChild(footer);
    }
    std::shared_ptr<DisplayObjectContainer> part(const char* set, const char* name) const {
        return footer->set(set)->child<DisplayObjectContainer>(name);
    }

    std::shared_ptr<Footer> footer;
};

TEST_F(FooterTest, TheFooterKeyChoosesTheSet) {
    struct Case {
        const char* key;
        const char* set;
    };
    const Case cases[] = {
        {"1", Footer::kUserSel},     {"3.0", Footer::kMainSerieSel}, {"3.6", Footer::kMainSerieSel},
        {"6.1", Footer::kStats},     {"6.4", Footer::kStats},        {"7", Footer::kUserAccount},
        {"10", Footer::kCoursPages}, {"8", Footer::kHelpOnly},       {"", Footer::kHelpOnly},
        {"3.7", Footer::kHelpOnly},  {"6.0", Footer::kHelpOnly},
    };
    make("handset");
    for (const Case& c : cases) {
        footer->setFooter(c.key);
        EXPECT_EQ(footer->currentSet(), c.set) << c.key;
        EXPECT_EQ(footer->set(c.set)->parent()->name(), "_mcFooterMenuCt") << c.key;
    }
    footer->setFooter("3.2");
    EXPECT_FALSE(part(Footer::kMainSerieSel, "btDemarrer")->visible());
    footer->setFooter("1");
    EXPECT_FALSE(part(Footer::kUserSel, "btDemarrer")->visible());
    EXPECT_FALSE(part(Footer::kUserSel, "btInfoCompte")->visible());
}

TEST_F(FooterTest, TheHeightIsTheTileAtHalfTheRatioPlusTheIphoneXBand) {
    struct Case {
        const char* layout;
        double ratio;
        bool iphoneX;
        double height;
    };
    // The tile is 100 pixels high.
    const Case cases[] = {{"handset", 2, false, 100}, {"handset", 2, true, 144}, {"tablet", 1, true, 50}};
    for (const Case& c : cases) {
        useLayout(c.layout, c.ratio);
        AppData::isIphoneX = c.iphoneX;
        loadLayout();
        auto made = Footer::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        (*made)->setFooter("8");
        EXPECT_DOUBLE_EQ((*made)->height(), c.height) << c.layout << c.iphoneX;
        EXPECT_DOUBLE_EQ((*made)->y(), AppData::appH - c.height);
        (*made)->showCtMenu(false);
        EXPECT_DOUBLE_EQ((*made)->height(), c.height) << "hiding the set keeps the height";
    }
}

TEST_F(FooterTest, StatisticsTabsMarkTheCurrentOne) {
    make("handset");
    footer->iniBtStats(3);
    const char* tabs[] = {"btAide", "btHisto", "btProgress", "btThema", "btComportement"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(part(Footer::kStats, tabs[i])->alpha(), i == 3 ? 0.3 : 1) << tabs[i];
    }
    footer->iniBtStats();
    for (const char* tab : tabs) {
        EXPECT_DOUBLE_EQ(part(Footer::kStats, tab)->alpha(), 1) << tab;
    }
}

TEST_F(FooterTest, TheStartButtonFadesInFromTheLeftOfItsPlace) {
    make("handset", 2);
    footer->setFooter("1");
    auto start = part(Footer::kUserSel, "btDemarrer");
    footer->showBtStart(false);
    footer->showBtStart(false);
    EXPECT_FALSE(start->visible());
    footer->showBtStart(true);
    EXPECT_TRUE(start->visible());
    EXPECT_DOUBLE_EQ(start->alpha(), 0);
    const double from = start->x();
    h.advance(400);
    EXPECT_DOUBLE_EQ(start->alpha(), 1);
    EXPECT_NEAR(start->x() - from, 86 * 2, 1e-6);
    EXPECT_EQ(footer->startEvent(), Footer::ON_BT_START_PRESSED);
}

TEST_F(FooterTest, TextButtonsAreStretchedToTheirLabels) {
    make("handset", 2);
    auto remove = part(Footer::kUserAccount, "btSuppr");
    auto help = part(Footer::kUserAccount, "btAide");
    EXPECT_GT(remove->width(), help->width());
    auto stats = footer->set(Footer::kMainSerieSel)->getChildByName("btStats");
    auto testHelp = part(Footer::kMainSerieSel, "btAide");
    EXPECT_NEAR(stats->x(), testHelp->x() + testHelp->width() + 60, 1e-6);
}

}  // namespace
}  // namespace shell
