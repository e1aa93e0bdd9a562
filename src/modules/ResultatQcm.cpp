/*
 * Runs the results screen of a quiz: a grid of numbered cells, a list of themes with their fault
 * counts, and advice boxes, with three tabs choosing the visible pane. The constructor collects
 * the clip's named parts into View, scales and places the fixed ones and computes the grid gaps.
 * makeGrilleInteractive, makeThemes, makeTotal and makeCoaching then fill the panes, and
 * adaptSurfaceToStage lays them out again for the current stage size. Button and cell clicks leave
 * as events through send, while releasing a theme band lights its questions in the grid.
 */
#include "src/modules/ResultatQcm.h"

#include <cmath>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/QcmUtils.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"
#include "src/tirvel/ui/ScrollTouchBaseQcm.h"

namespace modules {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::TextField;
using qcm::MainQcm;
using qcm::QcmUtils;

namespace {

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;
using TextPtr = std::shared_ptr<TextField>;

constexpr const char* kLightFont = "HelveticaNeue-Light";
// The trailing space belongs to the separator: "A\n\n B" splits in two, "A\n\nB" stays whole.
constexpr const char* kAdviceSeparator = "\n\n ";
// Height before scaling; layoutStatusStrip multiplies it by the screen ratio.
constexpr double kIphoneXStripHeight = 44;
constexpr uint32_t kIphoneXStripColor = 0xFFFFFF;

// Drops the fraction toward zero, so 11.6 gives 11 and cell gaps stay whole numbers.
int truncated(double v) {
    return static_cast<int>(std::trunc(v));
}
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}
// The type test comes first, so a value that is not a boolean counts as false and asBool is not
// called on it.
bool isTrue(const platform::Value& v) {
    return v.isBoolean() && v.asBool();
}
// Pads to at least two digits: 7 gives "07", 12 stays "12" and 100 stays "100".
std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}
// Replaces the static helpID as a whole, so the page set last is the one in force.
void setHelpPage(const char* page) {
    MainQcm::helpID = platform::Value::array({"12", page});
}
// Cuts the text at each separator and keeps what follows the last one. The result has at least one
// piece, even for an empty text, which lets makeCoaching read pieces[0] unchecked.
std::vector<std::string> splitAdvice(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(kAdviceSeparator, start)) != std::string::npos;
         start = at + std::char_traits<char>::length(kAdviceSeparator)) {
        pieces.push_back(text.substr(start, at - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

// Every part of ecranResultat the screen reaches by name; a part the clip lacks stays empty.
struct ResultatQcm::View {
    // Null pointers are normal values in this struct. Each use elsewhere has to test the part
    // first.
    ContainerPtr header, ctIco, btGoStats, btHelp, btQuit;
    DisplayObjectPtr headerFd, ios7Status;
    TextPtr tfTitre;
    ContainerPtr footerMenu;
    DisplayObjectPtr footerFd;
    // Indexed as grid, themes, advice; panes() and the help pages in onTabClick follow the same
    // order.
    ContainerPtr tabs[3];
    ContainerPtr mcGrille, btCorrAll, btCorrErr, btShare;
    DisplayObjectPtr grilleFd;
    TextPtr grilleTf, corrAllTf, corrErrTf;
    ContainerPtr mcThemes, mcTf;
    DisplayObjectPtr themesFd;
    TextPtr themesTf, legende0, legende1;
    ContainerPtr mcConseils;
    DisplayObjectPtr conseilsFd;
    TextPtr conseilsTf;
    ContainerPtr comment[2];
    DisplayObjectPtr commentFd[2];
    TextPtr commentTf[2];
    // Holds the first name that was not found; later misses don't overwrite it.
    std::string missing;

    template <class T = DisplayObjectContainer>
    std::shared_ptr<T> find(const ContainerPtr& parent, const char* name) {
        std::shared_ptr<T> part = parent ? parent->child<T>(name) : nullptr;
        if (!part && missing.empty()) {
            missing = name;
        }
        return part;
    }
    // Maps a tab index to its pane: 0 is the grid, 1 the themes, and any other index the advice.
    ContainerPtr panes(int i) const { return i == 0 ? mcGrille : i == 1 ? mcThemes : mcConseils; }
};

// The order of the steps matters. Parts are gathered before they are touched, the reference cell
// is measured before computeGrid divides the row width, and the header and status strip are placed
// before computeGrid reads headerHeight.
ResultatQcm::ResultatQcm(const platform::Library& pLibrary, std::shared_ptr<const qcmdata::SerieXml> pXml,
                         std::shared_ptr<qcmdata::User> pUser, ContainerPtr pClip,
                         std::shared_ptr<const qcmdata::Config> pConfig,
                         std::shared_ptr<qcm::MediasLoader> pLoader, ContainerPtr pLib, std::string pAdvice)
    : _library(pLibrary),
      _xml(std::move(pXml)),
      _user(std::move(pUser)),
      _clip(std::move(pClip)),
      _config(std::move(pConfig)),
      _loader(std::move(pLoader)),
      _lib(std::move(pLib)),
      _advice(std::move(pAdvice)),
      _view(std::make_unique<View>()) {
    const double r = MainQcm::ratio;
    const bool tablet = MainQcm::isTabletLayout;
    gatherParts();
    View& v = *_view;
    if (tablet) {
        // Origins are given in unscaled units times the ratio, and are applied later when
        // makeThemes and makeGrilleInteractive create their containers.
        _themesOrigin = {34 * r, 150 * r};
        _gridOrigin = {48 * r, 121 * r};
    } else {
        _themesOrigin = {9 * r, 111 * r};
        _gridOrigin = {23 * r, 85 * r};
        for (const ContainerPtr& box : v.comment) {
            if (box) {
                // Scaled here for the handset only; on a tablet makeCoaching scales this x
                // instead.
                box->setX(9 * r);
            }
        }
    }
    // The question count drives the grid, the fault count and the share button. It is 0 without a
    // series, which gives an empty grid.
    _n = _xml ? _xml->size() : 0;
    if (v.tfTitre && _config) {
        v.tfTitre->setText(_config->getInfoSerie("typeResult").asString());
    }
    if (v.themesTf) {
        const bool showThemes = _config && isTrue(_config->getSetting("resultAffThemes"));
        v.themesTf->setText(showThemes ? "Résultats par thèmes" : "Résultat");
    }
    for (const TextPtr& legend : {v.legende0, v.legende1}) {
        if (legend) {
            QcmUtils::setFont(*legend, MainQcm::defaultFont);
            QcmUtils::changePropRatio(*legend, true, true, false, false, true);
            legend->setAutoSize(platform::TextFieldAutoSize::Left);
        }
    }
    if (v.mcTf) {
        QcmUtils::changePropRatio(*v.mcTf, true, true, false, false);
    }
    if (!tablet) {
        // This cell is made only to be measured and is dropped at the end of the block. The
        // handset grid needs the scaled width of "good" to share out the space left in a row;
        // tablet gaps are fixed and don't need it.
        if (std::shared_ptr<DisplayObjectContainer> cell = makeSymbol(kCellSymbol)) {
            if (DisplayObjectPtr good = cell->getChildByName("good")) {
                _refCellWidth = good->width() * r;
            }
        }
    }
    layoutTabBar();
    layoutHeader();
    layoutStatusStrip();
    if (tablet) {
        if (v.footerMenu) {
            v.footerMenu->setX(MainQcm::appW - v.footerMenu->width() - 4 * r);
            // The scaled y gets the strip's height added here, because layoutStatusStrip leaves
            // the menu alone on a tablet.
            v.footerMenu->setY(v.footerMenu->y() * r +
                               (MainQcm::ios7rustine && v.ios7Status ? v.ios7Status->height() : 0));
        }
    } else if (v.footerMenu) {
        v.footerMenu->setX((MainQcm::appW - v.footerMenu->width()) / 2);
        v.footerMenu->setY(MainQcm::appH - v.footerMenu->height());
    }
    wireButtons();
    preparePanes();
    showTab(0);
    computeGrid(false);
}

// Defined here, where View is complete: the unique_ptr that owns it can't delete an incomplete
// type.
ResultatQcm::~ResultatQcm() = default;

// Returns null after tracing the error, so callers must test the result before using it.
std::shared_ptr<DisplayObjectContainer> ResultatQcm::makeSymbol(const char* pSymbol) const {
    auto made = _library.createAs<DisplayObjectContainer>(pSymbol);
    if (!made) {
        platform::trace("error: results screen: " + made.error().describe());
        return nullptr;
    }
    return *made;
}

// Walks the clip one name at a time, so "mcGrille/btCorrAll" looks up mcGrille first and then
// btCorrAll inside it. The result is null as soon as a step finds no container, or when there is
// no clip.
std::shared_ptr<DisplayObjectContainer> ResultatQcm::part(const std::string& pPath) const {
    ContainerPtr at = _clip;
    std::size_t start = 0;
    while (at && start <= pPath.size()) {
        const std::size_t slash = pPath.find('/', start);
        const std::string name =
            pPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->child<DisplayObjectContainer>(name);
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return at;
}

void ResultatQcm::gatherParts() {
    View& v = *_view;
    v.header = v.find(_clip, "headerResult");
    v.headerFd = v.find<DisplayObject>(v.header, "fd");
    v.tfTitre = v.find<TextField>(v.header, "tfTitre");
    v.ctIco = v.find(v.header, "ctIco");
    v.btGoStats = v.find(v.ctIco, "btGoStats");
    v.btHelp = v.find(v.ctIco, "btHelp");
    v.btQuit = v.find(v.header, "btQuit");
    v.ios7Status = v.find<DisplayObject>(v.header, "ios7Status");
    v.footerMenu = v.find(_clip, "footerMenu");
    v.footerFd = v.find<DisplayObject>(_clip, "footerFd");
    const char* tabNames[3] = {"btGrid", "btTheme", "btCoatch"};
    for (int i = 0; i < 3; ++i) {
        v.tabs[i] = v.find(v.footerMenu, tabNames[i]);
        // The result is discarded on purpose: the lookup only records a missing "fd", which
        // showTab fetches again by name.
        v.find<DisplayObject>(v.tabs[i], "fd");
    }
    v.mcGrille = v.find(_clip, "mcGrille");
    v.grilleFd = v.find<DisplayObject>(v.mcGrille, "fd");
    v.grilleTf = v.find<TextField>(v.mcGrille, "tf");
    v.btCorrAll = v.find(v.mcGrille, "btCorrAll");
    v.corrAllTf = v.find<TextField>(v.btCorrAll, "tf");
    v.btCorrErr = v.find(v.mcGrille, "btCorrErr");
    v.corrErrTf = v.find<TextField>(v.btCorrErr, "tf");
    v.btShare = v.find(v.mcGrille, "btShare");
    v.mcThemes = v.find(_clip, "mcThemes");
    v.themesFd = v.find<DisplayObject>(v.mcThemes, "fd");
    v.themesTf = v.find<TextField>(v.mcThemes, "tf");
    v.mcTf = v.find(v.mcThemes, "mcTf");
    v.legende0 = v.find<TextField>(v.mcTf, "tfLegende0");
    v.legende1 = v.find<TextField>(v.mcTf, "tfLegende1");
    v.mcConseils = v.find(_clip, "mcConseils");
    v.conseilsFd = v.find<DisplayObject>(v.mcConseils, "fd");
    v.conseilsTf = v.find<TextField>(v.mcConseils, "tf");
    for (int i = 0; i < 2; ++i) {
        v.comment[i] = v.find(v.mcConseils, i == 0 ? "mcComment0" : "mcComment1");
        v.commentFd[i] = v.find<DisplayObject>(v.comment[i], "fd");
        v.commentTf[i] = v.find<TextField>(v.comment[i], "tfComment");
    }
    // One trace line is written, however many parts are missing, and construction carries on with
    // the null entries.
    if (!v.missing.empty()) {
        platform::trace("error: results screen: the clip has no part \"" + v.missing +
                        "\"; what needs it is left out");
    }
}

void ResultatQcm::applyTextScale(TextField& pTf, bool pOneLine) {
    QcmUtils::changePropRatio(pTf, true, true, false, false, true);
    if (pOneLine) {
        QcmUtils::setAutoSizeOneLine(pTf);
    }
}

// Bottom edge of the header background. Once layoutStatusStrip has moved that background down, the
// strip's height is included. Without a background the result is 0.
double ResultatQcm::headerHeight() const {
    const View& v = *_view;
    return v.headerFd ? v.headerFd->y() + v.headerFd->height() : 0;
}

void ResultatQcm::layoutTabBar() {
    View& v = *_view;
    for (const ContainerPtr& tab : v.tabs) {
        if (tab) {
            // Makes the tab itself the target of a click and not a shape or label inside it.
            // onTabClick compares the target with the tab clips, so it would find no match
            // otherwise.
            tab->setMouseChildren(false);
            QcmUtils::changePropRatio(*tab);
        }
    }
    if (v.footerMenu) {
        v.footerMenu->addEventListener(platform::MouseEvent::CLICK, this, &ResultatQcm::onTabClick, true);
    }
}

void ResultatQcm::layoutHeader() {
    View& v = *_view;
    if (!v.header) {
        return;
    }
    if (v.tfTitre) {
        QcmUtils::setFont(*v.tfTitre, MainQcm::defaultBoldFont);
    }
    // Scaling the header's contents comes before the placing below, which reads the scaled widths
    // and heights.
    QcmUtils::changeInnerRatio(*v.header, true);
    if (!v.headerFd) {
        return;
    }
    v.headerFd->setWidth(MainQcm::appW + 1);
    if (v.ctIco) {
        // Aligns the icons to the right with a margin of 10 units. With a ratio of 1, a background
        // 321 wide and icons 60 wide, x is 321 - 60 - 10 = 251.
        v.ctIco->setX(roundHalfUp(v.headerFd->width() - v.ctIco->width() - 10 * MainQcm::ratio));
    }
    if (v.tfTitre) {
        v.tfTitre->setX(MainQcm::appW / 2.0 - v.tfTitre->width() / 2);
        // Centres the title within the background's height, then adds the background's own y. A
        // background 44 high at y 0 and a title 21 high give 11.5, raised to 12.
        v.tfTitre->setY(std::ceil((v.headerFd->height() - v.tfTitre->height()) / 2 + v.headerFd->y()));
    }
}

// Makes room for the status strip by moving the header parts and the three panes down by its
// height. It adds to the current positions, so it must run once, after layoutHeader has set them.
void ResultatQcm::layoutStatusStrip() {
    View& v = *_view;
    if (!MainQcm::ios7rustine || !v.ios7Status) {
        return;
    }
    if (MainQcm::isIphoneX && !MainQcm::isTabletLayout) {
        // The height is set before it is multiplied by the ratio; at a ratio of 2 the strip
        // becomes 88 high. The shift below reads this final height.
        v.ios7Status->setHeight(kIphoneXStripHeight);
        platform::ColorTransform tint = v.ios7Status->colorTransform();
        tint.setColor(kIphoneXStripColor);
        v.ios7Status->setColorTransform(tint);
        v.ios7Status->setHeight(v.ios7Status->height() * MainQcm::ratio);
    }
    const double shift = v.ios7Status->height();
    for (const std::shared_ptr<DisplayObject>& moved :
         std::initializer_list<std::shared_ptr<DisplayObject>>{v.headerFd, v.tfTitre, v.ctIco, v.btQuit}) {
        if (moved) {
            moved->setY(moved->y() + shift);
        }
    }
    if (!MainQcm::isTabletLayout && v.footerMenu) {
        v.footerMenu->setY(v.footerMenu->y() + shift);
    }
    for (int i = 0; i < 3; ++i) {
        if (ContainerPtr pane = v.panes(i)) {
            pane->setY(pane->y() + shift);
        }
    }
}

void ResultatQcm::wireButtons() {
    View& v = *_view;
    const std::pair<ContainerPtr, const char*> sends[] = {
        {v.btQuit, ON_QUIT},     {v.btGoStats, ON_GO_STATS}, {v.btHelp, QCM_SHOW_HELP},
        {v.btCorrAll, CORR_ALL}, {v.btCorrErr, CORR_ERR},    {v.btShare, QCM_SHOW_SHARE},
    };
    for (const auto& [button, type] : sends) {
        if (button) {
            // A lambda can't capture a structured binding before C++20, so the pointer is copied
            // into a plain variable first.
            const char* sent = type;
            button->addEventListener(platform::MouseEvent::CLICK,
                                     [this, sent](platform::Event&) { send(sent); }, {false, 0, this, {}});
        }
    }
}

void ResultatQcm::preparePanes() {
    View& v = *_view;
    for (const ContainerPtr& button : {v.btCorrAll, v.btCorrErr, v.btShare}) {
        if (button) {
            // Clicks land on the button as a whole and not on the label inside it.
            button->setMouseChildren(false);
            QcmUtils::changePropRatio(*button);
        }
    }
    if (v.btShare) {
        // Needs _n, which the constructor sets before this runs. A tablet run of 39 questions
        // hides the button, one of 40 shows it.
        v.btShare->setVisible(MainQcm::isTabletLayout && _n >= 40);
    }
    for (const TextPtr& label : {v.corrAllTf, v.corrErrTf}) {
        if (label) {
            QcmUtils::setFont(*label, MainQcm::defaultFont);
        }
    }
    for (const TextPtr& light : {v.grilleTf, v.themesTf}) {
        if (light) {
            QcmUtils::setFont(*light, kLightFont);
        }
    }
    const std::pair<TextPtr, DisplayObjectPtr> panes[] = {
        {v.grilleTf, v.grilleFd}, {v.themesTf, v.themesFd}, {v.conseilsTf, v.conseilsFd}};
    for (const auto& [tf, fd] : panes) {
        if (tf) {
            applyTextScale(*tf, true);
        }
        if (fd) {
            QcmUtils::changePropRatio(*fd);
            // The width is set after the scaling so that it ends up exactly as wide as the screen;
            // only the height keeps the ratio.
            fd->setWidth(MainQcm::appW);
        }
    }
}

// Sets the cells per row and the gaps that placeCells uses. Tablets take fixed values by
// orientation, while handsets spread six cells over the row between two margins of 23 units.
void ResultatQcm::computeGrid(bool pLandscape) {
    const double r = MainQcm::ratio;
    if (MainQcm::isTabletLayout) {
        _perRow = pLandscape ? 8 : 5;
        _hGap = truncated((pLandscape ? 26 : 40) * r);
        _vGap = truncated(20 * r);
        return;
    }
    _perRow = 6;
    // Six cells leave five gaps. With a ratio of 1, a screen 320 wide and cells 36 wide, (320 - 46
    // - 216) / 5 = 11.6 gives a gap of 11, and the vertical gap below becomes 9.
    _hGap = truncated((MainQcm::appW - 2 * 23 * r - 6 * _refCellWidth) / 5);
    _vGap = truncated(_hGap - 2 * r);
    // Tests whether seven rows of 36 units with their gaps, plus 38 units more, fit under the
    // header. If they don't, the vertical gap drops to 6 units.
    if (7 * _vGap + 7 * 36 * r + 38 * r > MainQcm::appH - 40 * r - headerHeight() - 32 * r) {
        _vGap = truncated(6 * r);
    }
}

// Builds one cell for each question, numbered from 1, and marks it good or bad from the user's
// statistics. The cells must be placed before the review buttons, whose position depends on the
// size of the finished grid.
void ResultatQcm::makeGrilleInteractive() {
    View& v = *_view;
    showTab(0);
    _gridCt = std::make_shared<platform::Sprite>();
    _gridCt->setX(_gridOrigin.x);
    _gridCt->setY(_gridOrigin.y);
    _cellCt = std::make_shared<platform::Sprite>();
    _cellCt->setName("mcCtBt");
    _cellCt->setButtonMode(true);
    _gridCt->addChild(_cellCt);
    _cells.clear();
    for (int i = 0; i < _n; ++i) {
        ContainerPtr mc = makeSymbol(kCellSymbol);
        if (!mc) {
            // A cell that can't be made ends the loop, so _cells may hold fewer entries than _n.
            // Code that indexes it by question number has to check the size.
            break;
        }
        // onCellClick compares the event target with the cell clip, so the parts inside must not
        // become targets.
        mc->setMouseChildren(false);
        const int id = i + 1;
        for (const char* name : {"good", "bad", "rollOv"}) {
            if (DisplayObjectPtr look = mc->getChildByName(name)) {
                QcmUtils::changePropRatio(*look);
            }
        }
        if (DisplayObjectPtr roll = mc->getChildByName("rollOv")) {
            roll->setVisible(false);
        }
        if (TextPtr number = mc->child<TextField>("tfNumQ")) {
            number->setText(twoDigits(id));
            QcmUtils::setFont(*number, MainQcm::defaultBoldFont);
            QcmUtils::changePropRatio(*number, true, true, true, true, true);
        }
        // Statistics are keyed by the question number as text, such as "7". Anything but a boolean
        // true shows the cell as bad, and without a user every cell is bad, in line with
        // countFaults.
        const bool right =
            _user && isTrue(_user->statistiques.get(std::to_string(id)).get("reponseCorrecte"));
        if (DisplayObjectPtr good = mc->getChildByName("good")) {
            good->setVisible(right);
        }
        if (DisplayObjectPtr bad = mc->getChildByName("bad")) {
            bad->setVisible(!right);
        }
        _cellCt->addChild(mc);
        _cells.push_back({mc, id});
    }
    placeCells();
    _cellCt->addEventListener(platform::MouseEvent::CLICK, this, &ResultatQcm::onCellClick, true);
    if (MainQcm::isTabletLayout) {
        _cellCt->setCacheAsBitmap(true);
    }
    if (v.mcGrille) {
        v.mcGrille->addChild(_gridCt);
    }
    placeReviewButtons();
    if (v.btShare) {
        v.btShare->setX(MainQcm::appW - v.btShare->width() - 1 * MainQcm::ratio);
    }
}

// Places cells row by row, each step being the size of the cell's "good" look plus the gap. With
// five per row, index 7 goes to column 7 % 5 = 2 and row floor(7 / 5) = 1, which is the third cell
// of the second row.
void ResultatQcm::placeCells() {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        DisplayObjectContainer& mc = *_cells[i].mc;
        DisplayObjectPtr good = mc.getChildByName("good");
        const double w = good ? good->width() : 0;
        const double h = good ? good->height() : 0;
        mc.setX(static_cast<double>(i % _perRow) * (w + _hGap));
        mc.setY(std::floor(static_cast<double>(i) / _perRow) * (h + _vGap));
    }
}

// Puts the two review buttons under the grid, lined up with its right edge. Until
// makeGrilleInteractive has created the grid there is nothing to align to, so the call does
// nothing.
void ResultatQcm::placeReviewButtons() {
    View& v = *_view;
    if (!v.btCorrAll || !v.btCorrErr || !_gridCt) {
        return;
    }
    const double r = MainQcm::ratio;
    v.btCorrAll->setX(_gridCt->x() + _gridCt->width() - v.btCorrAll->width());
    v.btCorrErr->setX(v.btCorrAll->x() - v.btCorrAll->width() - 50 * r);
    if (MainQcm::isTabletLayout) {
        double y = _gridCt->y() + _gridCt->height() + _vGap + 10 * r;
        // Keeps the buttons on screen. With a ratio of 1, a grid ending at 721 and a gap of 20, y
        // is 751; a button 40 high would end at 791 on a screen 768 high, so y becomes 768 - 40 -
        // 2 = 726.
        if (y + v.btCorrAll->height() > MainQcm::appH) {
            y = MainQcm::appH - v.btCorrErr->height() - 2 * r;
        }
        v.btCorrAll->setY(y);
        v.btCorrErr->setY(y);
        return;
    }
    const double cellsHeight = _cellCt ? _cellCt->height() : 0;
    double y = _gridCt->y() + cellsHeight + _vGap + 10 * r;
    const double strip = v.footerFd ? v.footerFd->height() : 0;
    // On a handset the limit also leaves out the footer and, where the status strip is used, 20
    // more units. When the usual spacing passes it, the buttons move up to 2 units below the
    // cells.
    if (y + v.btCorrAll->height() > MainQcm::appH - strip - (MainQcm::ios7rustine ? 20 * r : 0)) {
        y = _gridCt->y() + cellsHeight + 2 * r;
    }
    v.btCorrAll->setY(y);
    v.btCorrErr->setY(y);
}

// Builds one band per theme with its question numbers and fault count, then refreshes the total.
// With pAddBands false the bands are computed but not displayed, no listener or scroller is made,
// and layoutBands later finds an empty container and returns.
void ResultatQcm::makeThemes(bool pAddBands) {
    View& v = *_view;
    const double r = MainQcm::ratio;
    // Theme codes of an oral series carry an "o" in front: code "3" is looked up as "o3", both in
    // the slides and in the theme descriptions.
    const std::string prefix =
        _config && _config->getInfoSerie("internaltype").asString() == "oral" ? "o" : "";
    _bandCt = std::make_shared<platform::Sprite>();
    _bandCt->setX(_themesOrigin.x);
    _bandCt->setY(_themesOrigin.y);
    _bands.clear();
    // An absent series gives an empty list, which is why the loop body can use _xml without
    // testing it.
    const std::vector<std::string> codes = _xml ? _xml->themes() : std::vector<std::string>{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        ContainerPtr mc = makeSymbol(kBandSymbol);
        if (!mc) {
            break;
        }
        const std::string reference = prefix + codes[i];
        Band band{mc, {}, 0, 0};
        mc->setMouseChildren(false);
        ContainerPtr fond = mc->child<DisplayObjectContainer>("fond");
        DisplayObjectPtr roll = mc->getChildByName("rollOv");
        DisplayObjectPtr bande0 = fond ? fond->getChildByName("bande0") : nullptr;
        DisplayObjectPtr bande1 = fond ? fond->getChildByName("bande1") : nullptr;
        DisplayObjectPtr separ = fond ? fond->getChildByName("separ") : nullptr;
        if (roll) {
            roll->setVisible(false);
        }
        for (const DisplayObjectPtr& scaled : {roll, bande0, bande1, separ}) {
            if (scaled) {
                QcmUtils::changePropRatio(*scaled);
            }
        }
        // Read after the parts of "fond" have been scaled, so the bands are stacked by their
        // displayed height.
        mc->setY(static_cast<double>(i) * (fond ? fond->height() : 0));
        if (bande0) {
            // Alternates the two backgrounds: the first band (index 0) shows bande1, the second
            // shows bande0.
            bande0->setVisible(i % 2 == 1);
        }
        if (bande1) {
            bande1->setVisible(i % 2 == 0);
        }
        for (const qcmdata::Diapo& diapo : _xml->diapos()) {
            for (const std::string& code : diapo.themeCodes()) {
                if (code == reference) {
                    band.tabDiapRefTh.push_back(diapo.nodiapo);
                    // One match is enough, so a slide that lists the same code twice is entered
                    // once.
                    break;
                }
            }
        }
        band.faults = _user ? _user->getStatsBadRpByTheme(band.tabDiapRefTh) : 0;
        const std::pair<const char*, std::string> texts[] = {
            {"tfNomT", _config ? _config->getThemesDescByRef(reference) : std::string()},
            {"tfNbFautes", std::to_string(band.faults)}};
        for (const auto& [name, text] : texts) {
            if (TextPtr tf = mc->child<TextField>(name)) {
                tf->setText(text);
                QcmUtils::setFont(*tf, MainQcm::defaultFont);
                QcmUtils::changePropRatio(*tf, true, true, false, false, true);
                tf->setAutoSize(platform::TextFieldAutoSize::Left);
            }
        }
        // Distance from the band's right edge to the separator, measured before any stretching. A
        // band 300 wide with its separator at 240 gives 60, and layoutBands uses it to keep that
        // distance at other widths.
        band.refPosXSepar = bande1 && separ ? bande1->width() - separ->x() : 0;
        if (pAddBands) {
            _bandCt->addChild(mc);
        }
        _bands.push_back(std::move(band));
    }
    if (pAddBands) {
        _bandCt->addEventListener(platform::MouseEvent::MOUSE_UP, this, &ResultatQcm::onBandRelease, true);
    }
    if (v.mcThemes) {
        v.mcThemes->addChild(_bandCt);
    }
    _total = countFaults();
    if (v.grilleTf) {
        v.grilleTf->setText(totalText());
        QcmUtils::setAutoSizeOneLine(*v.grilleTf);
    }
    // The scroller is created once and kept, since it works on mcThemes and not on the band
    // container. The zone and visible height given here are replaced by layoutScroller at the next
    // layout.
    if (pAddBands && !_scroller && v.mcThemes && v.footerMenu) {
        const double top = headerHeight();
        tirvel::ui::LimitMouseDown zone{0, v.footerMenu->x(), top, v.footerMenu->y()};
        // The tab bar takes height from the list on a handset only.
        const double visible =
            MainQcm::appH - top - 20 * r - (MainQcm::isTabletLayout ? 0 : v.footerMenu->height());
        _scroller =
            std::make_unique<tirvel::ui::ScrollTouchBaseQcm>(v.mcThemes, visible, v.mcThemes->y(), zone);
    }
}

// Goes through the question numbers and not the recorded answers, so a question without a boolean
// true counts as a fault. With 40 questions and 37 of them right the result is 3; without a user
// it is the full count.
int ResultatQcm::countFaults() const {
    int faults = 0;
    for (int id = 1; id <= _n; ++id) {
        if (!_user || !isTrue(_user->statistiques.get(std::to_string(id)).get("reponseCorrecte"))) {
            ++faults;
        }
    }
    return faults;
}

// French keeps the singular for zero and one: "0 faute", "1 faute", "2 fautes". It reads _total,
// so countFaults must have been stored there first.
std::string ResultatQcm::totalText() const {
    return "Résultat: " + std::to_string(_total) + " faute" + (_total > 1 ? "s" : "");
}

void ResultatQcm::makeTotal() {
    View& v = *_view;
    _total = countFaults();
    if (v.grilleTf) {
        v.grilleTf->setText(totalText());
        QcmUtils::setAutoSizeOneLine(*v.grilleTf);
    }
    // With no faults there is nothing to go through again, so the button for errors is hidden.
    if (v.btCorrErr && _total == 0) {
        v.btCorrErr->setVisible(false);
    }
    // Shares the total outside this screen through a static of MainQcm; makeThemes updates _total
    // without doing this.
    MainQcm::fautesTot = _total;
}

// Fills up to two boxes with the pieces of the advice text and stacks them. Sizes are worked out
// in unscaled units first, then the backgrounds and finally the texts are scaled.
void ResultatQcm::makeCoaching() {
    View& v = *_view;
    const bool tablet = MainQcm::isTabletLayout;
    const std::vector<std::string> pieces = splitAdvice(_advice);
    for (int i = 0; i < 2; ++i) {
        // Once this loop has passed, both boxes are known to be complete, so the loops below
        // dereference their parts without tests.
        if (!v.comment[i] || !v.commentTf[i] || !v.commentFd[i]) {
            return;
        }
        // The handset boxes' x was scaled at construction; each position is scaled once.
        QcmUtils::changePropRatio(*v.comment[i], tablet, true, false, false);
        v.commentTf[i]->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    for (int i = 0; i < 2; ++i) {
        // With a single piece the second box is hidden, and pieces[1] is not read.
        if (i == 1 && pieces.size() < 2) {
            v.comment[1]->setVisible(false);
            break;
        }
        TextField& tf = *v.commentTf[i];
        tf.setText(pieces[i]);
        const double content = tablet ? tf.height() : tf.textHeight();
        // Gives the text the same margin below as above: a text at y 8 with 60 of content needs 2
        // * 8 + 60 = 76. The scaling on the next line has to follow, or it would be overwritten by
        // this unscaled height.
        v.commentFd[i]->setHeight(2 * tf.y() + content);
        QcmUtils::changePropRatio(*v.commentFd[i]);
        if (i == 1) {
            const double above = tablet ? v.comment[0]->height() : v.commentFd[0]->height();
            v.comment[1]->setY(v.comment[0]->y() + above + 2);
            v.comment[1]->setVisible(true);
        }
    }
    for (const TextPtr& tf : v.commentTf) {
        QcmUtils::setFont(*tf, MainQcm::defaultFont);
        QcmUtils::changePropRatio(*tf, true, true, true, true, true);
    }
}

// Lays the screen out again for the current appW and appH. Gaps come before cells, the footer
// before the review buttons, which read its height, and the scroller last, as its limits depend on
// the footer's position.
void ResultatQcm::adaptSurfaceToStage(bool pLandscape) {
    View& v = *_view;
    const double r = MainQcm::ratio;
    const bool tablet = MainQcm::isTabletLayout;
    // Orientation counts on tablets only; handsets compute the same grid either way.
    computeGrid(tablet && pLandscape);
    placeCells();
    if (v.headerFd) {
        v.headerFd->setWidth(MainQcm::appW + 1);
        if (!tablet && v.ios7Status) {
            v.ios7Status->setWidth(MainQcm::appW + 1);
        }
        if (v.ctIco) {
            v.ctIco->setX(roundHalfUp(v.headerFd->width() - v.ctIco->width() - 10 * r));
        }
        if (v.tfTitre) {
            v.tfTitre->setX(MainQcm::appW / 2.0 - v.tfTitre->width() / 2);
        }
    }
    if (v.footerMenu) {
        if (tablet) {
            v.footerMenu->setX(MainQcm::appW - v.footerMenu->width() - 4 * r);
        } else {
            v.footerMenu->setX((MainQcm::appW - v.footerMenu->width()) / 2);
            // On an iPhone X the menu is raised by 64 units, while its background below still
            // reaches the bottom of the screen.
            v.footerMenu->setY(MainQcm::appH - v.footerMenu->height() - (MainQcm::isIphoneX ? 64 * r : 0));
            if (v.footerFd) {
                v.footerFd->setHeight(v.footerMenu->height() + 2);
                v.footerFd->setWidth(MainQcm::appW);
                v.footerFd->setY(MainQcm::appH - v.footerFd->height());
            }
        }
    }
    placeReviewButtons();
    if (v.btShare) {
        v.btShare->setX(MainQcm::appW - v.btShare->width() - 1 * r);
    }
    layoutAdvice();
    layoutBands();
    for (const DisplayObjectPtr& fd : {v.grilleFd, v.themesFd, v.conseilsFd}) {
        if (fd) {
            fd->setWidth(MainQcm::appW);
        }
    }
    layoutScroller();
}

// Stretches both boxes to the screen width less equal side margins and, on a tablet, the tab bar.
// With a handset screen 320 wide, boxes at x 9 and texts at x 10, the boxes are 320 - 18 = 302
// wide and the texts 282.
void ResultatQcm::layoutAdvice() {
    View& v = *_view;
    if (!v.comment[0] || !v.comment[1] || !v.commentFd[0] || !v.commentFd[1] || !v.commentTf[0] ||
        !v.commentTf[1]) {
        return;
    }
    const bool tablet = MainQcm::isTabletLayout;
    const double tabBar = tablet && v.footerMenu ? v.footerMenu->width() : 0;
    const double width = MainQcm::appW - 2 * v.comment[0]->x() - tabBar;
    const double textWidth = width - 2 * v.commentTf[1]->x();
    for (int i = 0; i < 2; ++i) {
        v.commentFd[i]->setWidth(width);
        v.commentTf[i]->setWidth(textWidth);
    }
    if (tablet) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // A new width can change the line breaks, so the heights are read after the widths are
        // set, and the second box is then moved under the first.
        v.commentFd[i]->setHeight(2 * v.commentTf[i]->y() + v.commentTf[i]->textHeight());
    }
    v.comment[1]->setY(v.comment[0]->y() + v.commentFd[0]->height() + 2);
}

// Fits the bands to the screen width. Backgrounds are stretched, while the separator and fault
// count keep their place relative to the right edge by means of refPosXSepar.
void ResultatQcm::layoutBands() {
    View& v = *_view;
    if (_bands.empty() || !_bandCt || !_bandCt->numChildren()) {
        return;
    }
    const double r = MainQcm::ratio;
    const bool tablet = MainQcm::isTabletLayout;
    // On a tablet the bands share the side margin of the advice boxes.
    const double margin = tablet && v.comment[0] ? v.comment[0]->x() : 9 * r;
    const double tabBar = tablet && v.footerMenu ? v.footerMenu->width() : 0;
    const double w = MainQcm::appW - 2 * margin - tabBar;
    for (const Band& band : _bands) {
        ContainerPtr fond = band.mc->child<DisplayObjectContainer>("fond");
        for (const char* name : {"bande0", "bande1"}) {
            if (DisplayObjectPtr part = fond ? fond->getChildByName(name) : nullptr) {
                part->setWidth(w);
            }
        }
        if (DisplayObjectPtr roll = band.mc->getChildByName("rollOv")) {
            roll->setWidth(roundHalfUp(w - 2 * roll->x()));
        }
        if (DisplayObjectPtr separ = fond ? fond->getChildByName("separ") : nullptr) {
            // With w 500 and refPosXSepar 60 the separator goes to 440.
            separ->setX(roundHalfUp(w - band.refPosXSepar));
        }
        if (DisplayObjectPtr faults = band.mc->getChildByName("tfNbFautes")) {
            // Places the number near the middle of the column right of the separator: with w 500,
            // refPosXSepar 60 and a text 12 wide, x is 500 - 30 - 8 = 462.
            faults->setX(roundHalfUp(w - band.refPosXSepar / 2 - faults->width() / 1.5));
        }
    }
    if (v.legende1) {
        // Sets the legend just right of the separators. The first band stands for the others here,
        // and _bands was checked above to be non-empty.
        v.legende1->setX(w - _bands.front().refPosXSepar + (tablet ? 10 : 5) * r);
    }
}

// Gives the scroller its visible height and the area where it accepts a press. On a tablet that
// area ends at the menu's left edge and runs to the bottom; on a handset it has the full width and
// ends at the top of the menu.
void ResultatQcm::layoutScroller() {
    View& v = *_view;
    if (!_scroller || !v.footerMenu) {
        return;
    }
    const double r = MainQcm::ratio;
    const double top = headerHeight();
    if (MainQcm::isTabletLayout) {
        _scroller->updateHeightVisible(MainQcm::appH - top - 20 * r);
        _scroller->setLimitMouse({0, v.footerMenu->x(), top, static_cast<double>(MainQcm::appH)});
        return;
    }
    _scroller->updateHeightVisible(MainQcm::appH - top - 20 * r - v.footerMenu->height());
    _scroller->setLimitMouse({0, static_cast<double>(MainQcm::appW), top, v.footerMenu->y()});
}

// Shows one pane, hides the other two and dims the chosen tab to 0.6. The help page and the
// scroller are left as they are, so the event handlers set them after calling this.
void ResultatQcm::showTab(int pTab) {
    View& v = *_view;
    _tab = pTab;
    for (int i = 0; i < 3; ++i) {
        if (DisplayObjectPtr fd = v.tabs[i] ? v.tabs[i]->getChildByName("fd") : nullptr) {
            fd->setAlpha(i == pTab ? 0.6 : 1);
        }
        if (ContainerPtr pane = v.panes(i)) {
            pane->setVisible(i == pTab);
        }
    }
}

void ResultatQcm::send(const char* pType) {
    dispatchEvent(platform::Event(pType));
}

void ResultatQcm::onTabClick(platform::Event& pEvent) {
    static const char* const kPages[3] = {"4", "5", "6"};
    for (int i = 0; i < 3; ++i) {
        if (_view->tabs[i] && pEvent.target() == _view->tabs[i].get()) {
            showTab(i);
            setHelpPage(kPages[i]);
            if (_scroller) {
                // The scroller moves the themes pane, so it is active only while that tab is
                // shown.
                _scroller->setEnable(i == 1);
            }
            return;
        }
    }
}

void ResultatQcm::onCellClick(platform::Event& pEvent) {
    for (const Cell& cell : _cells) {
        if (pEvent.target() == cell.mc.get()) {
            // The number is stored before the event goes out, so a listener can read which
            // question was chosen. The return afterwards means _cells is not read again once
            // listeners have run.
            _diapoHistoBack = cell.id;
            send(ON_BACKTODIAPO);
            return;
        }
    }
}

// Lights the cells of the released theme and switches to the grid so they can be seen. They stay
// lit until another band is released, since nothing else here turns them off.
void ResultatQcm::onBandRelease(platform::Event& pEvent) {
    const Band* pressed = nullptr;
    for (const Band& band : _bands) {
        // A clip named "mcTotal" is not treated as a theme, even when it is the target.
        if (pEvent.target() == band.mc.get() && band.mc->name() != "mcTotal") {
            pressed = &band;
        }
    }
    if (!pressed) {
        return;
    }
    // Old highlights are cleared on cells and bands first; otherwise those of the previous theme
    // would remain beside the new ones.
    for (const Cell& cell : _cells) {
        if (DisplayObjectPtr roll = cell.mc->getChildByName("rollOv")) {
            roll->setVisible(false);
        }
    }
    for (const Band& band : _bands) {
        if (DisplayObjectPtr roll = band.mc->getChildByName("rollOv")) {
            roll->setVisible(false);
        }
    }
    for (int q : pressed->tabDiapRefTh) {
        // Question numbers start at 1 and the vector at 0, so a theme with questions 3 and 12
        // lights _cells[2] and _cells[11]. The range test skips numbers without a cell, as when
        // the grid has not been built or stopped early.
        if (q >= 1 && q <= static_cast<int>(_cells.size())) {
            if (DisplayObjectPtr roll = _cells[q - 1].mc->getChildByName("rollOv")) {
                roll->setVisible(true);
            }
        }
    }
    if (DisplayObjectPtr roll = pressed->mc->getChildByName("rollOv")) {
        roll->setVisible(true);
    }
    showTab(0);
    setHelpPage("4");
    if (_scroller) {
        // The themes pane is now hidden, so its scroller must not react to presses on the grid.
        _scroller->setEnable(false);
    }
}

}  // namespace modules
