/*
 * Builds a grid of question cells on the results clip and lets the viewer pick a question to go
 * back to. The constructor does the building: it takes one symbol per question from the library,
 * fills in its texts and adds it to the container _cellCt, then lays the row overlays on the clip.
 * The mouse handlers listen on that container and use cellOf() to turn an event's target into a
 * cell. Hovering fades in the cell's ground and a named label, leaving removes the label, and a
 * click stores the question's number before ON_BACKTODIAPO is dispatched.
 */
#include "src/modules/ResultatQcmCollectif.h"

#include <cmath>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"

namespace modules {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

constexpr double kFadeSeconds = 0.15;
constexpr const char* kLabelPrefix = "rollOvGrille";

std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Returns null after logging when the library cannot create the symbol, so callers have to test
// the result.
std::shared_ptr<DisplayObjectContainer> make(const platform::Library& library, const char* symbol) {
    auto made = library.createAs<DisplayObjectContainer>(symbol);
    if (!made) {
        platform::trace("error: answer-key grid: " + made.error().describe());
        return nullptr;
    }
    return *made;
}

}  // namespace

ResultatQcmCollectif::ResultatQcmCollectif(const platform::Library& pLibrary,
                                           std::shared_ptr<const qcmdata::SerieXml> pXml,
                                           std::shared_ptr<DisplayObjectContainer> pClip,
                                           std::shared_ptr<qcm::MediasLoader> pLoader,
                                           std::shared_ptr<const qcmdata::Config> pConfig,
                                           std::shared_ptr<DisplayObjectContainer> pLib)
    : _library(pLibrary),
      _xml(std::move(pXml)),
      _clip(std::move(pClip)),
      _loader(std::move(pLoader)),
      _config(std::move(pConfig)),
      _lib(std::move(pLib)) {
    // Leaving here means no listener is registered, so the handlers can use _clip and _cellCt
    // without testing them.
    if (!_clip || !_xml) {
        platform::trace("error: answer-key grid: no results clip or no series; nothing is built");
        return;
    }
    if (auto title = _clip->child<TextField>("tfResultRoot"); title && _config) {
        title->setText(_config->getInfoSerie("typeResult").asString());
    }
    const int n = _xml->size();
    _cellCt = std::make_shared<platform::Sprite>();
    for (int i = 0; i < n; ++i) {
        // The symbol is the same for each cell, so the first failure ends the loop; cells already
        // made stay in use.
        std::shared_ptr<DisplayObjectContainer> mc = make(_library, "tabResultBt");
        if (!mc) {
            break;
        }
        const int id = i + 1;
        // With its children out of mouse handling, the cell itself is the event target, which is
        // what cellOf() compares; a hit on a text field would match no cell.
        mc->setMouseChildren(false);
        if (auto nb = mc->child<TextField>("nb")) {
            nb->setText(twoDigits(id));
        }
        if (auto brp = mc->child<TextField>("brp")) {
            const qcmdata::Diapo* diapo = _xml->diapo(id);
            brp->setText(diapo ? diapo->brps : std::string());
        }
        // The ground starts invisible; fade() brings it to 1 on roll-over and back to 0 on
        // roll-out.
        if (auto fond = mc->getChildByName("fond")) {
            fond->setAlpha(0);
        }
        // Question 13 has i = 12, so column 2 and row 1: x is 2 plus two cell widths with their 2
        // px gaps, y is 2 plus one cell height and its 6 px gap.
        mc->setX(2 + (i % kPerRow) * (mc->width() + 2));
        mc->setY(2 + std::floor(static_cast<double>(i) / kPerRow) * (mc->height() + 6));
        _cellCt->addChild(mc);
        _cells.push_back({mc, id});
    }
    _cellCt->addEventListener(platform::MouseEvent::ROLL_OVER, this, &ResultatQcmCollectif::onRollOver, true);
    _cellCt->addEventListener(platform::MouseEvent::ROLL_OUT, this, &ResultatQcmCollectif::onRollOut, true);
    _cellCt->addEventListener(platform::MouseEvent::CLICK, this, &ResultatQcmCollectif::onClick, true);
    _cellCt->setX(kOriginX);
    _cellCt->setY(kOriginY);
    _cellCt->setButtonMode(true);
    _clip->addChild(_cellCt);
    // The integer division drops an unfinished row: 25 questions get two overlays and the last
    // five cells have none, and fewer than ten questions get no overlay.
    for (int row = 0; row < n / kPerRow; ++row) {
        std::shared_ptr<DisplayObjectContainer> overlay = make(_library, "tabResult");
        if (!overlay) {
            break;
        }
        overlay->setX(kOriginX);
        // Rows of overlays step by the overlay's own height, rows of cells by cell height plus 6,
        // so the two stay aligned only while the symbol's height equals that step.
        overlay->setY(kOriginY + row * overlay->height());
        _clip->addChild(overlay);
        _overlays.push_back(overlay);
    }
}

