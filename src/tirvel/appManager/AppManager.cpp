#include "src/tirvel/appManager/AppManager.h"

#include "platform/core/TraceLog.h"

namespace tirvel::appManager {
namespace {

// A request's failure has nowhere to go but the trace log; the screens have already said
// what failed there.
void drop(const platform::Status& status, const std::string& what) {
    if (!status) {
        platform::trace("error: " + what + " failed: " + status.error().describe());
    }
}

platform::Status missingPath(const std::string& what) {
    platform::trace("error: " + what + " without a screen path; ignored");
    return platform::Status::failure("argument", what + " without a screen path");
}

}  // namespace

AppManager::AppManager(display::IRubPtr pRubManager, display::IRubPtr pFond,
                       std::shared_ptr<HistoryManager> pHistoManager, display::IRubPtr pSurRub)
    : _mainManager(std::move(pRubManager)),
      _fond(std::move(pFond)),
      _surRub(std::move(pSurRub)),
      _histoManager(std::move(pHistoManager)) {
    addChild(_fond->sprite());
    addChild(_mainManager->sprite());
    if (_surRub) {
        auto layer = _surRub->sprite();
        layer->addEventListener(RubManagerEvent::CLOSE_SURRUB, this, &AppManager::onCloseSurRub, true);
        layer->addEventListener(display::RubTransitionEvent::ON_CLOSEFINISHED, this,
                                &AppManager::onSurRubCloseFinished);
    }
    auto main = _mainManager->sprite();
    main->addEventListener(RubManagerEvent::SET_FOND, this, &AppManager::onSetFond, true);
    main->addEventListener(RubManagerEvent::SHOW_POPUP, this, &AppManager::onShowPopup, true);
    main->addEventListener(RubManagerEvent::SHOW_SURRUB, this, &AppManager::onShowSurRub, true);
    main->addEventListener(RubManagerEvent::MAIN_GOBACK, this, &AppManager::onMainGoBack, true);
    main->addEventListener(RubManagerEvent::MAIN_GONEXT, this, &AppManager::onMainGoNext, true);
    main->addEventListener(RubManagerEvent::MAIN_GORUB, this, &AppManager::onMainGoRub, true);
}

platform::Status AppManager::goRub(const display::RubPathPtr& pDataRub, bool pNoHisto, bool pFromMenu) {
    if (!pDataRub) {
        return missingPath("move");
    }
    auto keep = pin();
    if (_surRub) {
        _surRub->close();
    }
    display::RubPath copy = *pDataRub;
    platform::Result<bool> moved = _mainManager->goRub(copy);
    if (!moved) {
        return moved.error();
    }
    if (!pNoHisto) {
        if (!_histoManager) {
            _histoManager = std::make_shared<HistoryManager>();
        }
        _histoManager->setCurrent(pDataRub);
    }
    if (_menu && !pFromMenu) {
        _menu->show(pDataRub);
    }
    AppManagerEvent changed(AppManagerEvent::ON_RUB_CHANGED, pDataRub);
    dispatchEvent(changed);
    return {};
}

platform::Status AppManager::goBack() {
    if (!_histoManager || !_histoManager->checkBackAvailable()) {
        return {};
    }
    transiBack = true;
    return goRub(_histoManager->getBack());
}

platform::Status AppManager::goNext() {
    if (!_histoManager || !_histoManager->checkNextAvailable()) {
        return {};
    }
    transiBack = false;
    return goRub(_histoManager->getNext());
}

platform::Status AppManager::showSurRub(const display::RubPathPtr& pData) {
    if (!_surRub) {
        return platform::Status::failure("state", "no over-layer to show");
    }
    if (!pData) {
        return missingPath("over-layer move");
    }
    auto keep = pin();
    auto layer = _surRub->sprite();
    if (layer->parent() != this) {
        addChild(layer);
    }
    platform::Result<bool> moved = _surRub->goRub(*pData);
    if (!moved) {
        return moved.error();
    }
    _surRub->open();
    return {};
}

void AppManager::closeSurRub() {
    if (_surRub) {
        _surRub->close();
    }
}

void AppManager::addMenu(std::shared_ptr<IMenu> pMenu) {
    if (_menu) {
        _menu->sprite()->removeEventListener(MenuEvent::GORUB, this, &AppManager::onMenuGoRub);
    }
    _menu = std::move(pMenu);
    if (_menu) {
        _menu->sprite()->addEventListener(MenuEvent::GORUB, this, &AppManager::onMenuGoRub);
    }
}

void AppManager::onMainGoRub(RubManagerEvent& pEvt) {
    display::RubPathPtr path = pEvt.path();
    if (!path) {
        missingPath(pEvt.type());
        return;
    }
    drop(goRub(path, pEvt.noHisto), "move to [" + display::joinRubPath(*path) + "]");
}

void AppManager::onMainGoBack(RubManagerEvent&) {
    drop(goBack(), "back move");
}

void AppManager::onMainGoNext(RubManagerEvent&) {
    drop(goNext(), "next move");
}

void AppManager::onShowSurRub(RubManagerEvent& pEvt) {
    display::RubPathPtr path = pEvt.path();
    if (!path) {
        missingPath(pEvt.type());
        return;
    }
    drop(showSurRub(path), "over-layer move");
}

void AppManager::onCloseSurRub(RubManagerEvent&) {
    closeSurRub();
}

void AppManager::onSetFond(RubManagerEvent& pEvt) {
    display::RubPathPtr path = pEvt.path();
    if (!path) {
        missingPath(pEvt.type());
        return;
    }
    platform::Result<bool> moved = _fond->goRub(*path);
    if (!moved) {
        drop(moved.error(), "background move");
    }
}

void AppManager::onShowPopup(RubManagerEvent&) {}

void AppManager::onMenuGoRub(MenuEvent& pEvt) {
    display::RubPathPtr path = pEvt.path();
    if (!path) {
        missingPath(pEvt.type());
        return;
    }
    drop(goRub(path, false, true), "menu move");
}

void AppManager::onSurRubCloseFinished(display::RubTransitionEvent&) {
    auto layer = _surRub->sprite();
    if (layer->parent() == this) {
        removeChild(layer.get());
    }
    _surRub->setDataToNull(true, true);
}

}  // namespace tirvel::appManager
