/*
 * Lays out one quiz slide as text on a zone clip and turns presses on its letters into the
 * learner's four flags. setData stores the slide, empties the question pane and runs formateQuest,
 * which stacks fields downwards through a shared slot counter (_idQTfY) and a pixel correction
 * (_ajustPosYleading), then adds a leader line and a letter for each placed answer. Placed
 * answers, letters and flags are matched by index. A change of orientation goes through
 * adaptSurfaceToStage, which rebuilds the same slide with new widths and restores ticks and
 * correction. Presses are heard on the stage, not on the letters, and filtered before a letter
 * toggles.
 */
#include "src/modules/SurfaceTexte.h"

#include <algorithm>
#include <cmath>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/QcmUtils.h"
#include "src/tirvel/ui/PressableClip.h"
#include "src/tirvel/ui/ScrollTouchBaseQcm.h"

namespace modules {

namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;
using qcm::MainQcm;

// Its length is also the cap on placed answers. A position in it indexes the four-flag arrays as
// well, so the letters and those arrays have to change size together.
constexpr std::string_view kLetters = "ABCD";
// Prefix of an answer that is to stand under a separate "ou" line; it is cut off before the text
// is shown.
constexpr std::string_view kAlternative = "[OU]";
// The scrollers' viewport, which plays no part with the options they are given.
constexpr double kScrollVisible = 1500;
// The handset letters' children wider than this (in design units) are drawn transparent.
constexpr double kWideChild = 150;

void log(const std::string& line) {
    platform::trace("SurfaceTexte: " + line);
}

bool isYesNo(std::string_view value) {
    return value == "OUI" || value == "NON";
}

double lastLineWidth(const TextField& field) {
    return field.getLineMetrics(std::max(field.numLines(), 1) - 1).width;
}

int lineCount(const TextField& field) {
    return std::max(field.numLines(), 1);
}

// The walk starts at the object itself, so an object counts as its own ancestor.
bool isAncestorOf(const DisplayObject& maybeAncestor, const DisplayObject& object) {
    for (const DisplayObject* at = &object; at; at = at->parent()) {
        if (at == &maybeAncestor) {
            return true;
        }
    }
    return false;
}

// Whether `object` is drawn over `reference`: at their nearest common ancestor, the branch that
// holds `object` comes later in the child order. An ancestor of `reference` is under it.
bool drawnAbove(const DisplayObject& object, const DisplayObject& reference) {
    // Also covers object and reference being the same, which is not "above".
    if (isAncestorOf(object, reference)) {
        return false;
    }
    // objectSide trails one level behind common, so that when a shared ancestor is found it is the
    // direct child holding object. With children [menu, zone, bar], an icon in bar compares index
    // 2 with the zone's 1 and is above.
    const DisplayObject* objectSide = &object;
    for (const DisplayObjectContainer* common = object.parent(); common; common = common->parent()) {
        if (isAncestorOf(*common, reference)) {
            // This climb ends only if common is a strict ancestor of reference, so object must not
            // lie inside reference. pressReachesLetters keeps to this by returning earlier for a
            // target within the zone.
            const DisplayObject* referenceSide = &reference;
            while (referenceSide->parent() != common) {
                referenceSide = referenceSide->parent();
            }
            return common->getChildIndex(objectSide) > common->getChildIndex(referenceSide);
        }
        objectSide = common;
    }
    return false;  // not in the same tree
}

}  // namespace

// Without a zone the constructor stops early and leaves panes, scrollers and listeners unset,
// which is why later methods test for them. Metrics come first because the text format takes its
// size from them, and findParts comes before the steps that use the parts.
SurfaceTexte::SurfaceTexte(platform::DisplayObjectContainerPtr pZone,
                           platform::DisplayObjectContainerPtr pLib,
                           std::shared_ptr<const platform::Library> pLibrary)
    : _zoneTexte(std::move(pZone)), _lib(std::move(pLib)), _library(std::move(pLibrary)) {
    _metrics = metricsForLayout();
    // Until the first re-layout replaces them: the portrait values of each layout.
    _values = layoutValuesFor(false);
    _texteFormatQuest = platform::TextFormat(FONT, _metrics.questionSize, TEXT_COLOR);
    if (!_zoneTexte) {
        log("no text zone to work on");
        return;
    }
    findParts();
    setUpNumberStrip();
    for (const platform::DisplayObjectContainerPtr& pane : {mcQuestion, mcReponse}) {
        if (!pane) {
            continue;
        }
        pane->setY(_metrics.paneY);
        if (!MainQcm::isTabletLayout) {
            // Presses on the texts reach what lies beneath; the letters are found by their boxes.
            pane->setMouseEnabled(false);
            pane->setMouseChildren(false);
            pane->setCacheAsBitmap(false);
        }
    }
    setUpScrollers();
    _zoneTexte->addEventListener(platform::Event::ADDED_TO_STAGE, this, &SurfaceTexte::onZoneAdded);
    _zoneTexte->addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &SurfaceTexte::onZoneRemoved);
    // A zone already on the stage may send no further "added" event, so listening starts here;
    // otherwise onZoneAdded starts it.
    if (_zoneTexte->stage()) {
        listenToStage();
    } else {
        log("the text zone is not on the stage");
    }
}

