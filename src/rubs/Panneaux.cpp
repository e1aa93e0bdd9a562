#include "src/rubs/Panneaux.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/storage/StorageRoots.h"
#include "platform/storage/TextFileLoader.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/data/DataFixe.h"
#include "src/data/PanneauxAssets.h"
#include "src/rubs/PanneauxPicture.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/ui/ScrollTouchBase.h"
#include "src/tirvel/ui/ScrollTouchBaseX.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::TextField;
using shell::AppUtils;

namespace {

// Design units, multiplied by the ratio on screen.
struct Metrics {
    double hintSize, nameSize, iconStep, iconScale, cellScale, cellWidth;
};
Metrics metrics() {
    return AppData::isTabletLayout ? Metrics{22, 22, 115, 1.1, 1.2, 114} : Metrics{16, 16, 78, 0.66, 0.8, 80};
}
constexpr double kGridBottomMargin = 20;

// The font and size of the field's present text and of text set later, keeping the rest.
void styleField(TextField& pTf, const std::string& pFont, double pSize, bool pCentred) {
    platform::TextFormat format = pTf.getTextFormat();
    format.font = pFont;
    format.size = std::floor(pSize);
    if (pCentred) {
        format.align = platform::TextFormatAlign::Center;
    }
    pTf.setTextFormat(format);
    pTf.setDefaultTextFormat(format);
}

std::shared_ptr<DisplayObjectContainer> newCell(const std::string& pClassName, double pScale) {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(Panneaux::kCellSymbol);
    if (!made) {
        platform::trace("error: road signs: " + made.error().describe());
        return nullptr;
    }
    std::shared_ptr<DisplayObjectContainer> cell = *made;
    if (auto picture = PanneauxPicture::create(pClassName)) {
        // The picture fills the cell symbol's drawing: the tablet cell is drawn 95 units wide,
        // narrower than a picture's 100-unit stage.
        const double fit = cell->width() / data::PanneauxAssets::kDesignSize;
        picture->setScaleX(fit);
        picture->setScaleY(fit);
        cell->addChild(picture);
    }
    cell->setScaleX(pScale);
    cell->setScaleY(pScale);
    cell->setCacheAsBitmap(true);
    cell->setMouseChildren(false);
    return cell;
}

}  // namespace

platform::Point Panneaux::Grid::place(int pIndex, double pCellW, double pCellH) const {
    const int n = std::max(1, columns);
    const double x0 = centreIn >= 0 ? std::floor((centreIn - pCellW) / 2) : baseX;
    return {x0 + (pIndex % n) * (pCellW + columnGap), baseY + std::floor(pIndex / n) * (pCellH + rowGap)};
}

Panneaux::Grid Panneaux::gridFor(double pW, double pRatio, bool pTablet) {
    const double r = pRatio;
    Grid g;
    if (pTablet) {
        const double margin = 10 * r;
        const double gap = 20 * r;
        const double step = 114 * r + gap;
        const double room = pW - 2 * margin - gap;
        g.columns = std::max(1, static_cast<int>(std::floor(room / step)));
        g.baseX = margin + std::floor((room - g.columns * step) / 2);
        g.baseY = 20 * r;
        g.columnGap = gap;
        g.rowGap = gap;
        return g;
    }
    g.baseX = 12 * r;
    g.baseY = 15 * r;
    g.rowGap = 15 * r;
    const double cell = 80 * r;
    const int n = static_cast<int>(std::floor((pW - 2 * g.baseX - 6 * r) / (cell + 6 * r)));
    if (n <= 1) {
        // Room for one column: no gap to spread, the column stands in the middle.
        g.columns = 1;
        g.centreIn = pW;
        return g;
    }
    g.columns = n;
    g.columnGap = std::floor((pW - 2 * g.baseX - cell * n) / (n - 1));
    return g;
}

std::string Panneaux::categoryPath(const std::string& pIdCat) {
    return AppData::relativePath + "Assets" + std::to_string(static_cast<int>(AppData::appVersionRef)) +
           "/p/get_panos_" + pIdCat + ".xml";
}

Panneaux::Panneaux(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Panneaux::onReAddedToStage);
}

Panneaux::~Panneaux() {
    dropReads();
}

