#pragma once

#include <memory>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/tirvel/appManager/AppManagerEvent.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/appManager/IMenu.h"
#include "src/tirvel/appManager/MenuEvent.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/display/IRub.h"
#include "src/tirvel/display/RubTransitionEvent.h"
#include "src/tirvel/display/rubTransition/RubTransitionBase.h"

namespace tirvel::appManager {

// The navigation manager. It holds the background layer, the main tree and (while it is shown)
// the over-layer, turns the move requests that screens send into moves, records the main
// tree's moves in the history and announces each one with "AppManager_onRubChanged".
class AppManager : public platform::Sprite {
  public:
    // The move under way goes backwards in the history. Set by goBack, cleared by goNext and
    // by the sliding transitions when a close ends (the transitions' own flag, under this name).
    static inline bool& transiBack = display::rubTransition::RubTransitionBase::transiBack;

    AppManager(display::IRubPtr pRubManager, display::IRubPtr pFond,
               std::shared_ptr<HistoryManager> pHistoManager = nullptr, display::IRubPtr pSurRub = nullptr);

    // Closes the over-layer, moves the main tree along a copy of the path, records the caller's
    // array (unless pNoHisto), tells the plugged menu (unless pFromMenu) and announces the move.
    // A path that the tree does not know is still recorded and announced; a screen that cannot
    // be created fails the move before anything is recorded.
    platform::Status goRub(const display::RubPathPtr& pDataRub, bool pNoHisto = false,
                           bool pFromMenu = false);
    // To the back entry, as a back move; nothing when there is none.
    platform::Status goBack();
    // To the next entry; nothing when there is none.
    platform::Status goNext();
    // Adds the over-layer on top, moves it along pData (consumed: no copy is made) and opens it.
    // Its moves are neither recorded nor announced.
    platform::Status showSurRub(const display::RubPathPtr& pData);
    void closeSurRub();
    void addMenu(std::shared_ptr<IMenu> pMenu);

    const display::IRubPtr& mainManager() const { return _mainManager; }
    const display::IRubPtr& fond() const { return _fond; }
    const display::IRubPtr& surRub() const { return _surRub; }
    const std::shared_ptr<HistoryManager>& histoManager() const { return _histoManager; }
    const std::shared_ptr<IMenu>& menu() const { return _menu; }

  private:
    void onMainGoRub(RubManagerEvent& pEvt);
    void onMainGoBack(RubManagerEvent& pEvt);
    void onMainGoNext(RubManagerEvent& pEvt);
    void onShowSurRub(RubManagerEvent& pEvt);
    void onCloseSurRub(RubManagerEvent& pEvt);
    void onSetFond(RubManagerEvent& pEvt);
    void onShowPopup(RubManagerEvent& pEvt);
    void onMenuGoRub(MenuEvent& pEvt);
    void onSurRubCloseFinished(display::RubTransitionEvent& pEvt);

    display::IRubPtr _mainManager;
    display::IRubPtr _fond;
    display::IRubPtr _surRub;
    std::shared_ptr<HistoryManager> _histoManager;
    std::shared_ptr<IMenu> _menu;
};

}  // namespace tirvel::appManager