SurfaceTexte::~SurfaceTexte() {
    // Both the stage and the zone hold callbacks to this object, so they are dropped before the
    // members go.
    stopListeningToStage();
    if (_zoneTexte) {
        _zoneTexte->removeEventListenersOf(this);
    }
    // The scrollers live on with their panes otherwise.
    for (auto* scroller : {_stbQ.get(), _stbR.get()}) {
        if (scroller) {
            scroller->setEnable(false);
        }
    }
}

// Independent of orientation, so the constructor reads it once and adaptSurfaceToStage leaves it
// alone. Casting truncates: at ratio 1.25 the handset line pitch is 21 * 1.25 = 26.25, stored as
// 26.
SurfaceTexte::Metrics SurfaceTexte::metricsForLayout() {
    const double ratio = MainQcm::ratio;
    Metrics m;
    if (MainQcm::isTabletLayout) {
        m.t = 2 * ratio;
        m.questionSize = 13 * m.t;
        m.explanationSize = 12 * m.t;
        m.hLignePlus = static_cast<int>(17 * m.t);
        m.leaderGap = 6;
        m.paneY = 444 * ratio;
    } else {
        m.t = ratio;
        m.questionSize = 18 * m.t;
        m.explanationSize = 13 * m.t;
        m.hLignePlus = static_cast<int>(21 * m.t);
        m.leaderGap = 3;
        m.paneY = 200 * ratio;
    }
    m.interBlocH = static_cast<int>(10 * m.t);
    m.widthMaxLineSpe = static_cast<int>(22 * m.t);
    m.yesNoWidth = static_cast<int>(70 * m.t);
    return m;
}

// Pure function of MainQcm's current fields, so appW must already hold the width of the wanted
// orientation. zoneY stays empty where the zone is to keep its y.
SurfaceTexte::LayoutValues SurfaceTexte::layoutValuesFor(bool pLandscape) {
    const double ratio = MainQcm::ratio;
    const double appW = MainQcm::appW;
    const double t = metricsForLayout().t;
    const auto whole = [](double v) { return static_cast<int>(v); };
    LayoutValues v;
    if (!MainQcm::isTabletLayout) {
        // Taken off the text widths in full while paneX moves by half of it, leaving 64 * ratio on
        // either side. With ratio 1 and appW 812 the landscape base width is 812 - 90 - 128 = 594.
        const double notch = MainQcm::isIphoneX ? 128 * ratio : 0;
        if (pLandscape) {
            v.widthTfBase = whole(appW - 90 * ratio - notch);
            v.widthTfwithOuiNon = whole(appW - 160 * ratio - notch);
            v.posXOuiNon = whole(60 * t);
            v.posXSpecialNon = whole(230 * t);
            v.paneX = MainQcm::isIphoneX ? 64 * ratio : 0;
            v.numberStripShown = false;
            if (MainQcm::ios7rustine) {
                v.zoneY = 0;
            }
        } else {
            v.widthTfBase = whole(appW - 20 * ratio);
            v.widthTfwithOuiNon = whole(appW - 70 * ratio);
            v.posXOuiNon = whole(30 * t);
            v.posXSpecialNon = whole(170 * t);
            v.paneX = 5 * ratio;
            if (MainQcm::isIphoneX) {
                v.zoneY = 44 * ratio;
            } else if (MainQcm::ios7rustine) {
                v.zoneY = 20 * ratio;
            }
        }
    } else if (pLandscape) {
        v.widthTfBase = whole(390 * t);
        v.widthTfwithOuiNon = whole(350 * t);
        v.posXOuiNon = whole(125 * t);
        v.posXSpecialNon = whole(270 * t);
        v.paneX = 40 * ratio;
    } else {
        v.widthTfBase = whole(appW - 80 * ratio);
        v.widthTfwithOuiNon = whole(appW - 160 * ratio);
        v.posXOuiNon = whole(80 * t);
        v.posXSpecialNon = whole(225 * t);
        v.paneX = 10 * ratio;
    }
    // Off iOS a wide landscape screen centres the text on the 800-unit design width.
    if (pLandscape && !MainQcm::isIOS) {
        // Worked at ratio 1: for appW 1200, a = 300, s = 900 / 800 = 1.125 and the margin is (1200
        // - 900) / 2 = 150, which becomes paneX. For appW 960 the margin is 30, not over 40, so
        // paneX keeps the value chosen above. Widths are not touched.
        const double a = std::max(0.0, appW - 900 * ratio);
        const double s = std::min((appW - a) / 800, 1.5 * ratio);
        if ((appW - 800 * s) / 2 > 40 * ratio) {
            v.paneX = (appW - 800 * s) / 2;
        }
    }
    return v;
}

