#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/geom/Point.h"
#include "src/modules/IResultatQcm.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class Library;
class MovieClip;
class Sprite;
class TextField;
}  // namespace platform

namespace qcm {
class MediasLoader;
}  // namespace qcm

namespace qcmdata {
class Config;
class SerieXml;
class User;
}  // namespace qcmdata

namespace tirvel::ui {
class ScrollTouchBaseQcm;
}  // namespace tirvel::ui

namespace modules {

// The results screen of a quiz run, over the layout's clip ecranResultat: a header (title, quit,
// statistics and help), three panes shown one at a time by a tab bar (the grid of every answer
// with the two review buttons and the total of faults, the faults per theme, the advice), and no
// verdict: the pass rule reaches the learner through the advice text only.
//
// The screen does nothing itself: each control sends a plain event (see IResultatQcm) that the
// question loop acts on. It writes the total of faults to MainQcm::fautesTot and the help page
// of the tab shown to MainQcm::helpID. Sizes come from the drawn parts, scaled by MainQcm::ratio.
//
// The total of faults is the number of questions 1 to N whose record entry is not right (a
// question without entry counts as a fault), whatever the theme bands count. A part the clip
// lacks is logged once and every step that needs it is skipped.
class ResultatQcm : public platform::EventDispatcher, public IResultatQcm {
  public:
    static constexpr const char* ON_FOOTER_RESULT_HELP_RQT = "ON_FOOTER_RESULT_HELP_RQT";
    static constexpr const char* kCellSymbol = "resultBtBm";
    static constexpr const char* kBandSymbol = "resultBandThem";
    static constexpr const char* kRollOverSymbol = "resultRollOv";

    ResultatQcm(const platform::Library& pLibrary, std::shared_ptr<const qcmdata::SerieXml> pXml,
                std::shared_ptr<qcmdata::User> pUser, std::shared_ptr<platform::DisplayObjectContainer> pClip,
                std::shared_ptr<const qcmdata::Config> pConfig, std::shared_ptr<qcm::MediasLoader> pLoader,
                std::shared_ptr<platform::DisplayObjectContainer> pLib = nullptr, std::string pAdvice = {});
    ~ResultatQcm() override;

    platform::EventDispatcher& events() override { return *this; }
    void makeGrilleInteractive() override;
    void makeThemes(bool pAddBands = true) override;
    void makeTotal() override;
    void makeCoaching() override;
    void adaptSurfaceToStage(bool pLandscape = false) override;
    void makeOutro() override {}
    int diapoHistoBack() const override { return _diapoHistoBack; }

    // What the tests read.
    struct Cell {
        std::shared_ptr<platform::DisplayObjectContainer> mc;
        int id = 0;
    };
    struct Band {
        std::shared_ptr<platform::DisplayObjectContainer> mc;
        std::vector<int> tabDiapRefTh;
        double refPosXSepar = 0;
        int faults = 0;
    };
    const std::vector<Cell>& cells() const { return _cells; }
    const std::vector<Band>& bands() const { return _bands; }
    int total() const { return _total; }
    int cellsPerRow() const { return _perRow; }
    int horizontalGap() const { return _hGap; }
    int verticalGap() const { return _vGap; }
    // 0 grid, 1 themes, 2 advice.
    int selectedTab() const { return _tab; }
    const tirvel::ui::ScrollTouchBaseQcm* scroller() const { return _scroller.get(); }
    std::shared_ptr<platform::DisplayObjectContainer> part(const std::string& pPath) const;

  private:
    struct View;

    void gatherParts();
    void layoutHeader();
    void layoutStatusStrip();
    void layoutTabBar();
    void wireButtons();
    void preparePanes();
    void computeGrid(bool pLandscape);
    void placeCells();
    void placeReviewButtons();
    void layoutAdvice();
    void layoutBands();
    void layoutScroller();
    void applyTextScale(platform::TextField& pTf, bool pOneLine);
    double headerHeight() const;
    std::string totalText() const;
    int countFaults() const;
    void showTab(int pTab);
    void send(const char* pType);
    void onTabClick(platform::Event& pEvent);
    void onCellClick(platform::Event& pEvent);
    void onBandRelease(platform::Event& pEvent);
    std::shared_ptr<platform::DisplayObjectContainer> makeSymbol(const char* pSymbol) const;

    const platform::Library& _library;
    std::shared_ptr<const qcmdata::SerieXml> _xml;
    std::shared_ptr<qcmdata::User> _user;
    std::shared_ptr<platform::DisplayObjectContainer> _clip;
    std::shared_ptr<const qcmdata::Config> _config;
    // Kept without use, as handed over.
    std::shared_ptr<qcm::MediasLoader> _loader;
    std::shared_ptr<platform::DisplayObjectContainer> _lib;
    std::string _advice;

    std::unique_ptr<View> _view;
    platform::Point _gridOrigin;
    platform::Point _themesOrigin;
    int _n = 0;
    int _perRow = 6;
    int _hGap = 0;
    int _vGap = 0;
    double _refCellWidth = 0;
    int _total = 0;
    int _tab = 0;
    int _diapoHistoBack = 0;
    std::vector<Cell> _cells;
    std::vector<Band> _bands;
    std::shared_ptr<platform::Sprite> _gridCt;
    std::shared_ptr<platform::Sprite> _cellCt;
    std::shared_ptr<platform::Sprite> _bandCt;
    std::unique_ptr<tirvel::ui::ScrollTouchBaseQcm> _scroller;
};

}  // namespace modules
