/*
 * Turns mouse clicks and key presses into a four-flag answer, and into events that tell the owner
 * when it is validated. The constructor binds the buttons at once but takes keyboard input only
 * when the clip has a stage. From then on the mode set by iniModeQuestion() or iniModeReponse()
 * decides what an input does: letters and corrections count in question mode only, while
 * validation works in both with a different event. Mouse and keyboard share setLetter(),
 * clearLetters() and validate(), so both follow the same rules.
 */
#include "src/modules/Telecommande.h"

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"

namespace modules {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

// Both tables run parallel to reponseSaisie: index 0 is A and index 3 is D, so their order must
// not change alone.
constexpr const char* kHighlights[4] = {"tfHA", "tfHB", "tfHC", "tfHD"};
constexpr const char* kLetterKeys[4] = {"btA", "btB", "btC", "btD"};
constexpr double kDimmedText = 0.6;
constexpr double kDimmedKeys = 0.3;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;

// Pads to two characters: 7 gives "07", 12 stays "12".
std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

Telecommande::Telecommande(std::shared_ptr<DisplayObjectContainer> pClip, const std::string& pType,
                           const std::string& pSerieId)
    : _clip(std::move(pClip)) {
    // Without a clip no listener is registered, and part() and setNumber() accept the null, so
    // later mode changes only alter the flags.
    if (!_clip) {
        platform::trace("error: keypad: no clip given; the keypad does nothing");
        return;
    }
    if (auto heading = _clip->child<TextField>("tfSte")) {
        heading->setText(pType + " " + (pSerieId == "0" ? std::string() : pSerieId));
    }
    // The destructor does not visit btCor or btVal, so their listeners carry _life and end with
    // it.
    if (auto cor = part("btCor")) {
        cor->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { clearLetters(); },
                              {false, 0, this, _life});
    }
    if (auto val = part("btVal")) {
        val->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { validate(); },
                              {false, 0, this, _life});
    }
    _letters = _clip->child<DisplayObjectContainer>("btABCDE");
    if (_letters) {
        _letters->addEventListener(platform::MouseEvent::CLICK, this, &Telecommande::onLetterClick, true);
    } else {
        platform::trace("error: keypad: the clip has no letter keys \"btABCDE\"");
    }
    // A clip already on the stage will not announce its arrival, so the handler is called
    // directly; it ignores the event it is given.
    if (_clip->stage()) {
        platform::Event added(platform::Event::ADDED_TO_STAGE);
        onAddedToStage(added);
    } else {
        _clip->addEventListener(platform::Event::ADDED_TO_STAGE, this, &Telecommande::onAddedToStage);
    }
}

Telecommande::~Telecommande() {
    if (_clip) {
        _clip->removeEventListenersOf(this);
        if (_letters) {
            _letters->removeEventListenersOf(this);
        }
    }
}

std::shared_ptr<DisplayObject> Telecommande::part(const char* pName) const {
    return _clip ? _clip->getChildByName(pName) : nullptr;
}

void Telecommande::onAddedToStage(platform::Event&) {
    // The flag keeps the key listener from being added twice.
    if (_listensToKeys || !_clip->stage()) {
        return;
    }
    _listensToKeys = true;
    _clip->removeEventListener(platform::Event::ADDED_TO_STAGE, this, &Telecommande::onAddedToStage);
    // Held for the keypad's life: the token expires with it and the stage drops the listener.
    _clip->stage()->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                     [this](platform::Event& e) { onKeyDown(e); }, {false, 0, this, _life});
}

void Telecommande::iniModeQuestion(int pNumber) {
    _mode = Mode::Question;
    reponseSaisie = std::array<bool, 4>{};
    updateHighlights();
    setNumber(pNumber);
    enable();
}

// The answer is not cleared here, so the highlights of the last question stay visible, only
// dimmed. Dimming leaves btVal out, because VAL must still work in this mode.
void Telecommande::iniModeReponse(int pNumber) {
    _mode = Mode::Answer;
    setNumber(pNumber);
    disable();
}

void Telecommande::setNumber(int pNumber) {
    if (auto q = _clip ? _clip->child<TextField>("q") : nullptr) {
        q->setText(twoDigits(pNumber));
    }
}

