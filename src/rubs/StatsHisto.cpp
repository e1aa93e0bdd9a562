/*
 * Shows the recorded runs as a scrolling list and launches the replay of the one tapped. The
 * constructor builds the fixed artwork, an empty list and its scroller; the rows come later, when
 * onAdded finds AppData::redrawHisto set and schedules rebuild. Either the end of the opening or a
 * call on the next loop turn triggers rebuild, which then disarms the other. Each row carries the
 * index of its entry in the user's history, and onRowReleased uses it to find the run again.
 * Without the artwork, onAdded and setSize return at once.
 */
#include "src/rubs/StatsHisto.h"

#include <cmath>
#include <ctime>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/SectionArt.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/display/RubTransitionEvent.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::TextField;
using shell::AppUtils;

namespace {

// The highest number of faults that still counts as a pass: 5 passes, 6 does not.
constexpr int kPassMaxFaults = 5;
// The latest end time shown as a date: the year 9999; later or odd times show no date.
constexpr double kLatestDateMs = 253402300799000.0;

const platform::Value& history() {
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no user.
    static const platform::Value none;
    auto user = AppData::currentUserData();
    return user ? user->obStats.get("tabSerieHistoBase") : none;
}

std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

StatsHisto::StatsHisto(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &StatsHisto::onAdded);
}

StatsHisto::~StatsHisto() {
    // The pending call captures this, so it must not outlive the object.
    if (_fallback) {
        platform::mainLoop().cancel(_fallback);
    }
}

std::optional<StatsHisto::Replay> StatsHisto::replayOf(const std::string& pTypeSerie) {
    if (pTypeSerie == "base")
        return Replay{"histoS", ""};
    if (pTypeSerie == "oral")
        return Replay{"histoO", ""};
    if (pTypeSerie == "piege")
        return Replay{"histoP", ""};
    if (pTypeSerie == "recyclage")
        return Replay{"histoR", ""};
    // "thema" and "exam" share the mode "histo" and are told apart by histoMode; the kinds above
    // have a mode of their own and leave histoMode empty.
    if (pTypeSerie == "thema")
        return Replay{"histo", "thema"};
    if (pTypeSerie == "exam")
        return Replay{"histo", "exam"};
    return std::nullopt;
}

std::string StatsHisto::dateText(const platform::Value& pDateRea) {
    if (!pDateRea.isNumber() && !pDateRea.isDate()) {
        return {};
    }
    // A value that cannot be read as a number becomes NaN, which the finite test below rejects
    // along with infinities. The range test also keeps the conversion to time_t within bounds.
    const double ms = pDateRea.asNumber(std::nan(""));
    if (!std::isfinite(ms) || ms < 0 || ms > kLatestDateMs) {
        return {};
    }
    const auto seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return {};
    }
    // tm_mon counts from 0 and tm_year from 1900, so day 5, month 2, year 124 reads "05/03/2024".
    return twoDigits(local.tm_mday) + "/" + twoDigits(local.tm_mon + 1) + "/" +
           std::to_string(local.tm_year + 1900);
}

std::string StatsHisto::faultsText(int pFaults) {
    // French keeps the singular for zero: "0 faute", "1 faute", "2 fautes".
    return std::to_string(pFaults) + " faute" + (pFaults > 1 ? "s" : "");
}

void StatsHisto::build() {
    platform::Library& library = shell::LayoutAssets::library();
    // The overlay is optional: if it cannot be made, _wait stays null and the list is rebuilt
    // without it.
    if (auto wait = library.createAs<DisplayObjectContainer>(kWaitSymbol)) {
        _wait = *wait;
        if (auto fd = _wait->getChildByName("fd")) {
            platform::ColorTransform white = fd->colorTransform();
            white.setColor(0xFFFFFF);
            fd->setColorTransform(white);
        }
    }
    auto made = library.createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: history: " + made.error().describe());
        return;
    }
    _artwork = *made;
    _fd = _artwork->getChildByName("fd");
    _ct = _artwork->child<DisplayObjectContainer>("ct");
    auto tfSelect = _artwork->child<TextField>("tfSelect");
    if (!_fd || !_ct || !tfSelect) {
        platform::trace(std::string("error: history: ") + kSymbol + " lacks one of its parts");
        // A null _artwork is the mark of a failed build that the other methods test, so an
        // incomplete one is dropped as well.
        _artwork.reset();
        return;
    }
    const double m = SectionMetrics::menuWidth();
    const bool tablet = AppData::isTabletLayout;
    _list = std::make_shared<platform::Sprite>();
    _list->setX(m);
    SectionArt::layTitleBand(*_fd, *tfSelect, kTitle,
                             tablet ? AppData::defaultFontLight : AppData::defaultFont, tablet ? 27 : 20);
    // Read once the title band is laid out, since the list starts right under it; setSize
    // subtracts the same height from the visible area.
    _baseY = _fd->height();
    _list->setY(_baseY);
    _ct->addChild(_list);
    _list->addEventListener(platform::MouseEvent::MOUSE_UP, this, &StatsHisto::onRowReleased, true);
    _scroller = std::make_unique<tirvel::ui::ScrollTouchBase>(
        _ct, AppData::appH - SectionMetrics::headerHeight() - _fd->height(), _ct->y(), std::nullopt, false,
        true);
    addChild(_artwork);
}

