#pragma once

#include <memory>
#include <vector>

#include "platform/core/EventLoop.h"
#include "src/tirvel/display/RubManager.h"
#include "src/ui/PressFeedback.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class MouseEvent;
class TextField;
}  // namespace platform

namespace rubs {

// The profile picker, screen [1]: one row per profile of the registry, in order of creation,
// and under them the add row while fewer than kMaxProfiles exist. A tap on a profile row makes
// that profile the active one, then opens the main menu when it lies right of the row's
// separator and the profile's account screen [7] when it lies left of it. The add row asks for
// a name in the shared dialog and creates the profile with it (trimmed; the dialog refuses a
// blank name and stays open). The list is rebuilt from the registry each time the screen comes
// on the stage.
//
// With no profile on iOS, the create dialog opens by itself kFirstUserDelayMs after the
// rebuild, unless the picker has left the stage by then.
//
// Its view is the library symbol "mcMainUserSelector" (title band "fd", title "tfSelect", list
// "ctUsers"); the rows are "mcBtUserSel" (name "tfName", separator "separ", highlights "sel1"
// left and "sel2" right) and "mcBtUserAdd" (highlight "sel").
class UserManager : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcMainUserSelector";
    static constexpr const char* kRowSymbol = "mcBtUserSel";
    static constexpr const char* kAddSymbol = "mcBtUserAdd";
    static constexpr int kMaxProfiles = 3;
    static constexpr int kFirstUserDelayMs = 500;
    static constexpr const char* kCreateTitle = "Créer un nouvel utilisateur";

    explicit UserManager(const tirvel::display::RubNode& pData);
    ~UserManager() override;

    void setSize(double pW, double pH) override;

    struct Row {
        std::shared_ptr<platform::DisplayObjectContainer> clip;
        int id = 0;
        std::unique_ptr<ui::PressFeedback> feedback;
    };
    const std::vector<Row>& rows() const { return _rows; }
    // The add row, or null while kMaxProfiles profiles exist.
    std::shared_ptr<platform::DisplayObjectContainer> addRow() const {
        return _addRow && _addRow->parent() ? _addRow : nullptr;
    }
    std::shared_ptr<platform::DisplayObjectContainer> ctUsers() const { return _ctUsers; }
    bool firstUserWaitPending() const { return _firstUserWait != 0; }

    // Opens the create dialog, as a tap on the add row does; refused while kMaxProfiles
    // profiles exist.
    void onBtCreateNewUserPressed();

  private:
    void build();
    void ini();
    void doDesign();
    void createUserList();
    void refreshNames();
    std::shared_ptr<platform::DisplayObjectContainer> makeRow(const char* pSymbol) const;
    void cancelFirstUserWait();
    void listenToDialog(bool pListen);
    void onCreateValid(platform::Event& pEvent);
    void onCreateAbort(platform::Event& pEvent);
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);
    void onTap(platform::MouseEvent& pEvent);

    std::shared_ptr<platform::DisplayObjectContainer> mcUserManager;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::TextField> _tfSelect;
    std::shared_ptr<platform::DisplayObjectContainer> _ctUsers;
    std::vector<Row> _rows;
    std::shared_ptr<platform::DisplayObjectContainer> _addRow;
    std::unique_ptr<ui::PressFeedback> _addFeedback;
    bool _firstIni = false;
    bool _listening = false;
    platform::CallHandle _firstUserWait = 0;
    platform::CallHandle _namesRefresh = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace rubs
