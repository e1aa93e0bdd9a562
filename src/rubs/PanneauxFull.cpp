#include "src/rubs/PanneauxFull.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tween.h"
#include "src/data/PanneauxAssets.h"
#include "src/rubs/PanneauxPicture.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/Footer.h"
#include "src/shell/LayoutAssets.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::MouseEvent;
using platform::TextField;

namespace {

// Pixels, not multiplied by the ratio.
constexpr double kTextInset = 22;
constexpr double kNotchTextInset = 74;
constexpr double kNameGap = 5;
constexpr double kPressBandMargin = 16;

// Design units, multiplied by the ratio.
struct Metrics {
    double pictureScale, pictureY, nameSize, textSize, nameY, scrollerBaseY;
};
Metrics metrics() {
    return AppData::isTabletLayout ? Metrics{3, 10, 24, 24, 325, 411} : Metrics{1.6, 7, 20, 16, 168, 411};
}
constexpr double kTabletVisibleHeight = 314;
constexpr double kTabletTextMargin = 24;

void styleField(TextField& pTf, const std::string& pFont, double pSize) {
    platform::TextFormat format = pTf.getTextFormat();
    format.font = pFont;
    format.size = std::floor(pSize);
    pTf.setTextFormat(format);
    pTf.setDefaultTextFormat(format);
    pTf.setWordWrap(true);
    pTf.setMultiline(true);
    pTf.setAutoSize(platform::TextFieldAutoSize::Left);
}

// A sign's text without the white space at its ends; the line breaks inside stay.
std::string trimmed(const std::string& pText) {
    const char* space = " \t\r\n";
    const auto begin = pText.find_first_not_of(space);
    if (begin == std::string::npos) {
        return {};
    }
    return pText.substr(begin, pText.find_last_not_of(space) - begin + 1);
}

std::string textOf(const platform::XmlElement& pPanneau, const char* pName) {
    const platform::XmlElement element = pPanneau.child(pName);
    return element ? trimmed(element.text()) : std::string();
}

}  // namespace

PanneauxFull::Release PanneauxFull::releaseOf(double pW, double pD, double pX, bool pHasNext,
                                              bool pHasPrevious) {
    const double m = (pW - pD) / 4;
    if (pX < m) {
        return pHasNext ? Release::Next : Release::BackFromLast;
    }
    if (pX + pD > pW - m) {
        return pHasPrevious ? Release::Previous : Release::BackFromFirst;
    }
    return Release::Base;
}

double PanneauxFull::pictureScale() {
    return metrics().pictureScale * AppData::ratio;
}

double PanneauxFull::pictureWidth() {
    return data::PanneauxAssets::kDesignSize * pictureScale();
}

PanneauxFull::PanneauxFull(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &PanneauxFull::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &PanneauxFull::onRemoved);
}

PanneauxFull::~PanneauxFull() {
    listenToDrag(false);
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_DOWN, this, &PanneauxFull::onDown);
    }
}

