#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextFormat.h"

namespace platform {
class BitmapData;
class DisplayObjectContainer;
class Library;
class MouseEvent;
}  // namespace platform

namespace tirvel::ui {
class ButtonIcoGen;
}

namespace shell {

// The bar along the bottom of the screen, with one button set per kind of screen, chosen by the
// screen's footer key (setFooter). The shell keeps it in the display tree but invisible, so no
// button of it can be tapped; screens read its height as a bottom margin. Every button sends a
// plain event on the bar.
//
// Its view is one instance, "_mcFooter", of the library symbol "mcFooter" (its background
// holder "fd" gets the tile "bkgFoot"), and the six set symbols "mcFooterMenuUserSel",
// "mcFooterMenuMainSerieSel", "mcFooterMenuHelpOnly", "mcFooterMenuStats",
// "mcFooterMenuUserAccount" and "mcFooterMenuCoursPages", with the library bitmaps "Classe141"
// to "Classe145" as button backgrounds and "Classe160", "Classe161", "Classe175" to
// "Classe179" as icons.
class Footer : public platform::Sprite {
  public:
    static constexpr const char* ON_BT_START_PRESSED = "ON_BT_START_PRESSED";
    static constexpr const char* ON_BT_START_THEMA_PRESSED = "ON_BT_START_THEMA_PRESSED";
    static constexpr const char* ON_BT_USERINFO_PRESSED = "ON_GODOSSPERSO_REQUEST";
    static constexpr const char* ON_GOSTATS_REQUEST = "ON_GOSTATS_REQUEST";
    static constexpr const char* ON_GOPREF_REQUEST = "ON_GOPREF_REQUEST";
    static constexpr const char* ON_GOHELP_REQUEST = "ON_GOHELP_REQUEST";
    static constexpr const char* ON_GOSTATSH_REQUEST = "ON_GOSTATSH_REQUEST";
    static constexpr const char* ON_GOSTATSP_REQUEST = "ON_GOSTATSP_REQUEST";
    static constexpr const char* ON_GOSTATST_REQUEST = "ON_GOSTATST_REQUEST";
    static constexpr const char* ON_GOSTATSC_REQUEST = "ON_GOSTATSC_REQUEST";
    static constexpr const char* ON_GOCOURS_PGBACK = "ON_GOCOURS_PGBACK";
    static constexpr const char* ON_GOCOURS_PGNEXT = "ON_GOCOURS_PGNEXT";
    static constexpr const char* ON_DELETE_USER_REQUEST = "ON_DELETE_USER_REQUEST";

    static constexpr const char* kSymbol = "mcFooter";
    // The sets, by the symbol that draws each.
    static constexpr const char* kUserSel = "mcFooterMenuUserSel";
    static constexpr const char* kMainSerieSel = "mcFooterMenuMainSerieSel";
    static constexpr const char* kHelpOnly = "mcFooterMenuHelpOnly";
    static constexpr const char* kStats = "mcFooterMenuStats";
    static constexpr const char* kUserAccount = "mcFooterMenuUserAccount";
    static constexpr const char* kCoursPages = "mcFooterMenuCoursPages";

    // Builds the bar and its six sets from the layout's library; an error naming the symbol,
    // part or bitmap that is missing. Reads the scale factor, appH, the iPhone X flag and the
    // bold font from the data store.
    static platform::Result<std::shared_ptr<Footer>> create(const platform::Library& library);

    Footer();
    ~Footer() override;

    void setFooter(const std::string& pId);
    void showBtStart(bool pEtat, const std::string& pStartEvent = ON_BT_START_PRESSED);
    void showCtMenu(bool pEtat);
    void showBtCours(bool pBack = true, bool pNext = true);
    void iniBtStats(int pExcept = -1);

    // The set shown now (its symbol name), empty when none.
    const std::string& currentSet() const { return _current; }
    std::shared_ptr<platform::DisplayObjectContainer> set(const std::string& symbol) const;
    const std::string& startEvent() const { return _startEvent; }

  private:
    platform::Status build(const platform::Library& library);
    platform::Status buildBackground(const platform::Library& library);
    platform::Status buildStatsTabs(const platform::Library& library);
    platform::Status buildTextButtons(const platform::Library& library);
    platform::Status buildIconButtons(const platform::Library& library);
    void placeIconButtons();
    std::shared_ptr<platform::DisplayObjectContainer> button(const std::string& set, const char* name) const;
    void onTap(platform::MouseEvent& event);
    void send(const char* type);

    std::shared_ptr<platform::DisplayObjectContainer> _mcFooter;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::Sprite> _mcFooterMenuCt;
    std::map<std::string, std::shared_ptr<platform::DisplayObjectContainer>> _sets;
    std::shared_ptr<tirvel::ui::ButtonIcoGen> btStats;
    std::shared_ptr<tirvel::ui::ButtonIcoGen> btPgBack;
    std::shared_ptr<tirvel::ui::ButtonIcoGen> btPgNext;
    platform::TextFormat tFormatBt;
    std::string _startEvent;
    std::string _current;
};

}  // namespace shell
