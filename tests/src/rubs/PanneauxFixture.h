#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/StorageRoots.h"
#include "src/rubs/Panneaux.h"
#include "src/rubs/PanneauxFull.h"
#include "src/shell/Header.h"
#include "tests/src/rubs/ScreenFixture.h"

namespace rubs::testing {

// The application started on an installed folder of the test's own: the layouts and embedded
// assets of the source tree, and the sign category files that each test writes.
class PanneauxFixture : public ScreenFixture {
  protected:
    struct Sign {
        std::string url, nom, description, commentaire;
    };

    void startOn(const std::string& device) {
        // An application of an earlier start goes before the loop its timers run on.
        if (h) {
            h->stage().removeChildren();
        }
        launcher.reset();
        app.reset();
        prepare(device);
        const std::string installed = _installed.path();
        for (const char* folder : {"handset", "tablet", "embedded"}) {
            if (!std::filesystem::exists(installed + "/" + folder)) {
                std::filesystem::create_directory_symlink(
                    std::string(ROADCODE_SOURCE_DIR) + "/assets/" + folder, installed + "/" + folder);
            }
        }
        const std::filesystem::path root =
            std::filesystem::path(platform::storageRoots().applicationStorage()).parent_path();
        platform::setStorageRoots(platform::StorageRoots(root.string(), installed));
        launch();
        ASSERT_TRUE(app) << "no application";
    }
    // Writes the file of category id with these signs.
    void writeCategory(int id, const std::vector<Sign>& signs) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<panneaux>\n  <info state=\"1\" "
            "action=\"get_panos\" catid=\"" +
            std::to_string(id) + "\"/>\n";
        for (const Sign& sign : signs) {
            text += "  <panneau url=\"" + sign.url + "\">\n    <nom>" + sign.nom +
                    "</nom>\n    <description>" + sign.description + "</description>\n    <commentaire>" +
                    sign.commentaire + "</commentaire>\n  </panneau>\n";
        }
        writeFile(id, text + "</panneaux>\n");
    }
    void writeFile(int id, const std::string& text) {
        std::filesystem::create_directories(_installed / "Assets4/p");
        std::ofstream(_installed / ("Assets4/p/get_panos_" + std::to_string(id) + ".xml")) << text;
    }
    // The shipped file of category id, as the build lays it out in the installed folder.
    void useShippedCategory(int id) {
        std::ifstream shipped(std::string(ROADCODE_INSTALLED_DIR) + "/Assets4/p/get_panos_" +
                              std::to_string(id) + ".xml");
        ASSERT_TRUE(shipped) << "category " << id << " is not built";
        writeFile(id, std::string(std::istreambuf_iterator<char>(shipped), {}));
    }
    // n signs of category 1, "a01__swf" on, named "Panneau 1" on.
    static std::vector<Sign> signs(int n) {
        std::vector<Sign> list;
        for (int i = 1; i <= n; ++i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            list.push_back({"a" + number + "__swf", "Panneau " + std::to_string(i),
                            "Explication " + std::to_string(i), ""});
        }
        return list;
    }

    std::shared_ptr<Panneaux> catalogue() { return shown<Panneaux>(1); }
    std::shared_ptr<PanneauxFull> detail() { return shown<PanneauxFull>(1); }
    double header() const {
        return appdata::AppData::headerMenuRef ? appdata::AppData::headerMenuRef->currentHeigth : 0;
    }

    // Drags the strip until the icon at index stands on the stage, taps it and lets its read land.
    void chooseCategory(size_t index) {
        auto screen = catalogue();
        ASSERT_TRUE(screen);
        ASSERT_LT(index, screen->icons().size());
        const platform::DisplayObject& icon = *screen->icons()[index].cell;
        const double stageW = h->stage().stageWidth();
        for (int i = 0; i < 10; ++i) {
            const platform::Rectangle at = icon.getBounds(&h->stage());
            if (at.x >= 0 && at.right() <= stageW) {
                break;
            }
            const double toLeft = at.x < 0 ? -1 : 1;
            h->drag(stageW * (0.5 + 0.3 * toLeft), at.y + 10, stageW * (0.5 - 0.3 * toLeft), at.y + 10, 300);
            wait(1000);
        }
        ASSERT_GE(icon.getBounds(&h->stage()).x, 0);
        ASSERT_LE(icon.getBounds(&h->stage()).right(), stageW);
        tapOn(icon);
        land();
    }
    void land() {
        ASSERT_TRUE(h->settle());
        h->advance(50);
    }

  private:
    TempFolder _installed;
};

}  // namespace rubs::testing