void PanneauxFull::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (made) {
        _mcPanneauxCat = *made;
        _ctPanneaux = _mcPanneauxCat->child<DisplayObjectContainer>("ctPanneaux");
        _tfTitre = _mcPanneauxCat->child<TextField>("tfTitre");
        _mcDesc = _mcPanneauxCat->child<DisplayObjectContainer>("mcDesc");
        _tf = _mcDesc ? _mcDesc->child<TextField>("tf") : nullptr;
        _msk = _mcPanneauxCat->getChildByName("msk");
        _msk2 = _mcPanneauxCat->getChildByName("msk2");
        _fd = _mcPanneauxCat->getChildByName("fd");
    }
    if (!_mcPanneauxCat || !_ctPanneaux || !_tfTitre || !_mcDesc || !_tf || !_msk || !_msk2 || !_fd) {
        platform::trace(std::string("error: road signs: the detail screen's clip ") + kSymbol +
                        " is missing or lacks its parts");
        _mcPanneauxCat.reset();
        return;
    }
    const double r = AppData::ratio;
    const Metrics m = metrics();
    const bool tablet = AppData::isTabletLayout;
    styleField(*_tfTitre, AppData::defaultBoldFont, m.nameSize * r);
    styleField(*_tf, AppData::defaultFont, m.textSize * r);
    _tfTitre->setY(m.nameY * r);
    _msk->setWidth(AppData::appW);
    _msk2->setWidth(AppData::appW);
    _fd->setWidth(AppData::appW);
    _fd->setHeight(AppData::appH);
    if (tablet) {
        _mcDesc->setX(12 * r);
        _tf->setX(_tf->x() * r);
        _tf->setWidth(AppData::appW - kTabletTextMargin * r - 2 * _tf->x());
        _tfTitre->setWidth(AppData::appW);
        const double footer = AppData::footerMenuRef ? AppData::footerMenuRef->height() : 0;
        _msk2->setY(AppData::appH - _msk2->height() - 2 * footer);
        _stb = std::make_unique<tirvel::ui::ScrollTouchBase>(
            _mcDesc, kTabletVisibleHeight * r, m.scrollerBaseY * r,
            tirvel::ui::LimitMouseDown{0, std::nullopt, m.scrollerBaseY * r, std::nullopt});
    } else {
        _tfTitre->setMouseEnabled(false);
        _tf->setMouseEnabled(false);
        _mcDesc->setX(0);
        _tf->setX(kTextInset);
        _tf->setWidth(AppData::appW - 2 * kTextInset);
        _tfTitre->setX(kTextInset);
        _tfTitre->setWidth(AppData::appW - 2 * kTextInset);
        _stb = std::make_unique<tirvel::ui::ScrollTouchBase>(_mcDesc, AppData::appH, m.scrollerBaseY * r);
    }
    _mcDesc->setY(m.scrollerBaseY * r);
    addChild(_mcPanneauxCat);
}

double PanneauxFull::stageWidth() const {
    if (const platform::Stage* s = stage()) {
        return s->stageWidth();
    }
    return AppData::appW;
}

void PanneauxFull::onAdded(platform::Event& pEvt) {
    if (pEvt.target() != this || !_mcPanneauxCat) {
        return;
    }
    if (platform::Stage* s = stage()) {
        _stage = std::static_pointer_cast<platform::Stage>(s->sharedFromThis());
        s->addEventListener(MouseEvent::MOUSE_DOWN, this, &PanneauxFull::onDown);
    }
    // The list of this visit: a later change of the data store does not reach the cells.
    _list = AppData::currentPanneauxCat;
    if (_list.panneaux.empty()) {
        platform::trace("error: road signs: the detail screen has no category to show");
        return;
    }
    _currentId = AppData::currentPanneauxId;
    if (_currentId < 0 || _currentId > lastIndex()) {
        platform::trace("error: road signs: sign " + std::to_string(_currentId) +
                        " is not in the category; its first sign is shown");
        _currentId = 0;
    }
    _isNext = createNext(false);
    _isPrevious = createPrevious(false);
    createPanneau(_currentId, Position::Current);
    showCurrentDescription();
    AppData::setOrientationEnabled(true);
    _stb->setEnable(true);
    const platform::Stage* s = stage();
    const auto turned = s ? s->orientation() : platform::StageOrientation::Default;
    if (!AppData::isTabletLayout && (turned == platform::StageOrientation::RotatedLeft ||
                                     turned == platform::StageOrientation::RotatedRight)) {
        setLandscapeOrientation(AppData::appW, AppData::appH);
    } else if (AppData::isTabletLayout) {
        setTabletLayout(AppData::appW, AppData::appH);
    } else {
        setDefaultOrientation(AppData::appW, AppData::appH);
    }
}

