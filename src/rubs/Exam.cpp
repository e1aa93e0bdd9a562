#include "src/rubs/Exam.h"

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using shell::AppUtils;

namespace {

constexpr double kIphoneXBand = 44;

double textInset() {
    return AppData::isTabletLayout ? 30 : 20;
}

}  // namespace

Exam::Exam(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE,
                     [this](platform::Event& e) {
                         if (e.target() == this) {
                             setSize(AppData::appW, AppData::appH);
                         }
                     },
                     {false, 0, this, {}});
}

Exam::~Exam() = default;

void Exam::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: mock exam: " + made.error().describe());
        return;
    }
    _artwork = *made;
    _fd = _artwork->getChildByName("fd");
    _footerFd = _artwork->getChildByName("footerFd");
    _tf = _artwork->child<platform::TextField>("tf");
    _btLaunch = _artwork->child<DisplayObjectContainer>("btLaunch");
    if (!_fd || !_footerFd || !_tf || !_btLaunch) {
        platform::trace(std::string("error: mock exam: ") + kSymbol + " lacks one of its parts");
        _artwork.reset();
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    const double header = SectionMetrics::headerHeight();
    _fd->setX(m);
    _fd->setWidth(AppData::appW - m);
    _fd->setHeight(AppData::appH - header);
    _footerFd->setX(m);
    _footerFd->setWidth(AppData::appW - m);
    _footerFd->setHeight(_footerFd->height() * r);
    if (AppData::isIphoneX && !AppData::isTabletLayout) {
        _footerFd->setHeight(_footerFd->height() + kIphoneXBand);
    }
    AppUtils::changeInnerRatio(*_btLaunch, true);
    _btLaunch->addEventListener(platform::MouseEvent::CLICK,
                                [this](platform::Event&) {
                                    AppData::setSerieIdAndMode(1, "exam");
                                    dispatchEvent(platform::Event(AppData::ON_QCM_LAUNCH_REQUEST));
                                },
                                {false, 0, this, {}});
    AppUtils::changePropRatio(*_tf, true, true, false, false, true);
    _tf->setWidth(_fd->width() - textInset());
    _tf->setAutoSize(platform::TextFieldAutoSize::Left);
    _tf->setX(_fd->x() + _fd->width() / 2 - _tf->width() / 2);
    addChild(_artwork);
}

void Exam::setSize(double pW, double pH) {
    if (!_artwork) {
        return;
    }
    // pH is the height to lay out for, the stage's own one included: on iOS the shell lays the
    // screens out for a turn before the stage turns, while the stage still has the old height.
    const bool tablet = AppData::isTabletLayout;
    const double m = SectionMetrics::menuWidth();
    const double header = SectionMetrics::headerHeight();
    _fd->setWidth(pW - _fd->x());
    _fd->setHeight(pH - header);
    _footerFd->setWidth(pW - m);
    _footerFd->setY(pH - header - _footerFd->height());
    auto buttonFd = _btLaunch->getChildByName("fd");
    if (tablet) {
        _btLaunch->setX(_footerFd->x() + _footerFd->width() - _btLaunch->width() - 3);
    } else {
        _btLaunch->setX(pW - (buttonFd ? buttonFd->width() : _btLaunch->width()) - 2);
    }
    _btLaunch->setY(_footerFd->y() + 2);
    _tf->setWidth(_fd->width() - textInset());
}

}  // namespace rubs