std::string SurfaceTexte::withNonBreakingColon(std::string_view pText) {
    std::string text(pText);
    // Tested before the bare colon, which would match too and leave an ordinary space in front of
    // the non-breaking one. "Dose :" and "Dose:" both give "Dose&nbsp;:". The result holds an
    // entity, so it has to be set as HTML.
    if (text.ends_with(" :")) {
        text.erase(text.size() - 2);
    } else if (text.ends_with(':')) {
        text.pop_back();
    } else {
        return text;
    }
    return text + "&nbsp;:";
}

std::string SurfaceTexte::numberText(int pNodiapo) {
    // Negative numbers are left unpadded.
    return (pNodiapo >= 0 && pNodiapo < 10 ? "0" : "") + std::to_string(pNodiapo);
}

void SurfaceTexte::findParts() {
    mcQuestion = _zoneTexte->child<DisplayObjectContainer>("mc_question");
    mcReponse = _zoneTexte->child<DisplayObjectContainer>("mc_reponse");
    _ctTf = _zoneTexte->child<DisplayObjectContainer>("ctTf");
    if (_ctTf) {
        _tfType = _ctTf->child<TextField>("tfType");
        _tfNumQuest = _ctTf->child<TextField>("tfNumQuest");
    }
    for (const auto& [part, name] :
         {std::pair{mcQuestion != nullptr, "mc_question"}, std::pair{mcReponse != nullptr, "mc_reponse"},
          std::pair{_ctTf != nullptr, "ctTf"}, std::pair{_tfType != nullptr, "tfType"},
          std::pair{_tfNumQuest != nullptr, "tfNumQuest"}}) {
        if (!part) {
            log(std::string("the text zone has no ") + name);
        }
    }
    // The explanation field is created here once and reused for each slide; clearAll empties the
    // question pane alone.
    if (mcReponse) {
        _tfReponse = std::make_shared<TextField>();
        _tfReponse->setName("tf");
        mcReponse->addChild(_tfReponse);
    }
}

void SurfaceTexte::setUpNumberStrip() {
    // Font, scale and auto-size are applied before the strip is measured below, since textHeight
    // and width depend on them.
    for (const platform::TextFieldPtr& field : {_tfType, _tfNumQuest}) {
        if (field) {
            qcm::QcmUtils::setFont(*field, MainQcm::defaultBoldFont);
            qcm::QcmUtils::changePropRatio(*field, true, true, true, true, true);
            field->setAutoSize(platform::TextFieldAutoSize::Left);
        }
    }
    if (!_ctTf) {
        return;
    }
    const double typeHeight = _tfType ? _tfType->textHeight() : 0;
    // Centres the text in a band of 44 * ratio: at ratio 1 a text 20 high gets y = 12, or 32 with
    // the tablet shift below. The handset shifts the whole zone by the same 20 * ratio instead.
    double y = (44 * MainQcm::ratio - typeHeight) / 2;
    if (MainQcm::isTabletLayout && MainQcm::ios7rustine) {
        y += 20 * MainQcm::ratio;
    }
    _ctTf->setY(y);
    _ctTf->setX((MainQcm::appW - _ctTf->width()) / 2);
    if (!MainQcm::isTabletLayout && MainQcm::ios7rustine) {
        _zoneTexte->setY(20 * MainQcm::ratio);
    }
}