void StatsHisto::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this || !_artwork) {
        return;
    }
    // _rebuildDue prevents a second overlay, listener and delayed call if the screen is added
    // again before the rebuild has run.
    if (AppData::redrawHisto && !_rebuildDue) {
        _rebuildDue = true;
        if (_wait) {
            if (auto ico = _wait->getChildByName("ico"); ico && stage()) {
                const double m = SectionMetrics::menuWidth();
                // Centres the icon in the area beside the menu: with a stage 1024 wide, a menu of
                // 224 and an icon of 40, x is 224 + 400 - 20 = 604.
                ico->setX(_list->x() + ((stage()->stageWidth() - m) / 2 - ico->width() / 2));
                ico->setY(stage()->stageHeight() / 2.0 - ico->height() / 2);
            }
            addChild(_wait);
        }
        addEventListener(tirvel::display::RubTransitionEvent::ON_OPENFINISHED, this,
                         &StatsHisto::onOpenFinished);
        // Should no opening follow this addition, the list is rebuilt on the next turn: the
        // overlay never stays up.
        _fallback = platform::mainLoop().callLater(
            0,
            [this] {
                _fallback = 0;
                if (_rebuildDue) {
                    rebuild();
                }
            },
            _life);
    }
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &StatsHisto::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &StatsHisto::onRemoved);
    if (_scroller) {
        _scroller->setEnable(true);
    }
    // Runs on every entry, with or without a rebuild, so that rows kept from an earlier visit fit
    // the current size.
    setSize(AppData::appW, AppData::appH);
}

void StatsHisto::onRemoved(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    if (_scroller) {
        // The list and its rows are kept while off the stage; only scrolling is switched off until
        // onAdded enables it again.
        _scroller->setEnable(false);
    }
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, this, &StatsHisto::onRemoved);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &StatsHisto::onAdded);
}

void StatsHisto::onOpenFinished(platform::Event& pEvent) {
    if (pEvent.target() == this && _rebuildDue) {
        rebuild();
    }
}

void StatsHisto::rebuild() {
    // The flag, the delayed call and the listener are all cleared first, so the trigger that did
    // not fire cannot rebuild a second time.
    _rebuildDue = false;
    if (_fallback) {
        platform::mainLoop().cancel(_fallback);
        _fallback = 0;
    }
    removeEventListener(tirvel::display::RubTransitionEvent::ON_OPENFINISHED, this,
                        &StatsHisto::onOpenFinished);
    _list->removeChildren();
    _rows.clear();
    _empty.reset();
    const platform::Value& entries = history();
    const int n = static_cast<int>(entries.size());
    // Entries are walked from the end of the array, where the newest are. With 250 entries, last
    // is 150: i goes from 249 down to 150 while j gives the positions 0 to 99.
    const int last = n > kMaxRows ? n - kMaxRows : 0;
    for (int i = n - 1, j = 0; i >= last; --i, ++j) {
        addRow(entries.at(static_cast<std::size_t>(i)), i, j);
    }
    if (_scroller) {
        _scroller->goUp();
    }
    // Clearing the request lets later entries reuse these rows until the flag is set again.
    AppData::redrawHisto = false;
    if (n == 0) {
        addEmptyRow();
    }
    if (_wait && _wait->parent() == this) {
        removeChild(_wait.get());
    }
    // The new rows still have the width of their symbol; this gives them the screen width and
    // places their fields.
    setSize(AppData::appW, AppData::appH);
}