ResultatQcmCollectif::~ResultatQcmCollectif() = default;

// Matches by address and gives null for a target that is not a cell, such as the container. The
// pointer refers into _cells, which does not change after construction.
const ResultatQcmCollectif::Cell* ResultatQcmCollectif::cellOf(platform::Event& pEvent) const {
    for (const Cell& cell : _cells) {
        if (pEvent.target() == cell.mc.get()) {
            return &cell;
        }
    }
    return nullptr;
}

void ResultatQcmCollectif::fade(const Cell& pCell, double pTo) {
    if (auto fond = pCell.mc->getChildByName("fond")) {
        platform::TweenOptions options;
        options.duration = kFadeSeconds;
        options.easing = platform::Easing::quadIn;
        platform::Tween::to(fond, {{"alpha", pTo, std::nullopt}}, options);
    }
}

void ResultatQcmCollectif::onRollOver(platform::Event& pEvent) {
    const Cell* cell = cellOf(pEvent);
    if (!cell) {
        return;
    }
    fade(*cell, 1);
    const std::string name = kLabelPrefix + std::to_string(cell->id);
    // The label is found by its name, one name per question, so a label still on the clip is used
    // again instead of doubled. onRollOut() builds the same name to remove it.
    std::shared_ptr<DisplayObjectContainer> label = _clip->child<DisplayObjectContainer>(name);
    if (!label) {
        label = make(_library, "resultRollOv");
        if (!label) {
            return;
        }
        label->setName(name);
    }
    if (auto tf = label->child<TextField>("tf")) {
        tf->setText("revoir la question " + std::to_string(cell->id));
    }
    // No thumbnail is ever loaded for a question: the picture parts stay hidden.
    auto image = label->child<DisplayObjectContainer>("mcImg");
    auto background = label->child<DisplayObjectContainer>("fd");
    auto big = background ? background->getChildByName("fdMax") : nullptr;
    auto entry = _loader ? _loader->diapoElement(cell->id) : nullptr;
    // Without a loader, an entry or a thumbnail this is false and both picture parts are hidden.
    const bool hasThumbnail = entry && entry->vignette;
    if (image) {
        image->setVisible(hasThumbnail);
    }
    if (big) {
        big->setVisible(hasThumbnail);
    }
    // The anchor is the cell's top centre; the label's bottom-right corner lies 31 px right of
    // and 3 px below it, in the results clip's own coordinates.
    const DisplayObject& mc = *cell->mc;
    // The cell's position is relative to _cellCt while the label is a child of _clip, so the point
    // passes through global coordinates.
    platform::Point anchor = _cellCt->localToGlobal({mc.x() + mc.width() / 2, mc.y()});
    platform::Point local = _clip->globalToLocal(anchor);
    // With a label 200 wide and 60 high and the anchor at (100, 170), x is -69 and y is 113, which
    // puts its right edge at 131 and its bottom at 173.
    label->setX(local.x - label->width() + 31);
    label->setY(local.y - label->height() + 3);
    // Set before the label is added, so it does not show at full strength ahead of its fade; a
    // reused label starts its fade again from 0.
    label->setAlpha(0);
    _clip->addChild(label);
    platform::TweenOptions options;
    options.duration = kFadeSeconds;
    options.easing = platform::Easing::quadIn;
    platform::Tween::to(label, {{"alpha", 1, std::nullopt}}, options);
}

void ResultatQcmCollectif::onRollOut(platform::Event& pEvent) {
    const Cell* cell = cellOf(pEvent);
    if (!cell) {
        return;
    }
    // Only the ground fades out; the label goes at once.
    fade(*cell, 0);
    if (auto label = _clip->getChildByName(kLabelPrefix + std::to_string(cell->id))) {
        _clip->removeChild(label.get());
    }
}

void ResultatQcmCollectif::onClick(platform::Event& pEvent) {
    if (const Cell* cell = cellOf(pEvent)) {
        // Stored before the dispatch, so that a listener can read the number while it handles the
        // event.
        diapoHistoBack = cell->id;
        dispatchEvent(platform::Event(ON_BACKTODIAPO));
    }
}

}  // namespace modules