void SurfaceTexte::setUpScrollers() {
    const platform::Stage* stage = _zoneTexte->stage();
    // The scrollers are built once and not rebuilt on rotation, so their press area is sized from
    // the longer side to serve both orientations.
    const double longer =
        stage ? std::max(stage->stageWidth(), stage->stageHeight()) : std::max(MainQcm::appW, MainQcm::appH);
    tirvel::ui::LimitMouseDown area;
    area.xmin = 0;
    area.xmax = MainQcm::isTabletLayout ? longer : longer - 100 * MainQcm::ratio;
    area.ymin = _metrics.paneY;
    area.ymax = longer;
    if (mcQuestion) {
        _stbQ = std::make_unique<tirvel::ui::ScrollTouchBaseQcm>(mcQuestion, kScrollVisible, _metrics.paneY,
                                                                 area, true, true);
    }
    if (mcReponse) {
        _stbR = std::make_unique<tirvel::ui::ScrollTouchBaseQcm>(mcReponse, kScrollVisible, _metrics.paneY,
                                                                 area, true, true);
    }
}

// Order matters: clearAll resets the learner's flags, the placed answers and the pixel correction
// that formateQuest then builds on. This is the one place that unlocks the letters.
void SurfaceTexte::setData(const qcmdata::Diapo& pDiapo) {
    _xmlDiapo = pDiapo;
    _btQuestEnabled = true;
    clearAll();
    formateQuest();
    formateReponse();
}

// Styles a field and puts it at the current slot without moving the counter; callers advance
// afterwards, once the wrapped line count is known.
void SurfaceTexte::formateQuestTF(TextField& pField, std::string_view pText, int pWidth) {
    // Kept in the shared format, so it still holds the last formatted text's indent when
    // formateChildQAttr reads it for its width limit.
    _texteFormatQuest.blockIndent = pText.starts_with('-') ? 2 : 0;
    pField.setWordWrap(true);
    pField.setMultiline(true);
    pField.setSelectable(false);
    pField.setWidth(pWidth);
    pField.setAutoSize(platform::TextFieldAutoSize::Left);
    // The default format applies to text set after it, so it has to precede setHtmlText, and the
    // width must be set before lines are counted.
    pField.setDefaultTextFormat(_texteFormatQuest);
    pField.setHtmlText(withNonBreakingColon(pText));
    // Each slot is worth one line pitch plus one gap. With 21 and 10, slot 2 is at 62; if those
    // two slots were one wrapped block, the correction of 10 gives 52, that is two lines and a
    // single gap.
    pField.setY(_idQTfY * _metrics.hLignePlus + _idQTfY * _metrics.interBlocH - _ajustPosYleading);
}

// Moves past a block of wrapped lines. A block has no gaps between its own lines, so pLines - 1 of
// them are added to the correction taken off each later y.
void SurfaceTexte::advanceOver(int pLines) {
    _idQTfY += pLines;
    _ajustPosYleading += (pLines - 1) * _metrics.interBlocH;
}

// Adds plain text to the pane without recording it as an answer, so it gets no letter. The caller
// moves the counter.
platform::TextFieldPtr SurfaceTexte::addField(std::string_view pText, int pWidth) {
    auto field = std::make_shared<TextField>();
    formateQuestTF(*field, pText, pWidth);
    mcQuestion->addChild(field);
    return field;
}

// Expects clearAll to have run, because the placed answers and _ajustPosYleading are not reset
// here. It also clears the correction flag, which a re-layout must save beforehand.
void SurfaceTexte::formateQuest() {
    _modeAffBRPS = false;
    _idQTfY = 0;
    if (!mcQuestion || !_xmlDiapo) {
        log("no question pane or no slide to lay out");
        return;
    }
    // Worked out over the whole slide before any line is placed, since it decides in
    // formateChildQAttr whether a "OUI" may share its label's line.
    _anyLineHasC = std::any_of(_xmlDiapo->lines.begin(), _xmlDiapo->lines.end(),
                               [](const qcmdata::Diapo::Line& line) { return !line.answers[2].empty(); });
    if (!_xmlDiapo->qTxt.empty()) {
        advanceOver(lineCount(*addField(_xmlDiapo->qTxt, _values.widthTfBase)));
    }
    for (const qcmdata::Diapo::Line& line : _xmlDiapo->lines) {
        formateChildQ(line);
    }
    formatQuestMcABCD();
}

// Places the line's text, then its non-empty answers in attribute order. The field is passed on
// even when empty, because the yes/no rules measure its line count and last width.
void SurfaceTexte::formateChildQ(const qcmdata::Diapo::Line& pLine) {
    // An empty line stays one line of zero width; it is measured but not shown.
    auto lineField = std::make_shared<TextField>();
    if (!pLine.txt.empty()) {
        formateQuestTF(*lineField, pLine.txt, _values.widthTfBase);
        // A dash line is advanced over at its "OUI" answer, or not at all.
        if (!pLine.txt.starts_with('-')) {
            advanceOver(lineCount(*lineField));
        }
        // A short label puts its yes/no answers on its own slot.
        if ((pLine.answers[0] == "OUI" || pLine.answers[2] == "OUI") &&
            lastLineWidth(*lineField) <= _metrics.widthMaxLineSpe) {
            // Takes the counter back by one so the answer can start level with the label's last
            // line; formateChildQAttr may still move it down again.
            _idQTfY -= 1;
        }
        mcQuestion->addChild(lineField);
    }
    for (const std::string& value : pLine.answers) {
        if (!value.empty()) {
            formateChildQAttr(value, *lineField, pLine.txt);
        }
    }
}

