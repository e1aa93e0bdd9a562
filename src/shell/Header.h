#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextFormat.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class Library;
class MouseEvent;
class TextField;
}  // namespace platform

namespace shell {

// The bar across the top of every menu screen: the back button labelled with the screen it
// leads back to, the screen's title, and up to three icons (help, preferences and, in the tablet
// layout, statistics). On iOS 7 and later it also covers the status bar area. The shell passes
// it each screen's texts (setData) and footer key (setHeaderBt); a screen that wants other texts
// on the next screen calls forceTitle before its move, and they survive exactly one setData.
//
// Its view is one instance, "mc_header", of the library symbol "mcHeader": the background "fd",
// the separator "separ", the back button "bt" (background "fd", label "tf", hit rectangle
// "touchZone"), the title "tfTitre", the icon group "ctIco" ("btHelp", "btPref", "btStats") and
// the status strip "ios7Status".
class Header : public platform::Sprite {
  public:
    static constexpr const char* BACK_REQUEST = "headerSendBackRequest";
    static constexpr const char* ON_GOHELP_REQUEST = "ON_GOHELP_REQUEST";
    static constexpr const char* ON_GOSTATS_REQUEST = "ON_GOSTATS_REQUEST";
    static constexpr const char* SHOW_PREF = "SHOW_PREF";
    static constexpr const char* ADD_USER_REQUEST = "ADD_USER_REQUEST";

    static constexpr const char* kSymbol = "mcHeader";
    static constexpr const char* kProductName = "Morvani";
    static constexpr uint32_t kProductFirstColor = 0x219BED;
    static constexpr uint32_t kProductSecondColor = 0x16C757;
    static constexpr uint32_t kTitleColorAfterProduct = 0x666666;
    static constexpr uint32_t kTabletTitleColorAfterProduct = 0x000000;
    static constexpr uint32_t kBackPressedColor = 0x666666;
    static constexpr uint32_t kBackReleasedColor = 0x999999;
    // The bar's background colour, as drawn; a status strip that the system does not have is
    // painted in it so that it never shows over the bar.
    static constexpr uint32_t kBarColor = 0xFFFFFF;
    static constexpr uint32_t kIphoneXStripColor = 0xFFFFFF;

    // Builds the bar from the layout's library; an error when the symbol is missing or lacks
    // one of its parts. Reads the scale factor, the application size, the iOS flags and the
    // fonts from the data store, so the shell sets them first.
    static platform::Result<std::shared_ptr<Header>> create(const platform::Library& library);

    Header();
    ~Header() override;

    // The background's height plus, on iOS 7 and later, the status strip's; fixed when built.
    int currentHeigth = 0;

    void setSize(double pW, double pH);
    void setData(const std::string& pBtTitle, const std::string& pMainTitle, bool pShowBt = true,
                 bool pConfirmFirst = false, bool pEmptyAll = false);
    void forceTitle(const std::string& pMainTitle = "", const std::string& pBtBackTitle = "Retour");
    void setHeaderBt(const std::string& pId);
    void showBtPref();
    void showBtNewAccount(bool pShow);

    // The parts the shell and the tests read.
    std::shared_ptr<platform::DisplayObjectContainer> header() const;
    std::shared_ptr<platform::TextField> title() const;
    std::shared_ptr<platform::TextField> backLabel() const;
    std::shared_ptr<platform::DisplayObjectContainer> backButton() const;
    std::shared_ptr<platform::DisplayObject> icon(const char* name) const;
    bool titleForced() const { return _forceTitle; }

  private:
    struct View;

    platform::Status build(const platform::Library& library);
    void buildTitle();
    void buildBackButton();
    void buildIcons();
    void coverStatusStrip();
    void paintProductName();
    double titleWidthFor(double width) const;
    void onBackDown(platform::MouseEvent& event);
    void onBackUp(platform::MouseEvent& event);
    void onBackClick(platform::MouseEvent& event);
    void onIconClick(platform::MouseEvent& event);

    std::unique_ptr<View> _view;
    platform::TextFormat tFormatTitre;
    platform::TextFormat tFormatRetour;
    bool _forceTitle = false;
    bool _showPref = false;
    // The icon group's width with all three icons, kept so that hiding some moves none.
    double _iconGroupWidth = 0;
};

}  // namespace shell
