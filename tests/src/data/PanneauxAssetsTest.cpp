#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/clip/ClipParser.h"
#include "platform/data/XmlDocument.h"
#include "platform/storage/FileSystem.h"
#include "src/data/DataFixe.h"
#include "src/data/PanneauxAssets.h"

namespace data {
namespace {

using platform::XmlDocument;
using platform::XmlElement;

std::string categoryPath(int category) {
    return std::string(ROADCODE_INSTALLED_DIR) + "/Assets4/p/get_panos_" + std::to_string(category) + ".xml";
}

struct Category {
    int id = 0;
    std::string text;
    XmlDocument document = XmlDocument::create("missing");
};

// The 15 shipped category files, read as the catalogue reads them.
const std::vector<Category>& shippedCategories() {
    static const std::vector<Category> categories = [] {
        std::vector<Category> all;
        for (int id = 1; id <= 15; ++id) {
            Category category{id};
            auto text = platform::FileSystem::readText(categoryPath(id));
            EXPECT_TRUE(text.ok()) << categoryPath(id);
            if (!text.ok()) {
                continue;
            }
            category.text = *text;
            auto parsed = XmlDocument::parse(category.text);
            EXPECT_TRUE(parsed.ok()) << categoryPath(id);
            if (parsed.ok()) {
                category.document = std::move(*parsed);
            }
            all.push_back(std::move(category));
        }
        return all;
    }();
    return categories;
}

std::string asText(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(PanneauxAssets, FindsPicturesByTheirWholeClassNameOnly) {
    const std::string icon = DataFixe::mainPanneauxXML().root().child("cat").attribute("urlP");
    struct Case {
        std::string name;
        bool found;
    };
    const std::vector<Case> cases = {
        {"Main_Panneaux_Assets_pa_a01__swf", true},
        {PanneauxAssets::signClassName("g02_2__swf"), true},
        {PanneauxAssets::signClassName("c9__swf"), true},
        {icon, true},
        {"", false},
        {"Main_Panneaux_Assets_pa_", false},
        {"Main_Panneaux_Assets_pa_a01", false},
        {"Main_Panneaux_Assets_pa_a01__swf ", false},
        {"main_panneaux_assets_pa_a01__swf", false},
        {"Main_Panneaux_Assets_pa_a99__swf", false},
        {"data.VignetteSerie_vignS1", false},
    };
    for (const Case& c : cases) {
        std::span<const uint8_t> bytes = PanneauxAssets::bytesOf(c.name);
        EXPECT_EQ(!bytes.empty(), c.found) << c.name;
        if (c.found) {
            EXPECT_TRUE(asText(bytes).starts_with("<?xml")) << c.name;
        }
    }
    EXPECT_NE(asText(PanneauxAssets::bytesOf(icon)),
              asText(PanneauxAssets::bytesOf("Main_Panneaux_Assets_pa_a01__swf")));
}

TEST(PanneauxAssets, EveryEntryIsFoundUnderItsOwnName) {
    // The look-up is a binary search: an entry out of order or named twice would hide others.
    const auto& table = PanneauxAssets::entries();
    ASSERT_FALSE(table.empty());
    for (const auto& entry : table) {
        std::span<const uint8_t> bytes = PanneauxAssets::bytesOf(entry.className);
        EXPECT_EQ(bytes.data(), entry.bytes.data()) << entry.className;
    }
}

TEST(PanneauxAssets, PicturesAreOneFrameDocumentsOfTheCellSizeThatDeclareNoClassAndRunNothing) {
    for (const auto& entry : PanneauxAssets::entries()) {
        auto document = platform::clip::ClipParser::parse(entry.bytes);
        ASSERT_TRUE(document.ok()) << entry.className << ": " << document.error().describe();
        const auto& doc = **document;
        EXPECT_EQ(doc.width, PanneauxAssets::kDesignSize) << entry.className;
        EXPECT_EQ(doc.height, PanneauxAssets::kDesignSize) << entry.className;
        if (doc.root.timeline) {
            EXPECT_EQ(doc.root.timeline->frameCount, 1) << entry.className;
            EXPECT_TRUE(doc.root.timeline->actions.empty()) << entry.className;
        }
        for (const auto& symbol : doc.symbols) {
            EXPECT_TRUE(symbol.className.empty()) << entry.className << " declares " << symbol.className;
            EXPECT_FALSE(symbol.timeline && !symbol.timeline->actions.empty()) << entry.className;
        }
        EXPECT_TRUE(doc.sounds.empty()) << entry.className;
    }
}

TEST(PanneauxCategories, TheListNamesTheFifteenCategoriesInOrderWithATitleAndAnIcon) {
    const std::vector<XmlElement> cats = DataFixe::mainPanneauxXML().root().children("cat");
    ASSERT_EQ(cats.size(), 15u);
    std::set<std::string> icons;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        EXPECT_EQ(cats[i].attribute("id"), std::to_string(i + 1));
        EXPECT_FALSE(cats[i].child("titre").text().empty()) << i + 1;
        const std::string icon = cats[i].attribute("urlP");
        EXPECT_FALSE(PanneauxAssets::bytesOf(icon).empty()) << icon;
        EXPECT_TRUE(icons.insert(icon).second) << icon << " twice";
    }
}

TEST(PanneauxCategories, EachFileKeepsTheCatalogueFormat) {
    ASSERT_EQ(shippedCategories().size(), 15u);
    std::set<std::string> urls;
    for (const Category& category : shippedCategories()) {
        SCOPED_TRACE("category " + std::to_string(category.id));
        EXPECT_TRUE(category.text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const XmlElement root = category.document.root();
        ASSERT_EQ(root.name(), "panneaux");
        const std::vector<XmlElement> children = root.children();
        ASSERT_GE(children.size(), 4u);
        EXPECT_EQ(children[0].name(), "info");
        EXPECT_EQ(children[0].attributes(),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"state", "1"}, {"action", "get_panos"}, {"catid", std::to_string(category.id)}}));
        EXPECT_TRUE(children[0].children().empty());
        for (std::size_t i = 1; i < children.size(); ++i) {
            const XmlElement& sign = children[i];
            ASSERT_EQ(sign.name(), "panneau");
            const std::string url = sign.attribute("url");
            EXPECT_EQ(sign.attributes().size(), 1u) << url;
            EXPECT_TRUE(url.ends_with("__swf")) << url;
            EXPECT_TRUE(urls.insert(url).second) << url << " shown twice";
            EXPECT_FALSE(PanneauxAssets::bytesOf(PanneauxAssets::signClassName(url)).empty()) << url;
            std::vector<std::string> fields;
            for (const XmlElement& field : sign.children()) {
                fields.push_back(field.name());
            }
            EXPECT_EQ(fields, (std::vector<std::string>{"nom", "description", "commentaire"})) << url;
            const std::string name = sign.child("nom").text();
            EXPECT_FALSE(name.empty()) << url;
            EXPECT_EQ(name.find('\n'), std::string::npos) << url;
        }
    }
}

TEST(PanneauxCategories, TheDangerCategoryIsCompleteAndTheTextsCoverEveryForm) {
    ASSERT_EQ(shippedCategories().size(), 15u);
    std::vector<std::string> dangers;
    for (const XmlElement& sign : shippedCategories()[0].document.root().children("panneau")) {
        dangers.push_back(sign.attribute("url"));
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 28; ++n) {
        expected.push_back((n < 10 ? "a0" : "a") + std::to_string(n) + "__swf");
    }
    EXPECT_EQ(dangers, expected);

    // The detail screen shows a sign without any text, a list, and a remark.
    bool empty = false, list = false, remark = false;
    for (const Category& category : shippedCategories()) {
        for (const XmlElement& sign : category.document.root().children("panneau")) {
            const std::string description = sign.child("description").text();
            const std::string comment = sign.child("commentaire").text();
            empty = empty || (description.empty() && comment.empty());
            list = list || description.find("\n- ") != std::string::npos;
            remark = remark || !comment.empty();
        }
    }
    EXPECT_TRUE(empty);
    EXPECT_TRUE(list);
    EXPECT_TRUE(remark);
}

}  // namespace
}  // namespace data