// Places one answer and leaves the counter on the slot after it. Yes/no answers sit side by side,
// a marked alternative goes under its own "ou", and other text takes as many lines as it wraps to.
void SurfaceTexte::formateChildQAttr(const std::string& pValue, const TextField& pLineField,
                                     const std::string& pLineText) {
    if (_tabRefPlaceABCD.size() == kLetters.size()) {
        // A fifth letter would index past the letters and the learner's flags.
        log("slide " + std::to_string(_xmlDiapo->nodiapo) + ": answer \"" + pValue +
            "\" past the fourth is left out");
        return;
    }
    auto field = std::make_shared<TextField>();
    if (isYesNo(pValue)) {
        bool longLine = false;
        if (pValue == "OUI") {
            longLine = lastLineWidth(pLineField) >
                       _metrics.widthMaxLineSpe - _texteFormatQuest.blockIndent.value_or(0);
            // Makes up for formateChildQ, which left a dash line's own lines uncounted.
            if (pLineText.starts_with('-')) {
                advanceOver(lineCount(pLineField));
            }
        }
        // Example: a short label on slot 2 has the counter back at 2. With no third answer
        // anywhere on the slide, "OUI" moves to slot 3, below the label; with one, it stays on
        // slot 2 beside it. A long label has already moved the counter to 3.
        if (pValue == "OUI" && lineCount(pLineField) == 1 && !longLine && !_anyLineHasC) {
            _idQTfY += 1;
        }
        double x = _values.posXOuiNon;
        if (pValue == "NON") {
            // Goes back to the slot "OUI" has just used: "OUI" on slot 3 leaves the counter at 4,
            // "NON" returns to 3 and the final step makes it 4 again.
            _idQTfY -= 1;
            x = _values.posXSpecialNon;
        }
        formateQuestTF(*field, pValue, _metrics.yesNoWidth);
        field->setX(x);
    } else if (pValue.starts_with(kAlternative)) {
        const bool dash = pValue.size() > kAlternative.size() && pValue[kAlternative.size()] == '-';
        addField(dash ? "\tou" : "ou", _values.widthTfBase);
        _idQTfY += 1;
        formateQuestTF(*field, std::string_view(pValue).substr(kAlternative.size()),
                       _values.widthTfwithOuiNon);
        _idQTfY += lineCount(*field) - 1;
    } else {
        formateQuestTF(*field, pValue, _values.widthTfwithOuiNon);
        const int lines = lineCount(*field);
        // Same sums as advanceOver, except that the block's last line is left to the common step
        // at the end. Three lines add 2 here and 1 there, with two gaps taken back.
        _idQTfY += lines - 1;
        _ajustPosYleading += (lines - 1) * _metrics.interBlocH;
    }
    // The push order fixes the letter. The raw value is kept so addLetter can tell yes/no answers
    // from the rest.
    _tabRefPlaceABCD.push_back({field, pValue});
    mcQuestion->addChild(field);
    _idQTfY += 1;
}

void SurfaceTexte::formatQuestMcABCD() {
    // clearAll leaves the old letters in _tabBt, so the list is emptied before being refilled in
    // answer order.
    _tabBt.clear();
    for (std::size_t i = 0; i < _tabRefPlaceABCD.size(); ++i) {
        addLetter(i, _tabRefPlaceABCD[i]);
    }
}

