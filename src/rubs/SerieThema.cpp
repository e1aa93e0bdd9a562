#include "src/rubs/SerieThema.h"

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/data/DataFixe.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using shell::AppUtils;

namespace {

constexpr double kIphoneXBand = 44;

void tint(DisplayObject* part, uint32_t rgb) {
    if (!part) {
        return;
    }
    platform::ColorTransform colour = part->colorTransform();
    colour.setColor(rgb);
    part->setColorTransform(colour);
}

}  // namespace

SerieThema::SerieThema(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &SerieThema::onAdded);
}

SerieThema::~SerieThema() = default;

void SerieThema::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: thematic test: " + made.error().describe());
        return;
    }
    _artwork = *made;
    _fd = _artwork->getChildByName("fd");
    _footerFd = _artwork->getChildByName("footerFd");
    _ctThemes = _artwork->child<DisplayObjectContainer>("ctThemes");
    _btGoQcm = _artwork->child<DisplayObjectContainer>("btGoQcm");
    auto tfSelect = _artwork->child<platform::TextField>("tfSelect");
    if (!_fd || !_footerFd || !_ctThemes || !_btGoQcm || !tfSelect) {
        platform::trace(std::string("error: thematic test: ") + kSymbol + " lacks one of its parts");
        _artwork.reset();
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    const bool tablet = AppData::isTabletLayout;
    for (const auto& band : {_fd, _footerFd}) {
        band->setWidth(AppData::appW - m);
        band->setHeight(band->height() * r);
    }
    _fd->setX(m);
    _ctThemes->setX(m);
    _footerFd->setX(tablet ? m : 0);
    tfSelect->setX(tablet ? m + 27 : 20);
    AppUtils::setFont(*tfSelect, AppData::defaultFontLight);
    AppUtils::changePropRatio(*tfSelect, false, true, false, false, true);
    AppUtils::setAutoSizeOneLine(*tfSelect);
    AppUtils::changeInnerRatio(*_btGoQcm, true);
    _btGoQcm->setVisible(false);
    _btGoQcm->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { start(); },
                               {false, 0, this, {}});
    _baseY = _fd->height();
    _ctThemes->setY(_baseY);
    _ctThemes->addEventListener(platform::MouseEvent::MOUSE_UP, this, &SerieThema::onRowReleased, true);
    _ctThemes->addEventListener(platform::MouseEvent::MOUSE_DOWN, this, &SerieThema::onRowPressed, true);
    _ctThemes->addEventListener(platform::MouseEvent::MOUSE_OUT, this, &SerieThema::onRowOut, true);
    if (AppData::isIphoneX && !tablet) {
        _footerFd->setHeight(_footerFd->height() + kIphoneXBand);
    }
    buildRows();
    const double header = SectionMetrics::headerHeight();
    _scroller = std::make_unique<tirvel::ui::ScrollTouchBase>(
        _ctThemes, AppData::appH - header - _baseY - _footerFd->height(), _baseY,
        tirvel::ui::LimitMouseDown{m, static_cast<double>(AppData::appW), header,
                                   AppData::appH - _footerFd->height()},
        false, true);
    addChild(_artwork);
}

void SerieThema::buildRows() {
    platform::Library& library = shell::LayoutAssets::library();
    for (const std::string& code : AppData::themeCodeBaseSerie) {
        auto made = library.createAs<DisplayObjectContainer>(kRowSymbol);
        if (!made) {
            platform::trace("error: thematic test: " + made.error().describe());
            return;
        }
        auto row = *made;
        row->setMouseChildren(false);
        if (auto tf = row->child<platform::TextField>("tf")) {
            AppUtils::setFont(*tf, AppData::defaultFont);
            tf->setAutoSize(platform::TextFieldAutoSize::Left);
            tf->setText(data::DataFixe::themeName(code));
        }
        AppUtils::changeInnerRatio(*row, true);
        auto fd = row->getChildByName("fd");
        row->setY(static_cast<double>(_rows.size()) * (fd ? fd->height() : 0));
        tint(row->getChildByName("sel").get(), kUnticked);
        _ctThemes->addChild(row);
        _rows.push_back({row, code, false});
    }
}

