#include "src/rubs/UserManager.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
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

constexpr double kRowGap = 16;

bool listed(int id) {
    for (const platform::Value& user : AppData::getUserList().elements()) {
        if (user.get("id").asInt(0) == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

UserManager::UserManager(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &UserManager::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &UserManager::onRemoved);
}

UserManager::~UserManager() {
    cancelFirstUserWait();
    if (_namesRefresh) {
        platform::mainLoop().cancel(_namesRefresh);
    }
    listenToDialog(false);
}

void UserManager::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: profile picker: " + made.error().describe());
        return;
    }
    shell::ClipParts parts;
    _fd = parts.find(made->get(), "fd");
    _tfSelect = parts.find<TextField>(made->get(), "tfSelect");
    _ctUsers = parts.find<DisplayObjectContainer>(made->get(), "ctUsers");
    _addRow = makeRow(kAddSymbol);
    if (!parts.complete() || !_addRow) {
        platform::trace(std::string("error: profile picker: ") + kSymbol + " lacks " +
                        (parts.complete() ? std::string(kAddSymbol) : parts.missing()));
        _ctUsers.reset();
        return;
    }
    mcUserManager = *made;
    _addFeedback = std::make_unique<ui::PressFeedback>(*_addRow, std::vector<std::string>{"sel"},
                                                       [](double, double) { return std::string("sel"); });
    _ctUsers->addEventListener(platform::MouseEvent::CLICK, this, &UserManager::onTap, true);
    addChild(mcUserManager);
}

// A row of either kind, its children scaled to the device and taking no taps of their own.
std::shared_ptr<DisplayObjectContainer> UserManager::makeRow(const char* pSymbol) const {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(pSymbol);
    if (!made) {
        platform::trace("error: profile picker: " + made.error().describe());
        return nullptr;
    }
    AppUtils::changeInnerRatio(**made, true);
    (*made)->setMouseChildren(false);
    return *made;
}

void UserManager::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    ini();
    // The screen this one replaces leaves after this addition, and the account screen saves its
    // name edit then: the names are read again once the move is done.
    if (!_namesRefresh) {
        _namesRefresh = platform::mainLoop().callLater(
            0,
            [this] {
                _namesRefresh = 0;
                refreshNames();
            },
            _life);
    }
}

void UserManager::refreshNames() {
    const platform::Value& users = AppData::getUserList();
    for (const Row& row : _rows) {
        for (const platform::Value& user : users.elements()) {
            auto name = row.clip->child<TextField>("tfName");
            if (name && user.get("id").asInt(0) == row.id &&
                name->text() != user.get("username").asString()) {
                name->setText(user.get("username").asString());
                AppUtils::setAutoSizeOneLine(*name);
            }
        }
    }
}

void UserManager::onRemoved(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    // Off the stage the picker opens nothing by itself, and hears no answer meant for another
    // screen's use of the shared dialog.
    cancelFirstUserWait();
    listenToDialog(false);
}

void UserManager::ini() {
    if (!_ctUsers) {
        return;
    }
    createUserList();
    if (!_firstIni) {
        _firstIni = true;
        doDesign();
    }
    setSize(AppData::appW, AppData::appH);
}

void UserManager::doDesign() {
    const bool tablet = AppData::isTabletLayout;
    _fd->setWidth(AppData::appW);
    _fd->setHeight(_fd->height() * AppData::ratio);
    AppUtils::setFont(*_tfSelect, AppData::defaultFontLight);
    platform::TextFormat format = _tfSelect->defaultTextFormat();
    format.size = std::floor((tablet ? 20 : 16) * AppData::ratio);
    _tfSelect->setTextFormat(format);
    _tfSelect->setDefaultTextFormat(format);
    AppUtils::setAutoSizeOneLine(*_tfSelect);
    _tfSelect->setX(_tfSelect->x() / 2);
    _tfSelect->setY(_fd->y() + (_fd->height() - _tfSelect->height()) / 2);
    _ctUsers->setX(std::round(AppData::appW / 2 - _ctUsers->width() / 2));
    _ctUsers->setY((tablet ? 140 : 62) * AppData::ratio);
}

void UserManager::createUserList() {
    cancelFirstUserWait();
    _ctUsers->removeChildren();
    _rows.clear();
    const platform::Value& users = AppData::getUserList();
    double step = 0;
    for (const platform::Value& user : users.elements()) {
        Row row;
        row.clip = makeRow(kRowSymbol);
        if (!row.clip) {
            break;
        }
        row.id = user.get("id").asInt(0);
        if (auto name = row.clip->child<TextField>("tfName")) {
            name->setText(user.get("username").asString());
            AppUtils::setAutoSizeOneLine(*name);
        }
        std::shared_ptr<platform::DisplayObject> separ = row.clip->getChildByName("separ");
        row.feedback = std::make_unique<ui::PressFeedback>(
            *row.clip, std::vector<std::string>{"sel1", "sel2"},
            [separ](double x, double) { return std::string(separ && x > separ->x() ? "sel2" : "sel1"); });
        step = row.clip->height() + kRowGap * AppData::ratio;
        row.clip->setY(static_cast<double>(_rows.size()) * step);
        _ctUsers->addChild(row.clip);
        _rows.push_back(std::move(row));
    }
    if (_rows.empty() && AppData::isIOS) {
        _firstUserWait = platform::mainLoop().callLater(
            kFirstUserDelayMs,
            [this] {
                _firstUserWait = 0;
                onBtCreateNewUserPressed();
            },
            _life);
    }
    _addFeedback->setMouseUp();
    _addRow->setY(static_cast<double>(_rows.size()) * step);
    if (static_cast<int>(_rows.size()) < kMaxProfiles) {
        _ctUsers->addChild(_addRow);
    }
}