// Draws the line from the answer's last text line to its letter, then builds the letter. The
// leader is added first and stays even when no letter can be made.
void SurfaceTexte::addLetter(std::size_t pIndex, const PlacedAnswer& pAnswer) {
    const TextField& f = *pAnswer.field;
    const platform::TextLineMetrics m = f.getLineMetrics(lineCount(f) - 1);
    // Yes/no leaders end just past their own field, so two fit on one row: x 30 and width 70 give
    // 110, with the letter at 115. Other answers share one right edge, which lines their letters
    // up.
    const double end = isYesNo(pAnswer.value) ? f.x() + f.width() + 10 : _values.widthTfwithOuiNon;

    auto leader = std::make_shared<platform::Shape>();
    const double lineY = f.y() + f.textHeight() - 3 * _metrics.t;
    leader->graphics().lineStyle(2, TEXT_COLOR);
    leader->graphics().moveTo(
        f.x() + f.defaultTextFormat().blockIndent.value_or(0) + m.width + _metrics.leaderGap, lineY);
    leader->graphics().lineTo(end, lineY);
    mcQuestion->addChild(leader);

    if (!_library) {
        log("no library to make the letters from");
        return;
    }
    auto made = _library->createAs<DisplayObjectContainer>(LETTER_SYMBOL);
    if (!made) {
        log("no letter: " + made.error().describe());
        return;
    }
    platform::DisplayObjectContainerPtr letter = *made;
    if (!MainQcm::isTabletLayout) {
        letter->setCacheAsBitmap(false);
        for (const platform::DisplayObjectPtr& child : letter->children()) {
            child->setCacheAsBitmap(false);
            // Measured before changePropRatio below, while the child still has its design size;
            // after scaling, the threshold would no longer fit.
            child->setAlpha(child->width() > kWideChild ? 0 : 0.99);
        }
    }
    qcm::QcmUtils::changePropRatio(*letter, false, false, true, true);
    const char name = kLetters[pIndex];
    if (auto lettre = letter->child<TextField>("lettre")) {
        lettre->setText(std::string(1, name));
    } else {
        log("the letter has no lettre");
    }
    // affBRPS finds the letter in the pane by this name.
    letter->setName(std::string("mc") + name);
    letter->setX(end + 5);
    // Level with the answer's last line, where the leader runs, not with its first.
    letter->setY(f.y() + (lineCount(f) - 1) * m.height);
    // A new letter starts without background or tick, so drawTicks and affBRPS have just to switch
    // on what applies.
    for (const char* part : {"fond", "mcUserSel"}) {
        if (auto shown = letter->getChildByName(part)) {
            shown->setVisible(false);
        }
    }
    letter->setMouseChildren(false);
    _tabBt.push_back(letter);
    mcQuestion->addChild(letter);
}

// Runs after formateQuest and borrows its shared format for font and colour.
void SurfaceTexte::formateReponse() {
    _idQTfY = 0;
    if (!_tfReponse || !_xmlDiapo) {
        log("no explanation field or no slide to lay out");
        return;
    }
    formateQuestTF(*_tfReponse, _xmlDiapo->rTxt, _values.widthTfBase);
    // A format with nothing but a size set, applied over the finished text so that its other
    // attributes remain.
    platform::TextFormat size;
    size.size = _metrics.explanationSize;
    _tfReponse->setTextFormat(size);
    // formateQuestTF has placed the field using the correction left over from the question, which
    // would pull it up by that amount.
    _tfReponse->setY(0);
}

// Tick and letter colour change together, and either part may be absent.
void SurfaceTexte::setTick(DisplayObjectContainer& pLetter, bool pTicked) {
    if (auto tick = pLetter.getChildByName("mcUserSel")) {
        tick->setVisible(pTicked);
    }
    if (auto lettre = pLetter.child<TextField>("lettre")) {
        lettre->setTextColor(pTicked ? TICKED_COLOR : TEXT_COLOR);
    }
}

void SurfaceTexte::drawTicks() {
    for (std::size_t i = 0; i < _tabBt.size(); ++i) {
        if (_reponseSaisie[i]) {
            setTick(*_tabBt[i], true);
        }
    }
}

// Shows the correction: letters named in brps get their background, and letters in pAnswer get a
// tick. For brps "AC" and an answer of A and B, A has both, B the tick alone and C the background
// alone.
void SurfaceTexte::affBRPS(const std::array<bool, 4>& pAnswer) {
    _btQuestEnabled = false;
    // Kept so that adaptSurfaceToStage can show the same correction on the rebuilt letters.
    _currentUserRepTab = pAnswer;
    const std::string right = _xmlDiapo ? _xmlDiapo->brps : std::string();
    for (std::size_t i = 0; i < _tabRefPlaceABCD.size() && mcQuestion; ++i) {
        const char name = kLetters[i];
        auto letter = mcQuestion->child<DisplayObjectContainer>(std::string("mc") + name);
        if (!letter) {
            log(std::string("no letter ") + name + " to correct");
            continue;
        }
        letter->setMouseEnabled(false);
        if (right.find(name) != std::string::npos) {
            if (auto fond = letter->getChildByName("fond")) {
                fond->setVisible(true);
            }
        }
        if (pAnswer[i]) {
            setTick(*letter, true);
        }
    }
    _modeAffBRPS = true;
}

