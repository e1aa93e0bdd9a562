#include "src/rubs/DossierP.h"

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/ClipParts.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Popup.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/RubManagerEvent.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::TextField;
using shell::AppUtils;
using tirvel::appManager::RubManagerEvent;

namespace {

constexpr double kButtonMargin = 5;
// How much higher the delete button sits on an iPhone X, above its home indicator: pixels when
// the screen is built, design units on a later re-layout.
constexpr double kIphoneXLift = 120;
constexpr double kIphoneXLiftOnResize = 64;

std::string countLine(int pCount, const char* pNoun, const char* pQualifier = nullptr) {
    const char* s = pCount > 1 ? "s" : "";
    std::string line = std::to_string(pCount) + " " + pNoun + s;
    if (pQualifier) {
        line += std::string(" ") + pQualifier + s;
    }
    return line + "\n";
}

std::string activeName() {
    auto user = AppData::currentUserData();
    return user ? user->obPerso.get("username").asString() : std::string();
}

}  // namespace

DossierP::DossierP(const tirvel::display::RubNode& pData) : RubManager(pData) {
    setDim();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &DossierP::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &DossierP::onRemoved);
}

DossierP::~DossierP() {
    waitForAnswer(false);
}

DossierP::Counts DossierP::makeNbS(const platform::Value& pHistory) {
    Counts counts;
    for (const platform::Value& entry : pHistory.elements()) {
        const std::string kind = entry.get("typeserie").asString();
        if (kind == "base") {
            ++counts.nbTest;
        } else if (kind == "thema") {
            ++counts.nbTestThema;
        } else if (kind == "exam") {
            ++counts.nbTestExam;
        } else if (kind == "oral") {
            ++counts.nbTestOral;
        } else if (kind == "piege") {
            ++counts.nbTestPiege;
        } else if (kind == "recyclage") {
            ++counts.nbTestRecyclage;
        }
    }
    return counts;
}

std::string DossierP::infoText(const Counts& pCounts) {
    std::string text = countLine(pCounts.nbTest, "test");
    text += countLine(pCounts.nbTestThema, "test", "thématique");
    text += countLine(pCounts.nbTestExam, "examen", "blanc");
    if (pCounts.nbTestOral > 0) {
        text += countLine(pCounts.nbTestOral, "test", "oral");
    }
    if (pCounts.nbTestPiege > 0) {
        text += countLine(pCounts.nbTestPiege, "test", "piège");
    }
    if (pCounts.nbTestRecyclage > 0) {
        text += countLine(pCounts.nbTestRecyclage, "test", "recyclage");
    }
    return text;
}

void DossierP::setDim() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: account screen: " + made.error().describe());
        return;
    }
    shell::ClipParts parts;
    _tfTitre = parts.find<TextField>(made->get(), "tfTitre");
    _tfPseudo = parts.find<TextField>(made->get(), "tfPseudo");
    _fdPeudoInput = parts.find(made->get(), "fdPeudoInput");
    _tfPseudoInput = parts.find<TextField>(made->get(), "tfPseudoInput");
    _tfInfoTitre = parts.find<TextField>(made->get(), "tfInfoTitre");
    _tfInfo = parts.find<TextField>(made->get(), "tfInfo");
    _btSuppr = parts.find<DisplayObjectContainer>(made->get(), "btSuppr");
    std::shared_ptr<platform::DisplayObject> buttonFd = parts.find(_btSuppr.get(), "fd");
    if (!parts.complete()) {
        platform::trace(std::string("error: account screen: ") + kSymbol + " lacks " + parts.missing());
        _tfPseudoInput.reset();
        return;
    }
    _mcDossierP = *made;

    AppUtils::changePropRatio(*_fdPeudoInput);
    for (TextField* field : {_tfPseudo.get(), _tfPseudoInput.get(), _tfTitre.get(), _tfInfoTitre.get()}) {
        AppUtils::changePropRatio(*field, true, true, true, true, true);
    }
    AppUtils::changePropRatio(*_tfInfo, true, true, false, false, true);
    AppUtils::changeInnerRatio(*_btSuppr, true);
    _btSuppr->setMouseChildren(false);

    _btSuppr->setX(AppData::appW - buttonFd->width() - kButtonMargin);
    double y = AppData::appH - SectionMetrics::headerHeight() - _btSuppr->height() - kButtonMargin;
    if (!AppData::isTabletLayout && AppData::isIphoneX) {
        y -= kIphoneXLift;
    }
    _btSuppr->setY(y);

    for (TextField* field : {_tfPseudo.get(), _tfTitre.get(), _tfInfoTitre.get()}) {
        AppUtils::setFont(*field, AppData::defaultBoldFont);
    }
    for (TextField* field : {_tfPseudoInput.get(), _tfInfo.get()}) {
        AppUtils::setFont(*field, AppData::defaultFont);
    }

    _tfPseudoInput->addEventListener(platform::Event::CHANGE, this, &DossierP::onNameChange);
    _tfPseudoInput->addEventListener(platform::FocusEvent::FOCUS_OUT, this, &DossierP::onNameFocusOut);
    _btSuppr->addEventListener(platform::MouseEvent::CLICK, this, &DossierP::onDeleteTap);
    addChild(_mcDossierP);
}