void PanneauxFull::onRemoved(platform::Event& pEvt) {
    if (pEvt.target() != this) {
        return;
    }
    clearCells();
    listenToDrag(false);
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_DOWN, this, &PanneauxFull::onDown);
    }
    if (_stb) {
        _stb->setEnable(false);
    }
    AppData::setOrientationEnabled(false);
    _list = {};
}

bool PanneauxFull::createPanneau(int pIndex, Position pPosition) {
    const std::string name = "panneau" + std::to_string(pIndex);
    if (_ctPanneaux->getChildByName(name)) {
        return false;
    }
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kCellSymbol);
    if (!made) {
        platform::trace("error: road signs: " + made.error().describe());
        return false;
    }
    std::shared_ptr<DisplayObjectContainer> cell = *made;
    cell->setName(name);
    const double s = pictureScale();
    const double d = pictureWidth();
    const std::string url = _list.panneaux[static_cast<std::size_t>(pIndex)].attribute("url");
    if (auto picture = PanneauxPicture::create(PanneauxPicture::signClass(url))) {
        picture->setY(metrics().pictureY * AppData::ratio);
        picture->setScaleX(s);
        picture->setScaleY(s);
        cell->addChild(picture);
    }
    _ctPanneaux->addChild(cell);
    const double w = stageWidth();
    switch (pPosition) {
        case Position::Previous:
            cell->setX(-d - 1);
            _previous = Cell{cell};
            break;
        case Position::Current:
            cell->setX(std::floor((w - d) / 2 + 0.5));
            _current = Cell{cell};
            break;
        case Position::Next:
            cell->setX(w + 1);
            _next = Cell{cell};
            break;
    }
    return true;
}

bool PanneauxFull::createNext(bool pStep) {
    if (pStep) {
        ++_currentId;
    }
    return _currentId < lastIndex() && createPanneau(_currentId + 1, Position::Next);
}

bool PanneauxFull::createPrevious(bool pStep) {
    if (pStep) {
        --_currentId;
    }
    return _currentId > 0 && createPanneau(_currentId - 1, Position::Previous);
}

double PanneauxFull::nameBottom(bool pTextHeight) const {
    return _tfTitre->y() + (pTextHeight ? _tfTitre->textHeight() : _tfTitre->height()) + kNameGap;
}

void PanneauxFull::showCurrentDescription() {
    const platform::XmlElement& panneau = _list.panneaux[static_cast<std::size_t>(_currentId)];
    _tfTitre->setText(textOf(panneau, "nom"));
    _tf->setText(textOf(panneau, "description") + "\n\n" + textOf(panneau, "commentaire"));
    _msk->setHeight(nameBottom(false) - _msk->y());
    if (AppData::isTabletLayout) {
        _stb->goUp(nameBottom(false), true);
        return;
    }
    _stb->goUp(nameBottom(false), true, true);
    _stb->updateHeightVisible(_msk2->y() - _msk->height());
}

void PanneauxFull::slide(const Cell& pCell, double pX, double pSeconds) {
    if (pCell) {
        platform::Tween::to(pCell.cell, "x", pX, pSeconds);
    }
}

void PanneauxFull::dropCell(Cell& pCell) {
    if (!pCell) {
        return;
    }
    platform::TweenEngine::instance().stopAllOf(pCell.cell.get());
    _ctPanneaux->removeChild(pCell.cell.get());
    pCell = Cell{};
}

void PanneauxFull::clearCells() {
    dropCell(_previous);
    dropCell(_current);
    dropCell(_next);
    if (_ctPanneaux) {
        _ctPanneaux->removeChildren();
    }
    _isPrevious = _isNext = false;
}

void PanneauxFull::panneauxGoBasePosition(double pW) {
    if (!_current) {
        return;
    }
    const double d = pictureWidth();
    slide(_previous, -d - 1, 0.2);
    slide(_current, (pW - d) / 2, 0.2);
    slide(_next, pW + 1, 0.2);
}