// Stays in force across a re-layout; setData lifts it.
void SurfaceTexte::lockLetters() {
    _btQuestEnabled = false;
}

void SurfaceTexte::removeBRPS() {
    for (const platform::DisplayObjectContainerPtr& letter : _tabBt) {
        for (const char* part : {"fond", "mcUserSel"}) {
            if (auto shown = letter->getChildByName(part)) {
                shown->setVisible(false);
            }
        }
    }
}

// Forgets the laid-out question. Passing true keeps the learner's flags, which a re-layout needs
// to tick the new letters.
void SurfaceTexte::clearAll(bool pExceptUserInput) {
    if (mcQuestion) {
        mcQuestion->removeChildren();
    }
    _tabRefPlaceABCD.clear();
    _ajustPosYleading = 0;
    if (!pExceptUserInput) {
        _reponseSaisie = {};
    }
}

// Puts the pane at its resting y and returns that y. With appH 480, refMskY 100 and no allowance,
// room is 380: a pane 300 high rests at 100 with scrolling off, while one 500 high gets 480 - 500
// = -20, its bottom on the screen edge, and may scroll between -20 and 100.
int SurfaceTexte::placePane(DisplayObject& pPane, tirvel::ui::ScrollTouchBaseQcm& pScroller,
                            bool pLandscape) {
    const double allowance = !MainQcm::isTabletLayout && pLandscape ? 48 * MainQcm::ratio : 0;
    const double height = pPane.height();
    const double room = MainQcm::appH - MainQcm::refMskY + allowance;
    const int base = static_cast<int>(height <= room ? MainQcm::refMskY : MainQcm::appH - height + allowance);
    pScroller.goUp(base, true, true);
    pScroller.setEnable(height > room);
    pScroller.setYLimit(base, MainQcm::refMskY);
    return base;
}

void SurfaceTexte::writeNumber() {
    if (!_tfNumQuest || !_xmlDiapo) {
        log("no number field or no slide for the number");
        return;
    }
    _tfNumQuest->setText(numberText(_xmlDiapo->nodiapo));
}

void SurfaceTexte::affQuestion(platform::Event*) {
    if (!mcQuestion || !_stbQ) {
        log("no question pane to show");
        return;
    }
    placePane(*mcQuestion, *_stbQ, MainQcm::appW > MainQcm::appH);
    // Index 0 puts the pane beneath the zone's other children, such as the number strip.
    _zoneTexte->addChildAt(mcQuestion, 0);
    if (mcReponse && mcReponse->parent() == _zoneTexte.get()) {
        _zoneTexte->removeChild(mcReponse);
    }
    writeNumber();
    if (!MainQcm::isTabletLayout && _stbR) {
        _stbR->setEnable(false);
    }
}

void SurfaceTexte::affReponse(platform::Event*) {
    if (!mcReponse || !_stbR) {
        log("no explanation pane to show");
        return;
    }
    placePane(*mcReponse, *_stbR, MainQcm::appW > MainQcm::appH);
    _zoneTexte->addChildAt(mcReponse, 0);
    if (mcQuestion && mcQuestion->parent() == _zoneTexte.get()) {
        _zoneTexte->removeChild(mcQuestion);
    }
    writeNumber();
    if (!MainQcm::isTabletLayout && _stbQ) {
        _stbQ->setEnable(false);
    }
}

// The members still own the panes, so affQuestion or affReponse can put them back with their
// content.
void SurfaceTexte::showNothing() {
    for (const platform::DisplayObjectContainerPtr& pane : {mcQuestion, mcReponse}) {
        if (pane && pane->parent() == _zoneTexte.get()) {
            _zoneTexte->removeChild(pane);
        }
    }
}

// Takes the new orientation's values from MainQcm and lays the current slide out again, since
// wrapping, slots and leaders all depend on the widths. The second argument is not used.
void SurfaceTexte::adaptSurfaceToStage(bool pLandscape, bool) {
    if (!_zoneTexte) {
        return;
    }
    _values = layoutValuesFor(pLandscape);
    for (const platform::DisplayObjectContainerPtr& pane : {mcQuestion, mcReponse}) {
        if (pane) {
            pane->setX(_values.paneX);
        }
    }
    if (_ctTf) {
        _ctTf->setVisible(_values.numberStripShown);
        _ctTf->setX((MainQcm::appW - _ctTf->width()) / 2);
    }
    if (_values.zoneY) {
        _zoneTexte->setY(*_values.zoneY);
    }
    // The new values are already stored, so a slide given to setData later is laid out with them.
    if (!_xmlDiapo || !mcQuestion || !mcReponse || !_stbQ || !_stbR) {
        log("no slide laid out yet: only the widths and positions change");
        return;
    }
    // Read before formateQuest, which resets the flag.
    const bool correctionWasShown = _modeAffBRPS;
    clearAll(true);
    formateQuest();
    // The letters are new objects without ticks; the choice survives in _reponseSaisie.
    drawTicks();
    if (correctionWasShown) {
        affBRPS(_currentUserRepTab);
    }
    formateReponse();
    const int base = placePane(*mcQuestion, *_stbQ, pLandscape);
    placePane(*mcReponse, *_stbR, pLandscape);
    mcQuestion->setY(base);
}