void DossierP::setSize(double pW, double pH) {
    if (!_btSuppr) {
        return;
    }
    _btSuppr->setX(pW - _btSuppr->width());
    double y = pH - _btSuppr->height() - SectionMetrics::headerHeight();
    if (!AppData::isTabletLayout && AppData::isIphoneX) {
        y -= kIphoneXLiftOnResize * AppData::ratio;
    }
    _btSuppr->setY(y);
}

void DossierP::close() {
    auto keep = pin();
    reg();
    RubManager::close();
}

void DossierP::onAdded(platform::Event& pEvent) {
    if (pEvent.target() == this) {
        ini();
    }
}

void DossierP::ini() {
    if (!_tfPseudoInput) {
        return;
    }
    _toReg = false;
    _tfPseudoInput->setText(activeName());
    auto user = AppData::currentUserData();
    _counts = makeNbS(user ? user->obStats.get("tabSerieHistoBase") : platform::Value::array());
    _tfInfo->setText(infoText(_counts));
    if (!AppData::isTabletLayout) {
        _tfTitre->setText(kHandsetTitle);
    }
}

void DossierP::onNameChange(platform::Event&) {
    _toReg = true;
}

void DossierP::onNameFocusOut(platform::Event&) {
    reg();
}

void DossierP::reg() {
    if (!_toReg) {
        return;
    }
    _toReg = false;
    const std::string name = shell::Popup::trimmedName(_tfPseudoInput->text());
    if (name.empty()) {
        // A profile always keeps a name: a blank one gives the previous name back.
        _tfPseudoInput->setText(activeName());
        return;
    }
    _tfPseudoInput->setText(name);
    if (platform::Status saved = AppData::changeUserInfo(name, ""); !saved) {
        platform::trace("error: account screen: the new name was not stored: " + saved.error().describe());
        if (AppData::popupMenuRef) {
            AppData::popupMenuRef->show("Nom non enregistré", "", "Ok",
                                        "Le nouveau nom n'a pas pu être enregistré : vérifiez l'espace de "
                                        "stockage disponible sur votre appareil.",
                                        true, true);
        }
    }
}

void DossierP::onDeleteTap(platform::MouseEvent&) {
    askDeleteUser();
}

void DossierP::askDeleteUser() {
    std::shared_ptr<shell::Popup> popup = AppData::popupMenuRef;
    if (!popup) {
        return;
    }
    waitForAnswer(true);
    popup->show(kDeleteTitle, "Annuler", "Supprimer", kDeleteQuestion, true);
}

void DossierP::waitForAnswer(bool pWait) {
    std::shared_ptr<shell::Popup> popup = AppData::popupMenuRef;
    if (!popup || pWait == _waitingDelete) {
        return;
    }
    if (pWait) {
        popup->addEventListener(shell::Popup::ON_VALID, this, &DossierP::onDeleteValid);
        popup->addEventListener(shell::Popup::ON_ABORT, this, &DossierP::onDeleteAbort);
    } else {
        popup->removeEventListener(shell::Popup::ON_VALID, this, &DossierP::onDeleteValid);
        popup->removeEventListener(shell::Popup::ON_ABORT, this, &DossierP::onDeleteAbort);
    }
    _waitingDelete = pWait;
}

void DossierP::onDeleteValid(platform::Event&) {
    auto keep = pin();
    waitForAnswer(false);
    deleteUser();
}

void DossierP::onDeleteAbort(platform::Event&) {
    waitForAnswer(false);
}

void DossierP::deleteUser() {
    // First of all: a name edit still pending would otherwise be saved as the screen leaves,
    // onto the profile that is active by then, or write the deleted profile's record back.
    _toReg = false;
    const int id = AppData::currentUserId;
    platform::Status removed = AppData::removeUser(id);
    if (removed) {
        removed = AppData::removeUserRecords(id);
    }
    if (!removed) {
        platform::trace("error: account screen: profile " + std::to_string(id) +
                        " not wholly deleted: " + removed.error().describe());
        if (AppData::popupMenuRef) {
            AppData::popupMenuRef->show("Suppression incomplète", "", "Ok",
                                        "Le compte n'a pas pu être entièrement supprimé : vérifiez l'espace "
                                        "de stockage disponible sur votre appareil.",
                                        true, true);
        }
    }
    const platform::Value& users = AppData::getUserList();
    if (users.size() > 0) {
        const int next = users.at(0).get("id").asInt(0);
        if (platform::Status selected = AppData::setCurrentUserData(next); !selected) {
            platform::trace("error: account screen: profile " + std::to_string(next) +
                            " not selected after the deletion: " + selected.error().describe());
        }
    }
    dispatchEvent(RubManagerEvent(RubManagerEvent::MAIN_GOBACK));
}

void DossierP::onRemoved(platform::Event& pEvent) {
    if (pEvent.target() != this || !_tfPseudoInput) {
        return;
    }
    reg();
    if (platform::Stage* s = stage(); s && s->focus() == _tfPseudoInput) {
        s->setFocus(nullptr);
    }
    waitForAnswer(false);
}

}  // namespace rubs
