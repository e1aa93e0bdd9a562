/*
 * Builds the listening advice screen from a library symbol once, in the constructor, and refreshes
 * its figures when the object is put on the stage. Two sets of counters of the current user,
 * "comportement" and "attention", each go through fill, which turns them into a percentage, a face
 * and a sentence. The artwork in _art is the shared state: if it could not be made, filling and
 * resizing do nothing. Parts are looked up by name, and those the artwork lacks are skipped.
 */
#include "src/rubs/StatsComportement.h"

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::TextField;
using shell::AppUtils;

StatsComportement::StatsComportement(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE,
                     [this](platform::Event& e) {
                         // The target test ignores additions reported for other objects. The
                         // listener stays in place afterwards, so a later return to the stage
                         // reads the counters again.
                         if (e.target() == this) {
                             createStats();
                             setSize(AppData::appW, AppData::appH);
                         }
                     },
                     {false, 0, this, {}});
}

StatsComportement::~StatsComportement() = default;

int StatsComportement::percentOf(int pGood, int pBad) {
    // The sum and the product by 100 are done in long long, since either could overflow an int.
    // The division drops the fraction: 7 good and 2 bad give 700 / 9 = 77. A zero total gives 0
    // instead of a division by zero.
    const long long all = static_cast<long long>(pGood) + pBad;
    return all > 0 && pGood >= 0 ? static_cast<int>(static_cast<long long>(pGood) * 100 / all) : 0;
}

const char* StatsComportement::questionAdvice(int pPercent) {
    if (pPercent <= 75) {
        return "Il est important d'attendre la fin de la voix-off avant de répondre aux questions.";
    }
    // Both limits belong to the lower band: 75 still gets the first sentence, 76 to 90 this one,
    // and 91 the last.
    if (pPercent <= 90) {
        return "Ecoutez plus fréquemment l'intégralité de la voix off de la question avant de répondre";
    }
    return "C'est bien, vous écoutez la voix off de la question avant de répondre";
}

// Same signature as questionAdvice, so that fill can take either one as its pAdvice; the bands are
// the same too.
const char* StatsComportement::correctionAdvice(int pPercent) {
    if (pPercent <= 75) {
        return "Afin d'assimiler au mieux les règles, il faut éviter de passer à la question suivante avant "
               "d'avoir entièrement écouté la correction.";
    }
    if (pPercent <= 90) {
        return "Vous passez encore trop rapidement à la question suivante, sans avoir bien écouté le "
               "commentaire "
               "de correction.";
    }
    return "C'est bien, vous écoutez l'intégralité du commentaire de correction avant de passer à la suite.";
}

void StatsComportement::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: listening advice: " + made.error().describe());
        return;
    }
    _art = *made;
    const double r = AppData::ratio;
    // These handset heights are changed before changeInnerRatio runs over the whole artwork, so
    // they come on top of what it does.
    if (!AppData::isTabletLayout) {
        for (const char* name : {"tfPctComportement", "tfPctAttention"}) {
            if (auto tf = _art->getChildByName(name)) {
                tf->setHeight(tf->height() * 2);
            }
        }
        for (const char* name : {"tfComportement", "tfAttention"}) {
            if (auto tf = _art->getChildByName(name)) {
                tf->setHeight(tf->height() * r);
            }
        }
    }
    for (const char* name :
         {"tf0", "tf1", "tfComportement", "tfAttention", "tfPctComportement", "tfPctAttention"}) {
        if (auto tf = _art->child<TextField>(name)) {
            AppUtils::setFont(*tf, AppData::defaultFont);
        }
    }
    AppUtils::changeInnerRatio(*_art);
    const double m = SectionMetrics::menuWidth();
    if (auto fd = _art->getChildByName("fd")) {
        // Set after changeInnerRatio, in final units: with a menu 224 wide and appW at 1024, the
        // background starts at 224 and is 800 wide.
        fd->setX(m);
        fd->setWidth(AppData::appW - m);
    }
    if (auto title = _art->child<TextField>("tfSelect")) {
        title->setText(kTitle);
        AppUtils::setFont(*title, AppData::defaultFontLight);
        title->setX(m + 27);
        AppUtils::setAutoSizeOneLine(*title);
    }
    for (const char* name : {"tf0", "tf1"}) {
        if (auto tf = _art->child<TextField>(name)) {
            AppUtils::setAutoSizeOneLine(*tf);
        }
    }
    auto pct = _art->getChildByName("tfPctComportement");
    auto face = _art->getChildByName("emoticonComportement");
    if (pct && face) {
        // Centres the percentage on its face: a face at 400, 60 wide, and a field 100 wide give
        // 400 + 30 - 50 = 380. The other percentage takes the same x, which keeps the two in one
        // column.
        const double x = face->x() + face->width() / 2 - pct->width() / 2;
        pct->setX(x);
        if (auto other = _art->getChildByName("tfPctAttention")) {
            other->setX(x);
        }
    }
    addChild(_art);
}

void StatsComportement::fill(const char* pCounter, const char* pPct, const char* pFace, const char* pText,
                             const char* (*pAdvice)(int)) {
    auto user = AppData::currentUserData();
    const platform::Value none;
    const platform::Value& counts = user ? user->obStats.get(pCounter) : none;
    const int percent = percentOf(counts.get("nbg").asInt(), counts.get("nbb").asInt());
    if (auto tf = _art->child<TextField>(pPct)) {
        tf->setText(std::to_string(percent) + "%");
    }
    if (auto face = _art->child<DisplayObjectContainer>(pFace)) {
        if (auto good = face->getChildByName("good")) {
            // The two drawings get opposite visibility, so one face shows at a time.
            good->setVisible(happy(percent));
        }
        if (auto bad = face->getChildByName("bad")) {
            bad->setVisible(!happy(percent));
        }
    }
    if (auto tf = _art->child<TextField>(pText)) {
        tf->setText(pAdvice(percent));
    }
}

void StatsComportement::createStats() {
    // fill uses _art without a test of its own and relies on this one.
    if (!_art) {
        return;
    }
    fill("comportement", "tfPctComportement", "emoticonComportement", "tfComportement", questionAdvice);
    fill("attention", "tfPctAttention", "emoticonAttention", "tfAttention", correctionAdvice);
}

void StatsComportement::setSize(double pW, double) {
    if (!_art) {
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    if (auto fd = _art->getChildByName("fd")) {
        fd->setWidth(pW - m);
    }
    auto fd0 = _art->getChildByName("fd0");
    for (const char* name : {"fd0", "fd1"}) {
        if (auto panel = _art->getChildByName(name)) {
            panel->setWidth(pW - m - 6 * r);
        }
    }
    auto text = _art->getChildByName("tfComportement");
    if (fd0 && text) {
        // Read after the loop above, because it needs the new panel width. With pW 1024, a menu of
        // 224 and r at 1, fd0 is 794 wide; a text starting 100 to its right gets 794 - 100 - 10 =
        // 684.
        const double width = fd0->width() - (text->x() - fd0->x()) - 10 * r;
        for (const char* name : {"tfComportement", "tfAttention"}) {
            if (auto tf = _art->getChildByName(name)) {
                tf->setWidth(width);
            }
        }
    }
}

}  // namespace rubs