void Telecommande::disable() {
    for (const char* name : {"deco", "tfSte", "q", "tfHA", "tfHB", "tfHC", "tfHD"}) {
        if (auto p = part(name)) {
            p->setAlpha(kDimmedText);
        }
    }
    // Children are switched off too, since a container that ignores the mouse can still have
    // children that take clicks. The keyboard does not depend on this; it follows _keyboardOn and
    // the mode.
    for (const char* name : {"btCor", "btABCDE"}) {
        if (auto p = part(name)) {
            p->setAlpha(kDimmedKeys);
            p->setMouseEnabled(false);
            if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(p)) {
                container->setMouseChildren(false);
            }
        }
    }
    _enabled = false;
}

void Telecommande::enable() {
    // _enabled starts false, so the first question always runs the full restore.
    if (_enabled) {
        return;
    }
    for (const char* name : {"deco", "tfSte", "q", "tfHA", "tfHB", "tfHC", "tfHD", "btCor", "btABCDE"}) {
        if (auto p = part(name)) {
            p->setAlpha(1);
        }
    }
    for (const char* name : {"btCor", "btABCDE"}) {
        if (auto p = part(name)) {
            p->setMouseEnabled(true);
            if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(p)) {
                container->setMouseChildren(true);
            }
        }
    }
    _enabled = true;
}

// The stage listener stays in place; onKeyDown() drops its events while the flag is off.
void Telecommande::disableClavier(platform::Event*) {
    _keyboardOn = false;
}

void Telecommande::enableClavier(platform::Event*) {
    _keyboardOn = true;
}

// pIndex must be 0 to 3 and is not checked here; both callers guarantee it. They also refresh the
// highlights afterwards.
void Telecommande::setLetter(int pIndex) {
    if (_mode == Mode::Question && reponseSaisie) {
        (*reponseSaisie)[pIndex] = true;
    }
}

void Telecommande::clearLetters() {
    if (_mode != Mode::Question) {
        return;
    }
    reponseSaisie = std::array<bool, 4>{};
    updateHighlights();
}

void Telecommande::validate() {
    if (_mode == Mode::Answer) {
        dispatchEvent(platform::Event(ON_VALID));
        return;
    }
    if (_mode == Mode::Question && reponseSaisie) {
        // Returns at the first ticked letter, so B and D together still send one event. With
        // nothing ticked, nothing is sent.
        for (bool letter : *reponseSaisie) {
            if (letter) {
                dispatchEvent(platform::Event(ON_VALID_R));
                return;
            }
        }
    }
}

void Telecommande::updateHighlights() {
    for (int i = 0; i < 4; ++i) {
        if (auto mark = part(kHighlights[i])) {
            // While there is no answer yet, all the marks are hidden.
            mark->setVisible(reponseSaisie && (*reponseSaisie)[i]);
        }
    }
}

void Telecommande::onLetterClick(platform::Event& pEvent) {
    if (_mode != Mode::Question) {
        return;
    }
    // The key is the child of the letter group the click landed in.
    for (auto* at = dynamic_cast<DisplayObject*>(pEvent.target()); at && at != _letters.get();
         at = at->parent()) {
        // Climbs from the clicked object to the direct child of the group. A click on something
        // inside btC first meets btC as parent and goes on; the next step is btC itself, which
        // gives index 2. A click on the group's own surface never enters the loop and ticks
        // nothing.
        if (at->parent() != _letters.get()) {
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            if (at->name() == kLetterKeys[i]) {
                setLetter(i);
            }
        }
    }
    updateHighlights();
}

void Telecommande::onKeyDown(platform::Event& pEvent) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(&pEvent);
    if (!key || !_keyboardOn) {
        return;
    }
    const uint32_t c = key->charCode;
    if (_mode == Mode::Question) {
        if (c == kBackspace) {
            clearLetters();
        } else if (c >= 'A' && c <= 'D') {
            setLetter(static_cast<int>(c - 'A'));
        } else if (c >= 'a' && c <= 'd') {
            // Both cases give the same index: 'C' and 'c' are each 2 past their first letter.
            setLetter(static_cast<int>(c - 'a'));
        }
        updateHighlights();
    }
    // Stands outside the question block so that Enter also validates in answer mode. A hidden
    // keypad ignores it.
    if (c == kEnter && _clip->visible()) {
        validate();
    }
}

}  // namespace modules