void SurfaceTexte::onZoneAdded(platform::Event&) {
    listenToStage();
}

void SurfaceTexte::onZoneRemoved(platform::Event&) {
    stopListeningToStage();
}

// Called with a zone present, from the constructor or the zone's own events.
void SurfaceTexte::listenToStage() {
    platform::Stage* stage = _zoneTexte->stage();
    if (!stage) {
        return;
    }
    // Drops any earlier registration first, so one press is not handled twice and a former stage
    // is let go.
    stopListeningToStage();
    stage->addEventListener(platform::MouseEvent::MOUSE_DOWN, this, &SurfaceTexte::zoneTexteMouseDown);
    _listenedStage = stage->sharedFromThis();
}

// The stage is held weakly: if it is already gone there is nothing to unregister, and calling this
// twice does no harm.
void SurfaceTexte::stopListeningToStage() {
    if (auto stage = _listenedStage.lock()) {
        stage->removeEventListener(platform::MouseEvent::MOUSE_DOWN, this, &SurfaceTexte::zoneTexteMouseDown);
    }
    _listenedStage.reset();
}

// One hidden ancestor hides the zone, so the whole parent chain is checked.
bool SurfaceTexte::zoneShown() const {
    if (!_zoneTexte->stage()) {
        return false;
    }
    for (const DisplayObject* at = _zoneTexte.get(); at; at = at->parent()) {
        if (!at->visible()) {
            return false;
        }
    }
    return true;
}

// Decides whether a press heard on the stage was meant for the letters, as the handset panes take
// no mouse events and cannot be its target.
bool SurfaceTexte::pressReachesLetters(const platform::MouseEvent& pEvent) const {
    if (!zoneShown() || !mcQuestion || mcQuestion->parent() != _zoneTexte.get()) {
        return false;
    }
    const auto* target = dynamic_cast<const DisplayObject*>(pEvent.target());
    // With no display object as target, nothing is known to cover the zone and the press counts.
    if (!target) {
        return true;
    }
    // A press inside the zone (the tablet's panes take presses) is the letters' own.
    for (const DisplayObject* at = target; at; at = at->parent()) {
        if (at == _zoneTexte.get()) {
            return true;
        }
        // Checked on each level below the zone too, so a button placed inside the zone keeps its
        // press to itself.
        if (at->buttonMode() || dynamic_cast<const tirvel::ui::PressableClip*>(at)) {
            return false;
        }
    }
    return !drawnAbove(*target, *_zoneTexte);
}

void SurfaceTexte::zoneTexteMouseDown(platform::MouseEvent& pEvent) {
    // Letters that a clearAll took out of the pane take no presses either.
    if (!_btQuestEnabled || _tabBt.empty() || _tabBt.front()->parent() != mcQuestion.get() ||
        !pressReachesLetters(pEvent)) {
        return;
    }
    // Does not stop at the first hit: where boxes overlap, every letter under the point toggles.
    for (std::size_t i = 0; i < _tabBt.size(); ++i) {
        DisplayObjectContainer& letter = *_tabBt[i];
        if (letter.hitTestPoint(pEvent.stageX, pEvent.stageY)) {
            _reponseSaisie[i] = !_reponseSaisie[i];
            setTick(letter, _reponseSaisie[i]);
        }
    }
    // Taken over all four flags, so the event tells whether some answer is chosen, not which
    // letter changed. It goes out even when the press hit no letter.
    const bool any = std::find(_reponseSaisie.begin(), _reponseSaisie.end(), true) != _reponseSaisie.end();
    // Listeners may drop this surface: keep the letter and touch nothing after the dispatch.
    platform::DisplayObjectContainerPtr letterA = _tabBt.front();
    letterA->dispatchEvent(platform::Event(any ? SHOW_VALID : UNSHOW_VALID));
}

}  // namespace modules
