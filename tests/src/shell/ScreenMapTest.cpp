#include <gtest/gtest.h>

#include "src/shell/ScreenMap.h"

namespace shell {
namespace {

using tirvel::display::RubPath;

struct Node {
    std::string maintitle, backtitle, footer, classRub, classTween;
};

Node nodeAt(const ScreenMap& map, const RubPath& path) {
    auto node = map.returnRubData(path);
    return {node.attribute("maintitle"), node.attribute("backtitle"), node.attribute("footer"),
            node.attribute("classRub"), node.attribute("classTween")};
}

TEST(ScreenMapTest, MainTreesOfBothLayouts) {
    const char* app = "transition.transiAppBase";
    const char* null = "tirvel.display.rubTransition.RubTransitionNull";
    struct Case {
        bool tablet;
        RubPath path;
        Node node;
    };
    const Case cases[] = {
        {false, {1}, {"Morvani", "Comptes", "1", "rubs.UserManager", "transition.RubTransitionSpecialIni"}},
        {false, {2}, {"Morvani", "Retour", "2", "rubs.MainMenu", app}},
        {false, {3}, {"MainMenuTestType", "Retour", "3", "tirvel.display.RubManager", app}},
        {false, {3, 0}, {"Les Tests", "", "3.0", "rubs.MainMenuTestType", app}},
        {false, {3, 1}, {"Séries", "", "3.1", "rubs.SerieBase", app}},
        {false, {3, 6}, {"Recyclage", "", "3.6", "rubs.SerieRecyclage", app}},
        {false,
         {5},
         {"Les panneaux", "Retour", "5", "rubs.Panneaux",
          "tirvel.display.rubTransition.RubTransitionPanneaux"}},
        {false, {6, 4}, {"Statistiques", "", "6.4", "rubs.StatsComportement", null}},
        {false,
         {9},
         {"Définition", "", "9", "rubs.PanneauxFull", "tirvel.display.rubTransition.RubTransitionPanneaux"}},
        {false, {12}, {"son", "", "10", "rubs.CoursSoundPlayer", app}},
        // The tablet's test hub is screen 3 itself, its kinds of test numbered from 0.
        {true, {3}, {"Les Tests", "", "3.0", "rubs.MainMenuTestType", app}},
        {true, {3, 0}, {"Séries", "", "3.1", "rubs.SerieBase", app}},
        {true, {3, 5}, {"Recyclage", "", "3.6", "rubs.SerieRecyclage", app}},
        {true, {3, 6}, {"", "", "", "", ""}},
        {true, {2}, {"Morvani", "Retour", "2", "rubs.MainMenu", app}},
    };
    for (const Case& c : cases) {
        auto map = ScreenMap::declare(c.tablet);
        ASSERT_TRUE(map) << map.error().describe();
        const Node node = nodeAt(*map, c.path);
        const std::string where = (c.tablet ? "tablet " : "handset ") + tirvel::display::joinRubPath(c.path);
        EXPECT_EQ(node.maintitle, c.node.maintitle) << where;
        EXPECT_EQ(node.backtitle, c.node.backtitle) << where;
        EXPECT_EQ(node.footer, c.node.footer) << where;
        EXPECT_EQ(node.classRub, c.node.classRub) << where;
        EXPECT_EQ(node.classTween, c.node.classTween) << where;
    }
}

TEST(ScreenMapTest, TheLessonTreesTakeThePlaceholdersPlaces) {
    auto map = ScreenMap::declare(false);
    ASSERT_TRUE(map);
    EXPECT_EQ(nodeAt(*map, {4}).maintitle, "Cours");
    EXPECT_EQ(nodeAt(*map, {4}).backtitle, "");
    EXPECT_EQ(nodeAt(*map, {"4", "0"}).maintitle, "Sommaire");
    EXPECT_EQ(nodeAt(*map, {"4", "0"}).backtitle, "Retour");
    EXPECT_EQ(nodeAt(*map, {4, 2.1}).classRub, "rubs.CoursMenu");
    EXPECT_EQ(nodeAt(*map, {10}).maintitle, "CoursPages");
    EXPECT_EQ(nodeAt(*map, {10, "10b"}).classRub, "rubs.CoursPage");
    EXPECT_EQ(map->rubriques().rubs().size(), 12u);
    // Each root stands where its placeholder stood, and nothing of the placeholder is left.
    std::vector<std::string> ids;
    for (const auto& rub : map->rubriques().rubs()) {
        ids.push_back(rub.attribute("id"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(map->rubriques().rubsWithId("4").size(), 1u);
    EXPECT_EQ(map->rubriques().rubsWithId("4").front().rubs().size(), 7u);
    EXPECT_EQ(map->rubriques().rubsWithId("10").front().rubs().size(), 27u);
}

TEST(ScreenMapTest, PathsResolveLoosely) {
    auto map = ScreenMap::declare(false);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->returnRubData({3, 1}).node(), map->returnRubData({"3", "1"}).node());
    EXPECT_TRUE(map->returnRubData({"03"}).empty());
    EXPECT_TRUE(map->returnRubData({2, 1}).empty());
    EXPECT_TRUE(map->returnRubData({}).empty());
    // The over-layer and the background layer are never searched.
    EXPECT_EQ(nodeAt(*map, {1}).classRub, "rubs.UserManager");
    EXPECT_EQ(map->surrub().rubsWithId("4").front().attribute("classRub"), "rubs.Help");
    EXPECT_EQ(map->fond().rubsWithId("2").front().attribute("classRub"), "BackgroundMain");
}

}  // namespace
}  // namespace shell
