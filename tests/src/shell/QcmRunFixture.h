#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/data/Amf3Writer.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PopLoad.h"
#include "src/shell/IQcmLauncher.h"
#include "src/shell/Popup.h"
#include "src/tirvel/display/RubManager.h"

namespace shell::testing {

// A quiz launcher that records what the shell asks of it; its start does what the test says
// (nothing, by default: the run stays open until the test closes it).
class FakeQcmLauncher : public IQcmLauncher {
  public:
    FakeQcmLauncher() : view(std::make_shared<platform::Sprite>()) {}

    std::shared_ptr<platform::Sprite> display() override { return view; }
    int& waitForIt() override { return frames; }
    void loadSerieConfAndLaunch() override {
        ++launches;
        framesAtLaunch = frames;
        if (onLaunch) {
            onLaunch(*this);
        }
    }
    // Ends the run the way the launcher does: the event on its display container.
    void send(const char* type) {
        platform::Event event(type);
        view->dispatchEvent(event);
    }

    std::shared_ptr<platform::Sprite> view;
    int frames = -1;
    int launches = 0;
    int framesAtLaunch = -1;
    std::function<void(FakeQcmLauncher&)> onLaunch;
};

// The application started with fake launchers, a pack folder the test fills, and helpers to
// answer the prompts as the learner would.
class QcmRunFixture : public AppFixture {
  protected:
    // Starts the application with this fixture's launchers and a content server that refuses.
    void start(const std::string& device) {
        MainApp::setQcmLauncherMaker([this] {
            auto made = std::make_shared<FakeQcmLauncher>();
            made->onLaunch = onLaunch;
            made_.push_back(made);
            return made;
        });
        // Nothing listens there: a download that a prompt starts fails without leaving the machine.
        appdata::PopLoad::contentHost = "127.0.0.1:9";
        appdata::PopLoad::contentFallbackHost = "127.0.0.1:9";
        made_.clear();
        AppFixture::start(device);
    }
    void TearDown() override {
        MainApp::setQcmLauncherMaker(nullptr);
        appdata::PopLoad::contentHost = _host;
        appdata::PopLoad::contentFallbackHost = _fallbackHost;
        made_.clear();
        AppFixture::TearDown();
    }

    // The newest launcher made.
    std::shared_ptr<FakeQcmLauncher> launcherMade() { return made_.empty() ? nullptr : made_.back().lock(); }
    int launchersMade() const { return static_cast<int>(made_.size()); }

    // A series pack that passes the probe: the table and a one-question series XML.
    static std::string packFile(const std::string& id) {
        std::string folder = appdata::AppData::fileDirectory;
        if (!folder.empty() && folder.back() != '/') {
            folder += '/';
        }
        return folder + "s" + id + ".db";
    }
    static void addPack(const std::string& id) {
        auto db = platform::SqlConnection::openReadWrite(packFile(id));
        ASSERT_TRUE(db) << db.error().describe();
        ASSERT_TRUE(
            db->execute("CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, "
                        "filedata BLOB)"));
        const std::string serie =
            R"(<morvanixml><info themes="L"/><diapo nodiapo="1" diapoid="l-1" themecode="L" brps="A">)"
            R"(<q txt="Je passe" A="OUI" B="NON" C="" D=""/></diapo></morvanixml>)";
        auto bytes = platform::Amf3Writer::encode(platform::Value(serie));
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(
            db->execute("INSERT INTO serie VALUES ('serie.xml', 'xml', 0, ?)", {platform::SqlValue(*bytes)}));
    }

    // A choice screen's request: the series and the mode stored, then the request sent on the
    // screen shown.
    void request(const platform::Value& id, const std::string& mode) {
        appdata::AppData::setSerieIdAndMode(id, mode);
        auto screen = app->mainRubManager()->getCurrentInternalRub();
        ASSERT_TRUE(screen);
        platform::Event event(appdata::AppData::ON_QCM_LAUNCH_REQUEST);
        screen->sprite()->dispatchEvent(event);
    }
    // Frames at the menu's rate, enough for the two-frame wait and the start.
    void frames(int n) { h->advanceFrames(n); }

    bool shown(const platform::DisplayObject* popup) const { return popup && popup->parent() == app.get(); }
    bool dialogShown() const { return shown(app->popup().get()); }
    bool downloadShown() const { return shown(app->popupDL().get()); }
    // What the dialog says: "tfTitre", "tfDescription", or a button's label.
    std::string dialogText(const char* field) const {
        auto ct = app->popup()->ct();
        auto found = ct ? ct->getChildByName(field) : nullptr;
        if (auto* text = dynamic_cast<platform::TextField*>(found.get())) {
            return text->text();
        }
        auto* button = dynamic_cast<platform::DisplayObjectContainer*>(found.get());
        auto label = button ? button->getChildByName("tf") : nullptr;
        auto* tf = dynamic_cast<platform::TextField*>(label.get());
        return tf ? tf->text() : "?";
    }
    // The learner presses a dialog button: "bt0" cancel, "bt1" confirm.
    void pressDialog(const char* button) { press(*app->popup(), button); }
    static void press(const platform::DisplayObjectContainer& popup, const char* button) {
        auto ct = popup.getChildByName("ct");
        auto* content = dynamic_cast<platform::DisplayObjectContainer*>(ct.get());
        ASSERT_TRUE(content);
        auto bt = content->getChildByName(button);
        ASSERT_TRUE(bt) << button;
        platform::MouseEvent click(platform::MouseEvent::CLICK);
        bt->dispatchEvent(click);
    }
    // An outcome of the download popup, as it sends them.
    void downloadSends(const char* type) {
        platform::Event event(type);
        app->popupDL()->dispatchEvent(event);
    }

    std::function<void(FakeQcmLauncher&)> onLaunch;

  private:
    std::string _host = appdata::PopLoad::contentHost;
    std::string _fallbackHost = appdata::PopLoad::contentFallbackHost;
    // Weak: the shell alone decides how long a launcher lives.
    std::vector<std::weak_ptr<FakeQcmLauncher>> made_;
};

}  // namespace shell::testing
