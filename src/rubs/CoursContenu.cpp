#include "src/rubs/CoursContenu.h"

#include "platform/core/TraceLog.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/lessons/GestCoursMenu.h"
#include "src/rubs/CoursManager.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/AppManager.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;

namespace {

std::shared_ptr<platform::TextField> labelOf(const std::shared_ptr<DisplayObjectContainer>& button) {
    return button ? button->child<platform::TextField>("tf") : nullptr;
}

double sideMenuWidth() {
    return AppData::menuLeftRef ? AppData::menuLeftRef->width() : 0;
}

}  // namespace

CoursContenu::CoursContenu(const tirvel::display::RubNode& pData) : RubManager(pData) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &CoursContenu::onStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &CoursContenu::onStage);
    if (AppData::gestCoursMenuRef) {
        AppData::gestCoursMenuRef->addEventListener(lessons::GestCoursMenu::ON_GO_PAGE, this,
                                                    &CoursContenu::onGoPage);
    }
    if (auto footer = AppData::footerCoursRef) {
        _btPrev = footer->child<DisplayObjectContainer>("btPrev");
        _btNext = footer->child<DisplayObjectContainer>("btNext");
        for (const auto& button : {_btPrev, _btNext}) {
            if (!button) {
                continue;
            }
            shell::AppUtils::changeInnerRatio(*button);
            if (auto label = labelOf(button)) {
                label->setAutoSize(platform::TextFieldAutoSize::Left);
            }
        }
        if (!_btPrev || !_btNext) {
            platform::trace("error: the lesson footer lacks btPrev or btNext");
        }
    }
    iniFooter(AppData::appW, AppData::appH);
}

CoursContenu::~CoursContenu() {
    if (AppData::gestCoursMenuRef) {
        AppData::gestCoursMenuRef->removeEventListener(lessons::GestCoursMenu::ON_GO_PAGE, this,
                                                       &CoursContenu::onGoPage);
    }
    if (AppData::footerCoursRef) {
        AppData::footerCoursRef->removeEventListener(platform::MouseEvent::CLICK, this,
                                                     &CoursContenu::onFooterTap, true);
    }
}

void CoursContenu::onStage(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    if (pEvent.type() == platform::Event::REMOVED_FROM_STAGE) {
        setDataToNull(true, true);
        return;
    }
    setSize(AppData::appW, AppData::appH);
    directGoRub();
}

void CoursContenu::onGoPage(platform::Event&) {
    if (stage()) {
        directGoRub();
    }
}

void CoursContenu::directGoRub() {
    _position = CoursManager::idPageBackMedia;
    CoursManager::idPageBackMedia = 0;
    const int count = static_cast<int>(CoursManager::idPageSelected.size());
    if (_btPrev) {
        _btPrev->setVisible(_position > 0);
    }
    if (_btNext) {
        _btNext->setVisible(count > 1 && _position < count - 1);
    }
    showPage();
}

void CoursContenu::showPage() {
    if (_position < 0 || _position >= static_cast<int>(CoursManager::idPageSelected.size())) {
        return;
    }
    tirvel::display::RubPath path{CoursManager::idPageSelected[static_cast<size_t>(_position)]};
    auto moved = RubManager::goRub(path);
    if (!moved) {
        platform::trace("error: lesson page " + CoursManager::idPageSelected[static_cast<size_t>(_position)] +
                        ": " + moved.error().describe());
    }
}

void CoursContenu::onFooterTap(platform::MouseEvent& pEvent) {
    const int last = static_cast<int>(CoursManager::idPageSelected.size()) - 1;
    if (_btPrev && pEvent.target() == _btPrev.get() && _position > 0) {
        tirvel::appManager::AppManager::transiBack = true;
        --_position;
        _btPrev->setVisible(_position != 0);
        _btNext->setVisible(true);
    } else if (_btNext && pEvent.target() == _btNext.get() && _position < last) {
        ++_position;
        _btPrev->setVisible(true);
        _btNext->setVisible(_position != last);
    } else {
        return;
    }
    auto keep = pin();
    showPage();
}

void CoursContenu::iniFooter(double pW, double pH) {
    auto footer = AppData::footerCoursRef;
    if (!footer || !_btPrev || !_btNext) {
        return;
    }
    const double r = AppData::ratio;
    for (const auto& button : {_btPrev, _btNext}) {
        button->setMouseChildren(false);
    }
    footer->removeEventListener(platform::MouseEvent::CLICK, this, &CoursContenu::onFooterTap, true);
    footer->addEventListener(platform::MouseEvent::CLICK, this, &CoursContenu::onFooterTap, true);
    footer->setY(pH - footer->height());
    auto prevFd = _btPrev->getChildByName("fd");
    auto nextFd = _btNext->getChildByName("fd");
    auto prevLabel = labelOf(_btPrev);
    auto nextLabel = labelOf(_btNext);
    if (!prevFd || !nextFd || !prevLabel || !nextLabel) {
        return;
    }
    if (pH < pW) {
        const double side = nextFd->height();
        prevFd->setWidth(side);
        nextFd->setWidth(side);
        prevLabel->setVisible(false);
        nextLabel->setVisible(false);
    } else {
        const double width = prevLabel->x() + prevLabel->width() + 12 * r;
        prevFd->setWidth(width);
        nextFd->setWidth(width);
        prevLabel->setVisible(true);
        nextLabel->setVisible(true);
    }
    if (auto arrow = _btNext->getChildByName("fleche")) {
        arrow->setX(nextFd->width() - 26 * r);
    }
    _btNext->setX(pW - nextFd->width());
    _btPrev->setX(pH > pW ? 0 : sideMenuWidth());
    if (!AppData::isTabletLayout && AppData::isIphoneX) {
        _btPrev->setX(_btPrev->x() + 25 * r);
        _btNext->setX(_btNext->x() - 25 * r);
        footer->setY(footer->y() - 30 * r);
    }
}

void CoursContenu::setSize(double pW, double pH) {
    if (AppData::isTabletLayout && AppData::menuLeftRef) {
        if (pW > pH) {
            AppData::menuLeftRef->showMe(true);
        } else if (!(AppData::isIOS && pW == AppData::appW)) {
            AppData::menuLeftRef->showMe(false);
        }
    }
    if (!AppData::isTabletLayout) {
        iniFooter(pW, pH);
    }
    if (rubAct) {
        rubAct->setSize(pW, pH);
    }
    if (AppData::isTabletLayout) {
        iniFooter(pW, pH);
    }
}

}  // namespace rubs