void UserManager::setSize(double pW, double) {
    if (!_ctUsers) {
        return;
    }
    _fd->setWidth(pW);
    _ctUsers->setX(std::round(pW / 2 - _ctUsers->width() / 2));
}

void UserManager::onTap(platform::MouseEvent& pEvent) {
    if (pEvent.target() == _addRow.get()) {
        onBtCreateNewUserPressed();
        return;
    }
    for (const Row& row : _rows) {
        if (pEvent.target() != row.clip.get()) {
            continue;
        }
        auto keep = pin();
        std::shared_ptr<platform::DisplayObject> separ = row.clip->getChildByName("separ");
        const bool right = separ && row.clip->globalToLocal({pEvent.stageX, pEvent.stageY}).x > separ->x();
        if (platform::Status selected = AppData::setCurrentUserData(row.id); !selected) {
            // The records could not be read: the active profile stays, and nothing opens as if
            // the tapped one had been chosen.
            platform::trace("error: profile picker: profile " + std::to_string(row.id) +
                            " not selected: " + selected.error().describe());
            return;
        }
        dispatchEvent(
            RubManagerEvent(RubManagerEvent::MAIN_GORUB, tirvel::display::makeRubPath({right ? "2" : "7"})));
        return;
    }
}

void UserManager::onBtCreateNewUserPressed() {
    std::shared_ptr<shell::Popup> popup = AppData::popupMenuRef;
    if (!popup || static_cast<int>(AppData::getUserList().size()) >= kMaxProfiles) {
        return;
    }
    listenToDialog(true);
    popup->show(kCreateTitle, "Annuler", "Valider");
    if (std::shared_ptr<TextField> input = popup->nameInput()) {
        input->setNeedsSoftKeyboard(true);
        input->requestSoftKeyboard();
        if (!AppData::isTabletLayout && stage()) {
            stage()->setFocus(input);
        }
    }
}

void UserManager::listenToDialog(bool pListen) {
    std::shared_ptr<shell::Popup> popup = AppData::popupMenuRef;
    if (!popup || pListen == _listening) {
        return;
    }
    if (pListen) {
        popup->addEventListener(shell::Popup::ON_VALID, this, &UserManager::onCreateValid);
        popup->addEventListener(shell::Popup::ON_ABORT, this, &UserManager::onCreateAbort);
    } else {
        popup->removeEventListener(shell::Popup::ON_VALID, this, &UserManager::onCreateValid);
        popup->removeEventListener(shell::Popup::ON_ABORT, this, &UserManager::onCreateAbort);
    }
    _listening = pListen;
}

void UserManager::onCreateValid(platform::Event&) {
    auto keep = pin();
    std::shared_ptr<shell::Popup> popup = AppData::popupMenuRef;
    listenToDialog(false);
    const std::string name = shell::Popup::trimmedName(popup->pseudo);
    if (name.empty()) {
        // The dialog takes no blank name; should one come all the same, the question is asked
        // again rather than a profile made without a name.
        onBtCreateNewUserPressed();
        return;
    }
    if (static_cast<int>(AppData::getUserList().size()) >= kMaxProfiles) {
        createUserList();
        return;
    }
    const std::string mail = AppData::isTabletLayout ? popup->mail : std::string();
    if (platform::Status created = AppData::createUser(name, mail); !created) {
        platform::trace("error: profile picker: the new profile was not stored: " +
                        created.error().describe());
        popup->show("Profil non enregistré", "", "Ok",
                    "Le nouvel utilisateur n'a pas pu être enregistré : vérifiez l'espace de stockage "
                    "disponible sur votre appareil.",
                    true, true);
    } else if (!listed(AppData::currentUserId)) {
        // The active profile was deleted: the new one takes its place, so that nothing is
        // recorded for a profile that is gone.
        const platform::Value& users = AppData::getUserList();
        const int id = users.at(users.size() - 1).get("id").asInt(0);
        if (platform::Status selected = AppData::setCurrentUserData(id); !selected) {
            platform::trace("error: profile picker: the new profile " + std::to_string(id) +
                            " not selected: " + selected.error().describe());
        }
    }
    createUserList();
}

void UserManager::onCreateAbort(platform::Event&) {
    listenToDialog(false);
}

void UserManager::cancelFirstUserWait() {
    if (_firstUserWait) {
        platform::mainLoop().cancel(_firstUserWait);
        _firstUserWait = 0;
    }
}

}  // namespace rubs