void PanneauxFull::setSize(double pW, double pH) {
    if (!_mcPanneauxCat) {
        return;
    }
    if (AppData::isTabletLayout) {
        setTabletLayout(pW, pH);
    } else if (pW > pH) {
        setLandscapeOrientation(pW, pH);
    } else {
        setDefaultOrientation(pW, pH);
    }
}

void PanneauxFull::layText(double pX, double pW) {
    _tfTitre->setX(pX);
    _tf->setX(pX);
    _tfTitre->setWidth(pW - 2 * pX);
    _tf->setWidth(pW - 2 * pX);
}

void PanneauxFull::placeScroller(double pW, double pH, double pStageTop) {
    // The text starts 5 px under the name's lines; presses from there down scroll it. The press
    // limits are stage coordinates: the screen stands pStageTop below the stage's top, so that
    // the presses on the lower part of the picture and on the name still reach the drag.
    const double top = nameBottom(true);
    _stb->goUp(top, true, true);
    _stb->updateHeightVisible(_msk2->y() - _msk->height());
    _stb->setLimitMouse({0, pW, pStageTop + top, pH});
}

void PanneauxFull::setDefaultOrientation(double pW, double pH) {
    const double w = std::floor(pW);
    const double h = std::floor(pH);
    _landscape = false;
    // The display state's resize can lay the screen out again from inside this call; the
    // inner layout, made for the newer size, is the one kept.
    const int run = ++_layoutRun;
    if (platform::Stage* s = stage()) {
        s->setDisplayState(platform::DisplayState::Normal);
    }
    dispatchEvent(platform::Event(AppData::ON_GO_ORIENTATION_DEFAULT));
    if (run != _layoutRun) {
        return;
    }
    panneauxGoBasePosition(w);
    layText(kTextInset, w);
    _msk->setWidth(w);
    _msk2->setWidth(w);
    _fd->setWidth(w);
    _fd->setHeight(h);
    _msk->setHeight(nameBottom(false) - _msk->y());
    const double header = SectionMetrics::headerHeight();
    _msk2->setY(pH - _msk2->height() - header);
    placeScroller(pW, pH, header);
}

void PanneauxFull::setLandscapeOrientation(double pW, double pH) {
    const double w = std::floor(pW);
    const double h = std::floor(pH);
    _landscape = true;
    // The display state's resize can lay the screen out again from inside this call; the
    // inner layout, made for the newer size, is the one kept.
    const int run = ++_layoutRun;
    if (platform::Stage* s = stage()) {
        s->setDisplayState(platform::DisplayState::FullScreen);
    }
    dispatchEvent(platform::Event(AppData::ON_GO_ORIENTATION_LANDSCAPE));
    if (run != _layoutRun) {
        return;
    }
    panneauxGoBasePosition(w);
    layText(AppData::isIphoneX ? kNotchTextInset : kTextInset, w);
    _msk2->setY(pH - _msk2->height());
    _fd->setWidth(w);
    _fd->setHeight(h);
    _msk->setWidth(w);
    _msk2->setWidth(w);
    _msk->setHeight(nameBottom(false) - _msk->y());
    // The header is hidden: the screen starts at the top of the display.
    placeScroller(pW, pH, 0);
}

void PanneauxFull::setTabletLayout(double pW, double pH) {
    const double w = std::floor(pW);
    const double h = std::floor(pH);
    const double r = AppData::ratio;
    panneauxGoBasePosition(w);
    _tfTitre->setWidth(w);
    _tf->setWidth(w - kTabletTextMargin * r - 2 * _tf->x());
    _msk->setWidth(w);
    _msk2->setWidth(w);
    _fd->setWidth(w);
    _fd->setHeight(h);
    _msk->setHeight(nameBottom(false) - _msk->y());
    // The bottom strip and the press limits follow the size, so that a turn keeps the end of a
    // long text within reach.
    const double footer = AppData::footerMenuRef ? AppData::footerMenuRef->height() : 0;
    _msk2->setY(pH - _msk2->height() - 2 * footer);
    _stb->updateHeightVisible(_msk2->y() - (_tfTitre->y() + _tfTitre->height()));
    _stb->setLimitMouse({0, w, metrics().scrollerBaseY * r, h});
    _stb->goUp(nameBottom(false), true);
}