void Panneaux::build() {
    const double r = AppData::ratio;
    const Metrics m = metrics();
    const bool tablet = AppData::isTabletLayout;
    platform::Library& library = shell::LayoutAssets::library();

    if (auto hint = library.createAs<DisplayObjectContainer>(kHintSymbol)) {
        _mcInfoFirstLaunch = *hint;
        _mcInfoFirstLaunch->setMouseChildren(false);
        _hintTf = _mcInfoFirstLaunch->child<TextField>("tf");
        if (_hintTf) {
            styleField(*_hintTf, AppData::defaultFont, m.hintSize * r, false);
            _hintTf->setX(0);
            _hintTf->setY(_hintTf->y() * r);
            _hintTf->setWidth(AppData::appW);
            // The wording wraps at the size set here and the field grows with it.
            _hintTf->setWordWrap(true);
            _hintTf->setMultiline(true);
            _hintTf->setAutoSize(platform::TextFieldAutoSize::Left);
        }
    } else {
        platform::trace("error: road signs: " + hint.error().describe());
    }

    if (auto bar = library.createAs<DisplayObjectContainer>(kNameBarSymbol)) {
        mcTfCat = *bar;
        mcTfCat->setMouseChildren(false);
        _tfCatName = mcTfCat->child<TextField>("tfCatName");
        _catNameFd = mcTfCat->getChildByName("fd");
    }
    auto made = library.createAs<DisplayObjectContainer>(kSymbol);
    if (made) {
        _mcPanneaux = *made;
        _ctPanneauxHead = _mcPanneaux->child<DisplayObjectContainer>("ctPanneauxHead");
        _fdCat = _mcPanneaux->getChildByName("fdCat");
        _fd = _mcPanneaux->getChildByName("fd");
        _ctPanneaux = _mcPanneaux->child<DisplayObjectContainer>("ctPanneaux");
    }
    if (!_mcPanneaux || !_ctPanneauxHead || !_fdCat || !_fd || !_ctPanneaux || !mcTfCat || !_tfCatName ||
        !_catNameFd) {
        platform::trace(std::string("error: road signs: the catalogue's clips ") + kSymbol + " and " +
                        kNameBarSymbol + " are missing or lack their parts");
        _mcPanneaux.reset();
        return;
    }

    styleField(*_tfCatName, tablet ? AppData::defaultBoldFont : AppData::defaultFont, m.nameSize * r, true);
    _tfCatNameY = _tfCatName->y() * r;
    _tfCatName->setY(_tfCatNameY);
    _tfCatName->setX(0);
    _tfCatName->setWidth(AppData::appW);
    _tfCatName->setWordWrap(true);
    _tfCatName->setMultiline(true);
    _tfCatName->setAutoSize(platform::TextFieldAutoSize::Left);
    _catNameFd->setWidth(AppData::appW);
    _catNameFd->setHeight(_catNameFd->height() * r);

    _ctPanneauxHead->addEventListener(platform::MouseEvent::MOUSE_UP, this, &Panneaux::showCat);
    _ctPanneauxHead->setX(_ctPanneauxHead->x() * r);
    _ctPanneauxHead->setY(_ctPanneauxHead->y() * r);
    _fdCat->setWidth(AppData::appW);
    AppUtils::changePropRatio(*_fdCat, true, true, false, true);
    mcTfCat->setY(_fdCat->height());
    _fd->setWidth(AppData::appW);
    _fd->setHeight(AppData::appH);
    _ctPanneaux->addEventListener(platform::MouseEvent::MOUSE_UP, this, &Panneaux::goFull);
    if (_mcInfoFirstLaunch) {
        _ctPanneaux->addChild(_mcInfoFirstLaunch);
    }
    if (!tablet) {
        _ctPanneaux->setX(0);
    }
    _ctBaseY = mcTfCat->y() + mcTfCat->height();
    _ctPanneaux->setY(_ctBaseY);

    const double header = SectionMetrics::headerHeight();
    stb = std::make_unique<tirvel::ui::ScrollTouchBase>(
        _ctPanneaux, AppData::appH - _ctBaseY - 2 * _catNameFd->height(), _ctBaseY,
        tirvel::ui::LimitMouseDown{0, std::nullopt, header + _fdCat->height(), std::nullopt}, false, true);
    const double bandTop = header + _ctPanneauxHead->y();
    stbMenu = std::make_unique<tirvel::ui::ScrollTouchBaseX>(
        _ctPanneauxHead, AppData::appW, _ctPanneauxHead->x(),
        tirvel::ui::LimitMouseDown{0, std::nullopt, bandTop, bandTop + _fdCat->height()});
    createMenu();
    addChild(_mcPanneaux);
}

void Panneaux::createMenu() {
    const double r = AppData::ratio;
    const Metrics m = metrics();
    int i = 0;
    for (const platform::XmlElement& cat : data::DataFixe::mainPanneauxXML().root().children("cat")) {
        auto cell = newCell(cat.attribute("urlP"), m.iconScale * r);
        if (!cell) {
            return;
        }
        cell->setX(i * m.iconStep * r);
        cell->setY(0);
        _ctPanneauxHead->addChild(cell);
        _icons.push_back({cell, cat.attribute("id"), cat.child("titre").text()});
        ++i;
    }
}

void Panneaux::onReAddedToStage(platform::Event& pEvt) {
    if (pEvt.target() == this) {
        setSize(AppData::appW, AppData::appH);
    }
}

void Panneaux::close() {
    // Leaving: a read that lands during the closing slide or later changes nothing.
    dropReads();
    RubManager::close();
}

void Panneaux::dropReads() {
    if (xmlCatLoader) {
        xmlCatLoader->close();
        xmlCatLoader.reset();
    }
}

