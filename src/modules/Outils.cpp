/*
 * Turns presses on the named buttons of a tool-bar clip into plain events, keeps the states and
 * sound level behind them, and places the buttons for the screen. The constructor fills the
 * name-to-child map first, because the later steps find buttons through it, then scales once and
 * runs the first layout. A press goes through onPress to pressButton, which updates state and
 * picture before send, so a listener that reads the accessors finds the new state. Enabling and
 * disabling can put buttons on the clip or take them off, while the map keeps them reachable.
 */
#include "src/modules/Outils.h"

#include <algorithm>
#include <cmath>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/QcmUtils.h"
#include "src/tirvel/ui/ButtonBaseCollOffset2.h"

namespace modules {

using platform::DisplayObject;
using platform::DisplayObjectPtr;
using qcm::MainQcm;
using qcm::QcmUtils;

namespace {

// The buttons of the corner row, right to left as the clip draws them.
constexpr const char* kCorner[] = {"btAide", "btMonit", "btCocheTjCorr"};

// The buttons the bar scales by the ratio after btQuit and btResultat, in this order.
constexpr const char* kScaled[] = {"btSwitchSound", "btSwitchQuestRep", "btSwitchPlayPause", "btValidUserRqt",
                                   "btNextQ",       "btDiapoPrec",      "btDiapoSuiv"};

// An orientation other than these two counts as landscape for the constructor.
bool portrait(platform::StageOrientation pOrientation) {
    return pOrientation == platform::StageOrientation::Default ||
           pOrientation == platform::StageOrientation::UpsideDown;
}

// Skips a null button, so the layouts can pass on what button() returned without testing it.
void place(const DisplayObjectPtr& pOb, double pX, double pY) {
    if (pOb) {
        pOb->setX(pX);
        pOb->setY(pY);
    }
}

// A missing button counts as 0 wide, so the sums of the layouts still work and its neighbour
// closes up to the margin.
double widthOf(const DisplayObjectPtr& pOb) {
    return pOb ? pOb->width() : 0;
}

double heightOf(const DisplayObjectPtr& pOb) {
    return pOb ? pOb->height() : 0;
}

}  // namespace

Outils::Outils(std::shared_ptr<platform::MovieClip> pClip, bool pSwitchTjCorr, int pVolume)
    : _clip(std::move(pClip)), _volumeAct(pVolume), _tjCorr(pSwitchTjCorr) {
    // Without a clip the map stays empty, so button() returns null for each name and the other
    // methods stop there before they use _clip.
    if (!_clip) {
        platform::trace("Outils: no tool-bar clip");
        return;
    }
    // When two children bear the same name, try_emplace keeps the first and the second cannot be
    // reached by name. The shared pointers also keep a button alive while it is off the clip.
    for (const DisplayObjectPtr& child : _clip->children()) {
        if (!child->name().empty()) {
            _children.try_emplace(child->name(), child);
        }
    }
    _clip->addEventListener(platform::MouseEvent::CLICK, this, &Outils::onPress, true);
    _clip->setMouseEnabled(true);

    setFrame("btAffBRPS", false);
    setFrame("btCocheTjCorr", _tjCorr);
    if (auto label = button("btResultat");
        auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(label.get())) {
        if (auto tf = holder->child<platform::TextField>("tf")) {
            QcmUtils::setFont(*tf, MainQcm::defaultFont);
        }
    }
    if (auto valid = button("btValidUserRqt");
        auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(valid.get())) {
        if (auto tf = holder->child<platform::TextField>("tf")) {
            QcmUtils::setFont(*tf, MainQcm::defaultBoldFont);
        }
    }
    scaleButtons();

    // Stays portrait when neither the application's stage nor the clip's own can be had.
    bool landscape = false;
    if (auto stage = MainQcm::refStage.lock()) {
        landscape = !portrait(stage->orientation());
    } else if (_clip->stage()) {
        landscape = !portrait(_clip->stage()->orientation());
    }
    // Must follow scaleButtons(): the layout reads the scaled widths and heights, the corner row's
    // extent and _bandShift.
    adaptSurfaceToStage(landscape);
    refreshVolume();
}

Outils::~Outils() = default;

void Outils::bindClasses(platform::Library& pLibrary) {
    pLibrary.bindClass("btPlayqcm2", [] { return std::make_shared<tirvel::ui::ButtonBaseCollOffset2>(); });
}

// btQuit and btResultat keep these places for the whole run; the layouts move the others.
void Outils::scaleButtons() {
    for (const char* name : {"btQuit", "btResultat"}) {
        DisplayObjectPtr bt = button(name);
        if (!bt) {
            platform::trace(std::string("Outils: no ") + name + " to scale");
            continue;
        }
        QcmUtils::changePropRatio(*bt);
        // Taken before the two moves below, so that the difference is the shift alone. With a
        // scaled y of 10 and a ratio of 2, the first move gives 50 and a shift of 40; on the
        // notched handset the second sets 88 whatever came before, a shift of 78.
        const double scaledY = bt->y();
        if (MainQcm::ios7rustine) {
            bt->setY(bt->y() + 20 * MainQcm::ratio);
        }
        if (!MainQcm::isTabletLayout && MainQcm::isIphoneX) {
            bt->setY(44 * MainQcm::ratio);
        }
        _bandShift = bt->y() - scaledY;
    }
    // The first button found sets the extent. Starting from the zeros of the fields would let 0
    // win the minimum for the top whenever the buttons lie below it.
    bool first = true;
    for (const char* name : kCorner) {
        DisplayObjectPtr bt = button(name);
        if (!bt) {
            continue;
        }
        QcmUtils::changePropRatio(*bt);
        _cornerRight = first ? bt->x() + bt->width() : std::max(_cornerRight, bt->x() + bt->width());
        _cornerTop = first ? bt->y() : std::min(_cornerTop, bt->y());
        first = false;
        // The scaled place is stored because the layouts overwrite the button's own x and y.
        _corner.push_back({bt, bt->x(), bt->y()});
    }
    // These are scaled here and not in the layouts, which can run again and only move them.
    for (const char* name : kScaled) {
        if (DisplayObjectPtr bt = button(name)) {
            QcmUtils::changePropRatio(*bt);
        } else {
            platform::trace(std::string("Outils: no ") + name + " to scale");
        }
    }
}

// Searches the map and not the clip's display list, so a button that was taken off the bar is
// still found.
DisplayObjectPtr Outils::button(const std::string& pName) const {
    auto at = _children.find(pName);
    return at == _children.end() ? nullptr : at->second;
}

bool Outils::isEnabled(const std::string& pName) const {
    auto at = _enabled.find(pName);
    return at != _enabled.end() && at->second;
}

// A failed entry is logged and the rest still apply; buttons the preset does not name keep their
// state. The reset touches the two flags without calling setFrame, so the pictures are left to
// switchPlay and switchTexteQuestion.
void Outils::iniBtByObConf(const Preset& pPreset, bool pResetState) {
    for (const auto& [name, on] : pPreset) {
        platform::Status done = on ? enableBtByName(name, true) : disableBtByName(name, true);
        if (!done) {
            platform::trace("Outils: preset entry " + name + ": " + done.error().describe());
        }
    }
    if (pResetState) {
        _etatPlay = true;
        _etatQuestTexte = true;
    }
}

void Outils::enableBtByName(const std::string& pName) {
    if (platform::Status done = enableBtByName(pName, true); !done) {
        platform::trace("Outils: enableBtByName: " + done.error().describe());
    }
}

void Outils::disableBtByName(const std::string& pName) {
    if (platform::Status done = disableBtByName(pName, true); !done) {
        platform::trace("Outils: disableBtByName: " + done.error().describe());
    }
}

platform::Status Outils::enableBtByName(const std::string& pName, bool pAddChild, double pAlpha) {
    DisplayObjectPtr bt = button(pName);
    if (!bt) {
        return platform::Status::failure("no-child", "the tool bar has no child " + pName);
    }
    // Makes the button itself the target of a press on one of its inner parts. onPress goes by the
    // target's name, and an inner name such as "fd" has no action.
    if (auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(bt.get())) {
        holder->setMouseChildren(false);
    }
    // A button already on the bar is not added again, which leaves its place in the stacking order
    // alone.
    if (pAddChild && bt->parent() != _clip.get()) {
        _clip->addChild(bt);
    }
    _enabled[pName] = true;
    bt->setAlpha(pAlpha);
    return {};
}

platform::Status Outils::disableBtByName(const std::string& pName, bool pRemoveChild, double pAlpha) {
    DisplayObjectPtr bt = button(pName);
    if (!bt) {
        return platform::Status::failure("no-child", "the tool bar has no child " + pName);
    }
    // Taking the button off the clip is what stops its presses, since they are heard through the
    // clip. With pRemoveChild false just the record and the opacity change; pressButton does not
    // consult _enabled.
    if (pRemoveChild && bt->parent() == _clip.get()) {
        _clip->removeChild(bt);
    }
    _enabled[pName] = false;
    bt->setAlpha(pAlpha);
    return {};
}

// Changes flag and picture without sending; the event is sent by pressButton, so a call from
// outside the bar is silent. The other switch methods work the same way.
void Outils::switchPlay(bool pPlaying) {
    _etatPlay = pPlaying;
    setFrame("btSwitchPlayPause", pPlaying);
}

void Outils::switchTexteQuestion(bool pQuestion) {
    _etatQuestTexte = pQuestion;
    setFrame("btSwitchQuestRep", pQuestion);
}

void Outils::switchCocheBRPS(bool pOn) {
    _etatAffBRPS = pOn;
    setFrame("btAffBRPS", pOn);
}

void Outils::switchFS(bool pFullScreen) {
    _etatFS = pFullScreen;
    setFrame("btSwitchFS", !pFullScreen);
}

// The level display is left as it was: the level marks are never on the bar while the switch is.
void Outils::switchSound(bool pOn) {
    // The former level is not remembered: from level 2, off gives 0 and on again gives 4.
    _soundEnabled = pOn;
    _volumeAct = pOn ? VOLUME_MAX : 0;
    setFrame("btSwitchSound", pOn);
}

// Callers set their flag before this call, so the state changes even when the picture cannot
// follow.
void Outils::setFrame(const char* pName, bool pFirst) {
    auto clip = std::dynamic_pointer_cast<platform::MovieClip>(button(pName));
    if (!clip || clip->totalFrames() < 2) {
        platform::trace(std::string("Outils: no two-frame ") + pName);
        return;
    }
    clip->gotoAndStop(pFirst ? 1 : 2);
}

void Outils::refreshVolume() {
    auto marks = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(button("mcVolume"));
    if (!marks) {
        platform::trace("Outils: no mcVolume");
        return;
    }
    // At level 2, bVol1 and bVol2 are opaque while bVol3 and bVol4 drop to 0.2. A mark the clip
    // lacks is passed over.
    for (int i = 1; i <= VOLUME_MAX; ++i) {
        if (DisplayObjectPtr mark = marks->getChildByName("bVol" + std::to_string(i))) {
            mark->setAlpha(i <= _volumeAct ? 1 : VOLUME_MARK_OFF);
        }
    }
}

void Outils::onPress(platform::MouseEvent& pEvent) {
    auto* target = dynamic_cast<DisplayObject*>(pEvent.target());
    // A press on the bare clip gives no name, so it ends in the log like that on an unknown child.
    const std::string name = target && target != _clip.get() ? target->name() : std::string();
    if (!pressButton(name)) {
        platform::trace("Outils: a press on \"" + name + "\" has no action");
    }
}

bool Outils::pressButton(const std::string& pName) {
    struct Plain {
        const char* name;
        const char* type;
    };
    // Buttons without a state of their own. btValidUserRqt and btNextQ share one type, so a
    // listener cannot tell which of them was pressed.
    static constexpr Plain kPlain[] = {
        {"btValidUserRqt", "validUserRqt"},
        {"btNextQ", "validUserRqt"},
        {"btAide", "aide"},
        {"btQuit", "quit"},
        {"btMonit", "monit"},
        {"btDiapoPrec", "diapPrec"},
        {"btDiapoSuiv", "diapSuiv"},
        {"btResultat", "goresult"},
        {"btStats", "gostats"},
        {"btRembob", "rembobine"},
        {"btCorrErr", "corrErr"},
        {"btCorrTout", "corrAll"},
    };
    for (const Plain& plain : kPlain) {
        if (pName == plain.name) {
            send(plain.type);
            return true;
        }
    }
    // The state is flipped first and the event names the new one: with the question showing, a
    // press sets the flag to false, shows frame 2 and sends "repText".
    if (pName == "btSwitchQuestRep") {
        switchTexteQuestion(!_etatQuestTexte);
        send(_etatQuestTexte ? "questText" : "repText");
    } else if (pName == "btSwitchPlayPause") {
        switchPlay(!_etatPlay);
        send(_etatPlay ? "play" : "pause");
    } else if (pName == "btSwitchSound") {
        switchSound(!_soundEnabled);
        send(_soundEnabled ? "soundEnabled" : "soundDisabled");
    } else if (pName == "btCocheTjCorr") {
        // Both directions send the same type without payload; the listener reads tjCorr() to learn
        // which it was.
        _tjCorr = !_tjCorr;
        setFrame("btCocheTjCorr", _tjCorr);
        send("switchTjCorr");
    } else if (pName == "btVolM") {
        stepVolume(-1);
    } else if (pName == "btVolP") {
        stepVolume(1);
    } else if (pName == "btSwitchFS") {
        switchFS(!_etatFS);
        send(_etatFS ? "affFullScreen" : "affNormal");
    } else if (pName == "btAffBRPS") {
        switchCocheBRPS(!_etatAffBRPS);
        send("switchAffBRPS");
    } else {
        return false;
    }
    return true;
}

// One step within 0 to the maximum; at a bound the press changes nothing and says nothing.
void Outils::stepVolume(int pStep) {
    const int level = _volumeAct + pStep;
    if (level < 0 || level > VOLUME_MAX) {
        return;
    }
    // _soundEnabled is not touched, so stepping down to 0 does not count as switching the sound
    // off.
    _volumeAct = level;
    refreshVolume();
    send("volumeChange");
}

void Outils::send(const char* pType) {
    dispatchEvent(platform::Event(pType));
}

// The second flag is ignored. The layout family is chosen anew on each call from
// MainQcm::isTabletLayout.
void Outils::adaptSurfaceToStage(bool pLandscape, bool) {
    if (MainQcm::isTabletLayout) {
        layoutTablet(pLandscape);
    } else {
        layoutHandset(pLandscape);
    }
}

void Outils::layoutHandset(bool pLandscape) {
    const double ratio = MainQcm::ratio;
    const double appW = MainQcm::appW;
    const double appH = MainQcm::appH;
    // Cut to whole units: a ratio of 1.6 gives 6.4, hence a margin of 6.
    const double m = std::trunc(4 * ratio);
    DisplayObjectPtr valid = button("btValidUserRqt");
    DisplayObjectPtr next = button("btNextQ");
    DisplayObjectPtr prev = button("btDiapoPrec");
    DisplayObjectPtr suiv = button("btDiapoSuiv");
    DisplayObjectPtr questRep = button("btSwitchQuestRep");
    DisplayObjectPtr playPause = button("btSwitchPlayPause");
    DisplayObjectPtr sound = button("btSwitchSound");
    double w = 0;
    double h = 0;
    // The size comes from the inner "fd", not the whole button. It is multiplied by the ratio
    // because a child's width leaves out its parent's scale, whereas widthOf on a scaled button
    // already includes it. Without "fd" both sizes stay 0.
    if (auto* holder = dynamic_cast<platform::DisplayObjectContainer*>(valid.get())) {
        if (DisplayObjectPtr fd = holder->getChildByName("fd")) {
            w = fd->width() * ratio;
            h = fd->height() * ratio;
        }
    }
    if (!pLandscape) {
        const double validX = appW - w - m;
        const double validY = appH - h - m;
        // Both buttons take the same spot here and in the other layouts, so if both are on the bar
        // one covers the other.
        place(valid, validX, validY);
        place(next, validX, validY);
        // The arrows are treated as equally wide. With appW 640, a width of 80 and m 8,
        // btDiapoSuiv stands at 552 and btDiapoPrec at 552 - 80 - 16 = 456, which leaves a gap of
        // 16.
        const double suivX = appW - widthOf(prev) - m;
        const double arrowsY = appH - heightOf(suiv) - m;
        place(suiv, suivX, arrowsY);
        place(prev, suivX - widthOf(prev) - 2 * m, arrowsY);
        const double switchesY = appH - heightOf(questRep) - m;
        place(sound, 0, switchesY);
        // The pair is centred 30 * ratio left of the middle. With appW 640, ratio 2 and m 8 that
        // line is 260: this button ends at 252 and play/pause starts at 268.
        place(questRep, appW / 2 - widthOf(questRep) - m - 30 * ratio, switchesY);
        place(playPause, appW / 2 + m - 30 * ratio, switchesY);
        placeCornerRow(appW - m, _cornerTop + _bandShift);
        // Must come after the placing above, which sets y too. It gives the bottom buttons one
        // common top and keeps their x; the corner row is not in the list and stays in the header
        // band.
        if (MainQcm::isIphoneX) {
            const double notchedY = appH - heightOf(questRep) - 64 * ratio;
            for (const DisplayObjectPtr& bt : {sound, questRep, playPause, valid, next, prev, suiv}) {
                if (bt) {
                    bt->setY(notchedY);
                }
            }
        }
        return;
    }
    // l pushes the y values down to make up for the raised run, the bottom ones included: with
    // ratio 2, appH 640, h 80 and m 8, validY is 640 - 80 - 8 + 96 = 648. x is the inset from both
    // sides on the notched handset and 0 elsewhere.
    const double l = 48 * ratio;
    const double x = MainQcm::isIphoneX ? std::trunc(64 * ratio) : 0;
    const double validX = appW - w - m - x;
    const double validY = appH - h - m + l;
    place(valid, validX, validY);
    place(next, validX, validY);
    // With an inset the margin m is given back, so the arrows end exactly at appW - x.
    const double arrowsX = appW - widthOf(prev) - m - x + (x != 0 ? m : 0);
    const double suivY = appH - heightOf(suiv) - m + l;
    place(suiv, arrowsX, suivY);
    // Stacked above btDiapoSuiv, with bounds that overlap a little: at ratio 2 the gap is 16 - 20
    // = -4.
    place(prev, arrowsX, suivY - heightOf(prev) - 2 * m + 10 * ratio);
    // The run is moved up over the header band in this layout: the switch and the corner row
    // take the top corners of what shows.
    const double top = l + (x != 0 ? 20 * ratio : 0);
    place(questRep, x, top);
    placeCornerRow(appW - m - x, top);
    // Above the top edge, out of view; the handset landscape layout has no play/pause.
    if (playPause) {
        playPause->setY(l - 100 * ratio);
    }
}

void Outils::layoutTablet(bool pLandscape) {
    const double ratio = MainQcm::ratio;
    const double appW = MainQcm::appW;
    const double appH = MainQcm::appH;
    // d is the distance from the screen edges and 2 * i the gap between stacked or neighbouring
    // buttons.
    const double d = std::trunc(20 * ratio);
    const double i = std::trunc(4 * ratio);
    DisplayObjectPtr valid = button("btValidUserRqt");
    DisplayObjectPtr next = button("btNextQ");
    DisplayObjectPtr prev = button("btDiapoPrec");
    DisplayObjectPtr suiv = button("btDiapoSuiv");
    DisplayObjectPtr questRep = button("btSwitchQuestRep");
    DisplayObjectPtr playPause = button("btSwitchPlayPause");
    DisplayObjectPtr sound = button("btSwitchSound");
    // Uses the full scaled width of the button, unlike the handset layout, which goes by "fd".
    const double validX = appW - widthOf(valid) - d;
    const double validY = appH - heightOf(valid) - d;
    place(valid, validX, validY);
    place(next, validX, validY);
    placeCornerRow(appW - d, _cornerTop + _bandShift);
    if (!pLandscape) {
        const double suivX = appW - widthOf(prev) - d;
        const double arrowsY = appH - heightOf(suiv) - d;
        place(suiv, suivX, arrowsY);
        place(prev, suivX - widthOf(prev) - 2 * i, arrowsY);
        const double switchesY = appH - heightOf(questRep) - d;
        place(questRep, appW / 2 - widthOf(questRep) - d, switchesY);
        place(playPause, appW / 2 + d, switchesY);
        place(sound, 0, switchesY);
        return;
    }
    // Landscape stacks the buttons in a column at the right edge. The arrows are fixed from the
    // bottom up first, because prevY limits how far down the two switches may reach.
    const double arrowsX = appW - widthOf(prev) - d;
    const double suivY = appH - heightOf(suiv) - d;
    place(suiv, arrowsX, suivY);
    const double prevY = suivY - heightOf(prev) - 2 * i;
    place(prev, arrowsX, prevY);
    const double switchesX = appW - widthOf(questRep) - d;
    // The slide surface writes refMskY when it is laid out, so it has to be laid out before the
    // bar for the switches to line up with its current place.
    double questY = MainQcm::refMskY;
    double playY = questY + heightOf(questRep) + 2 * i;
    // When the pair would run into btDiapoPrec, it is stacked upward from there instead. With
    // refMskY 100, heights of 80, i 8 and prevY 250, playY starts at 196 and 196 + 80 + 16 = 292
    // passes 250, so playY becomes 154 and questY 58.
    if (playY + heightOf(playPause) + 2 * i > prevY) {
        playY = prevY - heightOf(playPause) - 2 * i;
        questY = playY - heightOf(questRep) - 2 * i;
    }
    place(questRep, switchesX, questY);
    place(playPause, switchesX, playY);
    // Out of view at the left: the tablet layout keeps every button on the bar when it turns.
    place(sound, -100, validY);
}

// Works from the stored places and not the current ones, so repeated calls do not drift. With
// _cornerRight 600 and pRight 632, a button stored at x 500 goes to 532; with _cornerTop 10 and
// pTop 50, a stored y of 14 becomes 54. Buttons that are off the bar are moved too and come back
// in the right place.
void Outils::placeCornerRow(double pRight, double pTop) {
    for (const CornerButton& corner : _corner) {
        place(corner.bt, pRight - (_cornerRight - corner.x), pTop + (corner.y - _cornerTop));
    }
}

}  // namespace modules