void PanneauxFull::onDown(platform::Event& pEvt) {
    auto* mouse = dynamic_cast<MouseEvent*>(&pEvt);
    platform::Stage* s = stage();
    if (!mouse || !s || !_current || _dragging) {
        return;
    }
    // The band of the picture row, from its top on the stage (under the header in portrait, at
    // the display's top in landscape) to 16 px under its bottom.
    const platform::Rectangle band = _ctPanneaux->getBounds(s);
    if (mouse->stageY > band.y + band.height + kPressBandMargin) {
        return;
    }
    if (!AppData::isTabletLayout && mouse->stageY <= band.y) {
        return;
    }
    for (Cell* cell : {&_previous, &_current, &_next}) {
        if (*cell) {
            platform::TweenEngine::instance().finishAllOf(cell->cell.get());
        }
    }
    _posXMouseBase = mouse->stageX;
    for (Cell* cell : {&_previous, &_current, &_next}) {
        if (*cell) {
            cell->lastPosX = cell->cell->x();
        }
    }
    listenToDrag(true);
}

void PanneauxFull::listenToDrag(bool pOn) {
    auto stage = _stage.lock();
    if (!stage) {
        _dragging = false;
        return;
    }
    if (pOn && !_dragging) {
        for (bool capture : {true, false}) {
            stage->addEventListener(MouseEvent::MOUSE_MOVE, this, &PanneauxFull::onMove, capture);
            stage->addEventListener(MouseEvent::MOUSE_UP, this, &PanneauxFull::onUp, capture);
        }
    } else if (!pOn && _dragging) {
        for (bool capture : {true, false}) {
            stage->removeEventListener(MouseEvent::MOUSE_MOVE, this, &PanneauxFull::onMove, capture);
            stage->removeEventListener(MouseEvent::MOUSE_UP, this, &PanneauxFull::onUp, capture);
        }
    }
    _dragging = pOn;
}

void PanneauxFull::onMove(platform::Event& pEvt) {
    auto* mouse = dynamic_cast<MouseEvent*>(&pEvt);
    if (!mouse) {
        return;
    }
    pEvt.stopImmediatePropagation();
    const double dx = mouse->stageX - _posXMouseBase;
    for (Cell* cell : {&_previous, &_current, &_next}) {
        if (*cell) {
            cell->cell->setX(cell->lastPosX + dx);
        }
    }
    if (auto stage = _stage.lock()) {
        stage->invalidateNow();
    }
}

void PanneauxFull::onUp(platform::Event&) {
    listenToDrag(false);
    if (!_current) {
        return;
    }
    const double w = stageWidth();
    const double d = pictureWidth();
    switch (releaseOf(w, d, _current.cell->x(), _isNext, _isPrevious)) {
        case Release::Next:
            slide(_current, -d - 1, 0.1);
            slide(_next, (w - d) / 2, 0.3);
            dropCell(_previous);
            _previous = _current;
            _current = _next;
            _next = Cell{};
            _isNext = createNext(true);
            showCurrentDescription();
            _isPrevious = true;
            break;
        case Release::Previous:
            slide(_current, w + 1, 0.1);
            slide(_previous, (w - d) / 2, 0.3);
            dropCell(_next);
            _next = _current;
            _current = _previous;
            _previous = Cell{};
            _isPrevious = createPrevious(true);
            showCurrentDescription();
            _isNext = true;
            break;
        case Release::BackFromLast:
        case Release::BackFromFirst:
            slide(_current, std::floor((w - d) / 2 + 0.5), 0.2);
            break;
        case Release::Base:
            panneauxGoBasePosition(w);
            break;
    }
}

}  // namespace rubs