void StatsHisto::addRow(const platform::Value& pEntry, int pIndex, int pPosition) {
    auto made = ui::ButtonStatHisto::create(shell::LayoutAssets::library());
    if (!made) {
        platform::trace("error: history: " + made.error().describe());
        return;
    }
    ui::ButtonStatHisto& row = **made;
    for (const char* name : {"tfName", "tfNbFautes", "tfDate"}) {
        if (auto tf = row.child<TextField>(name)) {
            AppUtils::setFont(*tf, AppData::defaultFont);
        }
    }
    // Makes the row itself the event target, as onRowReleased expects, instead of one of its text
    // fields.
    row.setMouseChildren(false);
    // The index in the whole history, not the place on screen: with 250 entries the top row has id
    // 249.
    row.id = pIndex;
    const int faults = pEntry.get("fautes").asInt();
    if (auto tf = row.child<TextField>("tfDate")) {
        tf->setText(dateText(pEntry.get("dateRea")));
    }
    if (auto tf = row.child<TextField>("tfName")) {
        tf->setText(pEntry.get("intitule").asString());
    }
    if (auto tf = row.child<TextField>("tfNbFautes")) {
        tf->setText(faultsText(faults));
    }
    // The symbol carries both marks, and the one that does not apply is taken out: 5 faults remove
    // "mcBad", 6 remove "mcGood".
    if (auto gone = row.getChildByName(faults <= kPassMaxFaults ? "mcBad" : "mcGood")) {
        row.removeChild(gone.get());
    }
    AppUtils::changeInnerRatio(row, true);
    auto fd = row.getChildByName("fd");
    // Uses the background height after changeInnerRatio, so rows touch without overlapping: at a
    // height of 80, position 3 lies at 240.
    row.setY(pPosition * (fd ? fd->height() : 0));
    row.setCacheAsBitmap(true);
    _list->addChild(*made);
    _rows.push_back(*made);
}

void StatsHisto::addEmptyRow() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kEmptySymbol);
    if (!made) {
        platform::trace("error: history: " + made.error().describe());
        return;
    }
    _empty = *made;
    // The message row is not a run, so it takes no part in mouse handling.
    _empty->setMouseEnabled(false);
    _empty->setMouseChildren(false);
    if (auto fd = _empty->getChildByName("fd")) {
        AppUtils::changePropRatio(*fd);
    }
    if (auto tf = _empty->child<TextField>("tfNbFautes")) {
        AppUtils::setFont(*tf, AppData::defaultFont);
        AppUtils::changePropRatio(*tf, false, true, false, false, true);
        tf->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    _list->addChild(_empty);
}

void StatsHisto::setSize(double pW, double pH) {
    if (!_artwork) {
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    const double header = SectionMetrics::headerHeight();
    const bool tablet = AppData::isTabletLayout;
    _fd->setWidth(pW - m);
    if (_empty) {
        // The message row spans the width beside the side menu, its message centred.
        auto fd = _empty->getChildByName("fd");
        auto tf = _empty->child<TextField>("tfNbFautes");
        if (fd) {
            fd->setWidth(pW - m);
        }
        if (fd && tf) {
            tf->setX(fd->width() / 2 - tf->width() / 2);
        }
    }
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        ui::ButtonStatHisto& row = *_rows[i];
        auto fd = row.getChildByName("fd");
        if (!fd) {
            continue;
        }
        // Positions come from the index in _rows, so an entry whose row could not be created
        // leaves no gap.
        row.setY(static_cast<double>(i) * fd->height());
        fd->setWidth(pW - m);
        if (auto tf = row.getChildByName("tfNbFautes")) {
            // The faults start at the middle of the row, shifted by 12 * r on a handset: a row 600
            // wide with r at 2 gives 324.
            tf->setX(fd->width() / 2 + (tablet ? 0 : 12 * r));
        }
        if (auto tf = row.getChildByName("tfDate")) {
            // Aligns the date to the right edge, with a margin of 10 * r on a tablet and none on a
            // handset.
            tf->setX(fd->width() - tf->width() - (tablet ? 10 * r : 0));
        }
    }
    if (_scroller) {
        // What remains under the header and the title band, less 50 * r: with pH 1136, a header of
        // 100, a band of 80 and r at 2, that is 856.
        _scroller->updateHeightVisible(pH - header - _baseY - 50 * r);
        _scroller->setLimitMouse({m, pW, header, tablet ? pH : pH - 2 * header});
    }
}

void StatsHisto::onRowReleased(platform::Event& pEvent) {
    for (const auto& row : _rows) {
        if (pEvent.target() != row.get()) {
            continue;
        }
        const platform::Value& entries = history();
        // The history is read again at the time of the tap and may have become shorter since the
        // rows were built, so the stored index is checked before use.
        if (row->id < 0 || row->id >= static_cast<int>(entries.size())) {
            platform::trace("history: row " + std::to_string(row->id) +
                            " is no longer in the history; no replay");
            return;
        }
        const std::string kind = entries.at(static_cast<std::size_t>(row->id)).get("typeserie").asString();
        std::optional<Replay> replay = replayOf(kind);
        if (!replay) {
            platform::trace("history: a run of the unknown kind \"" + kind + "\" cannot be replayed");
            return;
        }
        AppData::setSerieIdAndMode(row->id, replay->mode);
        // For kinds without a histoMode, the value already in AppData is left as it was.
        if (!replay->histoMode.empty()) {
            AppData::histoMode = replay->histoMode;
        }
        // Sent last, once AppData holds the run and its mode, so that a listener to the request
        // can read them there.
        dispatchEvent(platform::Event(AppData::ON_QCM_LAUNCH_REQUEST));
        return;
    }
}

}  // namespace rubs