void SerieThema::setSize(double pW, double pH) {
    if (!_artwork) {
        return;
    }
    // pH is the height to lay out for, the stage's own one included: on iOS the shell lays the
    // screens out for a turn before the stage turns, while the stage still has the old height.
    const bool tablet = AppData::isTabletLayout;
    const double m = SectionMetrics::menuWidth();
    const double header = SectionMetrics::headerHeight();
    _fd->setWidth(pW - m);
    _footerFd->setWidth(pW - m);
    _footerFd->setY(pH - header - _footerFd->height());
    _btGoQcm->setY(_footerFd->y() + 2);
    auto buttonFd = _btGoQcm->getChildByName("fd");
    if (tablet) {
        _btGoQcm->setX(_footerFd->x() + _footerFd->width() - _btGoQcm->width() - 3);
    } else {
        _btGoQcm->setX(pW - (buttonFd ? buttonFd->width() : _btGoQcm->width()) - 2);
    }
    for (const Row& row : _rows) {
        auto fd = row.mc->getChildByName("fd");
        auto sel = row.mc->getChildByName("sel");
        if (fd) {
            fd->setWidth(pW - m);
        }
        if (fd && sel) {
            sel->setX(fd->width() - sel->width() - 2);
        }
    }
    const double visible = pH - header - _baseY - _footerFd->height();
    _scroller->updateHeightVisible(visible);
    _scroller->setLimitMouse({m, pW, header, pH - _footerFd->height()});
    if (visible > _ctThemes->height()) {
        _scroller->setEnable(false);
        _scroller->goUp();
    } else {
        _scroller->setEnable(true);
    }
}

SerieThema::Row* SerieThema::rowOf(platform::Event& pEvent) {
    for (Row& row : _rows) {
        if (pEvent.target() == row.mc.get()) {
            return &row;
        }
    }
    return nullptr;
}

void SerieThema::onRowReleased(platform::Event& pEvent) {
    Row* row = rowOf(pEvent);
    if (!row) {
        return;
    }
    row->isSelected = !row->isSelected;
    tint(row->mc->getChildByName("sel").get(), row->isSelected ? kTicked : kUnticked);
    tint(row->mc->getChildByName("fd").get(), kRowRest);
    _btGoQcm->setVisible(anyTicked());
}

void SerieThema::onRowPressed(platform::Event& pEvent) {
    if (Row* row = rowOf(pEvent)) {
        tint(row->mc->getChildByName("fd").get(), kRowPressed);
    }
}

void SerieThema::onRowOut(platform::Event& pEvent) {
    if (Row* row = rowOf(pEvent)) {
        tint(row->mc->getChildByName("fd").get(), kRowRest);
    }
}

bool SerieThema::anyTicked() const {
    for (const Row& row : _rows) {
        if (row.isSelected) {
            return true;
        }
    }
    return false;
}

void SerieThema::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this || !_artwork) {
        return;
    }
    if (!AppData::noIniThema) {
        for (Row& row : _rows) {
            row.isSelected = false;
            tint(row.mc->getChildByName("sel").get(), kUnticked);
        }
    }
    AppData::noIniThema = false;
    _btGoQcm->setVisible(false);
    setSize(AppData::appW, AppData::appH);
}

void SerieThema::start() {
    std::vector<std::string> ticked;
    for (const Row& row : _rows) {
        if (row.isSelected) {
            ticked.push_back(row.id);
        }
    }
    if (ticked.empty()) {
        return;
    }
    AppData::setSerieIdAndMode(1, "thema");
    AppData::tabThemeIdSelected = ticked;
    dispatchEvent(platform::Event(AppData::ON_QCM_LAUNCH_REQUEST));
}

}  // namespace rubs
