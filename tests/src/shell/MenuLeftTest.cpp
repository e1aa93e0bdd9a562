#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/geom/ColorTransform.h"
#include "platform/text/TextField.h"
#include "src/events/MenuLeftEvent.h"
#include "src/shell/MenuLeft.h"

namespace shell {
namespace {

using events::MenuLeftEvent;
using platform::Value;
using shell::testing::DialogFixture;

Value path(int a, int b) {
    return Value::array({Value(a), Value(b)});
}

class MenuLeftTest : public DialogFixture {
  protected:
    void SetUp() override {
        useLayout("tablet");
        load("mcItemMenuListe.svg");
        menu = std::make_shared<MenuLeft>(*library);
        h.stage().addChild(menu);
        menu->addEventListener(MenuLeftEvent::ON_MENU_CHANGE, [this](platform::Event& e) {
            picked.push_back(static_cast<MenuLeftEvent&>(e).value());
        });
    }
    void fill() {
        menu->drawIt(250, 700);
        menu->setData({{"Séries", path(3, 0)}, {"Thématique", path(3, 1)}, {"Examen", path(3, 2)}}, "series");
    }
    uint32_t rowColour(int index) const {
        return menu->row(index)->getChildByName("fd")->colorTransform().color();
    }
    uint32_t labelColour(int index) const {
        return menu->row(index)->child<platform::TextField>("tf")->getTextFormat().color.value_or(0xABCDEF);
    }

    std::shared_ptr<MenuLeft> menu;
    std::vector<Value> picked;
};

TEST_F(MenuLeftTest, ATapSelectsTheRowAndSendsItsId) {
    fill();
    EXPECT_EQ(menu->idMenu, "series");
    EXPECT_EQ(menu->rowCount(), 3);
    EXPECT_DOUBLE_EQ(menu->row(1)->y(), menu->row(0)->height());
    tapOn(*menu->row(1));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_TRUE(picked[0].looseEquals(path(3, 1)));
    EXPECT_TRUE(menu->locked(1));
    EXPECT_EQ(rowColour(1), MenuLeft::kSelectedColor);
    EXPECT_EQ(labelColour(1), MenuLeft::kSelectedTextColor);
    EXPECT_FALSE(menu->row(1)->getChildByName("separ")->visible());

    // The selected row again sends again; another row takes the selection.
    tapOn(*menu->row(1));
    tapOn(*menu->row(2));
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_FALSE(menu->locked(1));
    EXPECT_EQ(rowColour(1), MenuLeft::kRowColor);
    EXPECT_EQ(labelColour(1), MenuLeft::kLabelColor);
}

TEST_F(MenuLeftTest, SlidingOffARowSendsNothingAndKeepsTheSelection) {
    fill();
    menu->setItem(0);
    ASSERT_EQ(picked.size(), 1u);
    platform::Rectangle row = menu->row(2)->getBounds(&h.stage());
    h.press(row.x + 20, row.y + row.height / 2);
    EXPECT_EQ(rowColour(2), MenuLeft::kSelectedColor);
    h.move(row.x + 600, row.y + row.height / 2);
    h.release(row.x + 600, row.y + row.height / 2);
    EXPECT_EQ(rowColour(2), MenuLeft::kRowColor);
    EXPECT_EQ(rowColour(0), MenuLeft::kSelectedColor);
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(MenuLeftTest, TheMarkGoesToTheFirstMatchingRowOnly) {
    menu->drawIt(379, 700);
    menu->setData({{"Les panneaux", Value::array({Value("1.1"), Value("menu")})},
                   {"Les priorités", Value::array({Value("1.2"), Value("menu")})},
                   {"Encore", Value::array({Value("1.2"), Value("page")})}},
                  "Chapitre 1");
    menu->setItemHistoFl(Value("1.2"));
    EXPECT_EQ(labelColour(1), MenuLeft::kMarkedColor);
    EXPECT_EQ(labelColour(2), MenuLeft::kLabelColor);
    EXPECT_FALSE(menu->locked(1));
    menu->setItemHistoFl(Value("9.9"));
    EXPECT_EQ(labelColour(0), MenuLeft::kLabelColor);
}

TEST_F(MenuLeftTest, TheWidthIsKeptFromDrawItAndSetSizeOnlyChangesTheHeight) {
    menu->setSize(0, 500);
    EXPECT_DOUBLE_EQ(menu->width(), 0);
    menu->drawIt(250, 700);
    menu->setSize(0, 400);
    EXPECT_DOUBLE_EQ(menu->width(), 250);
    EXPECT_DOUBLE_EQ(menu->height(), 400);
    menu->setData({}, "empty");
    EXPECT_EQ(menu->idMenu, "empty");
    EXPECT_EQ(menu->rowCount(), 0);
}

TEST_F(MenuLeftTest, ShowMeOnlyAsks) {
    std::vector<bool> asked;
    menu->addEventListener(MenuLeftEvent::SHOW_ME, [&asked](platform::Event& e) {
        asked.push_back(static_cast<MenuLeftEvent&>(e).value().asBool());
    });
    menu->showMe(true);
    menu->showMe(false);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(menu->parent(), &h.stage());
}

}  // namespace
}  // namespace shell
