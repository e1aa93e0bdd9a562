#pragma once

#include <memory>
#include <string>

#include "platform/data/Value.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
class TextField;
}  // namespace platform

namespace rubs {

// The account screen of the active profile, screen [7]: its name, which the learner edits in
// place, the number of tests of each kind it has played, and its deletion.
//
// An edited name is saved when the field loses the focus and when the screen leaves the stage,
// trimmed; a blank name keeps the previous one. Deleting asks in the shared dialog first
// ("Annuler" deletes nothing); on "Supprimer" the pending name edit is dropped, the profile
// leaves the registry, its record files are deleted, the first profile still listed becomes
// the active one (none when it was the last), and the screen goes one step back, normally to
// the picker. Everything shown is read again from the active profile each time the screen comes
// on the stage.
//
// Its view is the library symbol "mcDossierP": the title "tfTitre", the name label "tfPseudo",
// the name field "tfPseudoInput" on its background "fdPeudoInput", the counts heading
// "tfInfoTitre", the counts "tfInfo" and the delete button "btSuppr" (background "fd").
class DossierP : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcDossierP";
    static constexpr const char* kHandsetTitle = "Morvani en version mobile";
    static constexpr const char* kDeleteTitle = "Suppression du compte";
    static constexpr const char* kDeleteQuestion =
        "Souhaitez-vous vraiment supprimer cet utilisateur ainsi que ses statistiques";

    explicit DossierP(const tirvel::display::RubNode& pData);
    ~DossierP() override;

    void setSize(double pW, double pH) override;
    // The name edit is saved as the screen begins to leave, before the screen it gives way to
    // reads the registry.
    void close() override;

    // The tests of each kind in a history, by the entries' typeserie; other kinds are not
    // counted.
    struct Counts {
        int nbTest = 0;
        int nbTestThema = 0;
        int nbTestExam = 0;
        int nbTestOral = 0;
        int nbTestPiege = 0;
        int nbTestRecyclage = 0;
    };
    static Counts makeNbS(const platform::Value& pHistory);
    // One line per kind, each ending in a line break: the numbered series, thematic tests and
    // mock exams always, the oral, trap and refresher series only once played; plural above 1.
    static std::string infoText(const Counts& pCounts);

    std::shared_ptr<platform::TextField> nameInput() const { return _tfPseudoInput; }
    std::shared_ptr<platform::TextField> info() const { return _tfInfo; }
    std::shared_ptr<platform::TextField> title() const { return _tfTitre; }
    std::shared_ptr<platform::DisplayObjectContainer> deleteButton() const { return _btSuppr; }
    bool toReg() const { return _toReg; }
    bool awaitingDeletion() const { return _waitingDelete; }

  private:
    void setDim();
    void ini();
    void reg();
    void askDeleteUser();
    void deleteUser();
    void waitForAnswer(bool pWait);
    void onNameChange(platform::Event& pEvent);
    void onNameFocusOut(platform::Event& pEvent);
    void onDeleteTap(platform::MouseEvent& pEvent);
    void onDeleteValid(platform::Event& pEvent);
    void onDeleteAbort(platform::Event& pEvent);
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);

    std::shared_ptr<platform::DisplayObjectContainer> _mcDossierP;
    std::shared_ptr<platform::TextField> _tfTitre;
    std::shared_ptr<platform::TextField> _tfPseudo;
    std::shared_ptr<platform::DisplayObject> _fdPeudoInput;
    std::shared_ptr<platform::TextField> _tfPseudoInput;
    std::shared_ptr<platform::TextField> _tfInfoTitre;
    std::shared_ptr<platform::TextField> _tfInfo;
    std::shared_ptr<platform::DisplayObjectContainer> _btSuppr;
    Counts _counts;
    bool _toReg = false;
    bool _waitingDelete = false;
};

}  // namespace rubs