void Panneaux::showCat(platform::Event& pEvt) {
    const auto icon = std::find_if(_icons.begin(), _icons.end(),
                                   [&](const Icon& each) { return pEvt.target() == each.cell.get(); });
    if (icon == _icons.end()) {
        return;
    }
    _currentTitleCat = icon->titreCat;
    // A new read replaces the one in flight, whose late completion would otherwise put its signs
    // under this title.
    dropReads();
    xmlCatLoader = std::make_shared<platform::TextFileLoader>();
    xmlCatLoader->addEventListener(platform::Event::COMPLETE, this, &Panneaux::onXmlCatLoaded);
    xmlCatLoader->load(platform::storageRoots().inInstalled(categoryPath(icon->idCat)));
    stb->goUp();
}

void Panneaux::onXmlCatLoaded(platform::Event& pEvt) {
    const std::string* text = pEvt.dataAs<std::string>();
    auto parsed = platform::XmlDocument::parse(text ? *text : std::string());
    if (!parsed) {
        platform::trace("error: road signs: the category \"" + _currentTitleCat +
                        "\" is not shown, its file is not well-formed: " + parsed.error().describe());
        return;
    }
    _ctPanneaux->removeChildren();
    _cells.clear();
    _categoryShown = true;
    showCatName();

    auto document = std::make_shared<const platform::XmlDocument>(std::move(*parsed));
    xmlCatStr = document;
    AppData::currentPanneauxCat = {document, document->root().children("panneau")};

    const double scale = metrics().cellScale * AppData::ratio;
    for (const platform::XmlElement& panneau : AppData::currentPanneauxCat.panneaux) {
        auto cell = newCell(PanneauxPicture::signClass(panneau.attribute("url")), scale);
        if (!cell) {
            break;
        }
        _ctPanneaux->addChild(cell);
        _cells.push_back(cell);
    }
    // Every cell takes the place of the cell symbol's drawing, measured before any picture is
    // decoded: the columns stay even, whatever part of its cell each sign's drawing covers.
    if (!_cells.empty()) {
        _cellSize = {_cells.front()->width(), _cells.front()->height()};
    }
    layCells(AppData::appW);
}

void Panneaux::showCatName() {
    const double r = AppData::ratio;
    _tfCatName->setText(_currentTitleCat);
    _catNameFd->setHeight(_tfCatName->height() + 2 * _tfCatNameY);
    _mcPanneaux->addChild(mcTfCat);
    // The grid jumps under the bar and takes that y as its base; this also retargets the glide
    // back to the old base that the tap started, which would otherwise slide the grid under the
    // bar.
    stb->goUp(mcTfCat->y() + mcTfCat->height(), true, true);
    stb->updateHeightVisible(AppData::appH - SectionMetrics::headerHeight() - _ctPanneaux->y() -
                             kGridBottomMargin * r);
}

void Panneaux::layCells(double pW) {
    const Grid grid = gridFor(pW, AppData::ratio, AppData::isTabletLayout);
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const platform::Point at = grid.place(static_cast<int>(i), _cellSize.x, _cellSize.y);
        _cells[i]->setX(at.x);
        _cells[i]->setY(at.y);
    }
}

void Panneaux::setSize(double pW, double pH) {
    if (!_mcPanneaux) {
        return;
    }
    _fdCat->setWidth(pW);
    _fd->setWidth(pW);
    _fd->setHeight(pH);
    _catNameFd->setWidth(pW);
    _tfCatName->setWidth(pW);
    if (_hintTf) {
        _hintTf->setWidth(pW);
    }
    const bool tablet = AppData::isTabletLayout;
    if (_categoryShown) {
        layCells(tablet ? pW : AppData::appW);
    }
    if (!tablet) {
        return;
    }
    const double header = SectionMetrics::headerHeight();
    if (_categoryShown) {
        stb->updateHeightVisible(pH - header - _ctBaseY - 2 * _catNameFd->height());
        stb->setLimitMouse({0, pW, header + _fdCat->height(), pH});
    }
    stbMenu->updateWidthVisible(pW);
    const double bandTop = header + _ctPanneauxHead->y();
    stbMenu->setLimitMouse({0, pW, bandTop, bandTop + _fdCat->height()});
}

void Panneaux::goFull(platform::Event& pEvt) {
    const auto cell = std::find_if(_cells.begin(), _cells.end(),
                                   [&](const auto& each) { return pEvt.target() == each.get(); });
    if (cell == _cells.end()) {
        return;
    }
    // A category read still in flight would change the list under the detail screen.
    dropReads();
    AppData::currentPanneauxId = static_cast<int>(cell - _cells.begin());
    dispatchEvent(tirvel::appManager::RubManagerEvent(tirvel::appManager::RubManagerEvent::MAIN_GORUB,
                                                      tirvel::display::makeRubPath({9})));
}

}  // namespace rubs
