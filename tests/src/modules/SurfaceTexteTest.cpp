/*
 * Checks the question text and its answer letters: placement, ticking by touch, the correction,
 * and the widths and positions that depend on layout and orientation. make builds a text zone for
 * a layout, show hands it a slide, and pressLetter or h.tap sends touches whose effect is read
 * from answer, ticked and the recorded events. Letters A to D are given out in the order the
 * answers are placed. Layout values come from the static fields of MainQcm, which therefore have
 * to be set before anything is laid out or calculated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TextZoneFixture.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/EventRecorder.h"

namespace modules {
namespace {

using platform::TextField;
using qcm::MainQcm;
using Types = std::vector<std::string>;

// Short names for the two signals the surface sends after a press; the tests compare their exact
// sequence.
constexpr const char* SHOW = ISurfaceTexte::SHOW_VALID;
constexpr const char* UNSHOW = ISurfaceTexte::UNSHOW_VALID;

class SurfaceTexteTest : public testing::TextZoneFixture {};

// Handset, portrait, 320 wide at ratio 1: slots 31 px apart (21 + 10), plain letters at
// widthTfwithOuiNon (250) + 5, a "OUI" letter at 30 + 70 + 10 + 5, a "NON" letter at 170 + 85.
TEST_F(SurfaceTexteTest, TheThreeAnswerFormsTakeTheirSlots) {
    // slot counts rows of 31 px from the top of the pane, and x is the letter's column.
    struct Where {
        char letter;
        double x;
        int slot;
    };
    struct Case {
        const char* name;
        std::string lead;
        std::vector<Line> lines;
        std::vector<Where> letters;
    };
    // Texts use up slots as well as answers. In the last row the first line takes slot 0 and its
    // answers 1 and 2, so the second line falls on 3 and its answers on 4 and 5. An "[OU]" answer
    // gets a line of its own before it, which moves B from slot 2 to 3. Empty strings in an answer
    // list hold the places of A and B, so that "OUI" and "NON" there become C and D.
    const Case cases[] = {
        {"plain answers under their line",
         "",
         {{"Vous pouvez :", {"tourner", "continuer"}}},
         {{'A', 255, 1}, {'B', 255, 2}}},
        {"a lead text comes first",
         "Vous arrivez au carrefour.",
         {{"", {"je passe", "je cède"}}},
         {{'A', 255, 1}, {'B', 255, 2}}},
        {"yes and no on the slot under a long line",
         "",
         {{"Je peux dépasser ce véhicule", {"OUI", "NON"}}},
         {{'A', 115, 1}, {'B', 255, 1}}},
        {"yes and no under a short label", "", {{"a", {"OUI", "NON"}}}, {{'A', 115, 1}, {'B', 255, 1}}},
        {"yes and no beside short labels when a line has C",
         "",
         {{"a", {"OUI", "NON"}}, {"b", {"", "", "OUI", "NON"}}},
         {{'A', 115, 0}, {'B', 255, 0}, {'C', 115, 1}, {'D', 255, 1}}},
        {"a dash line is advanced over at its yes",
         "",
         {{"- avec un passager", {"OUI", "NON"}}},
         {{'A', 115, 1}, {'B', 255, 1}}},
        {"an alternative after its ou line",
         "",
         {{"Je dois :", {"ralentir", "[OU]m'arrêter"}}},
         {{'A', 255, 1}, {'B', 255, 3}}},
        {"letters follow placement, not attributes",
         "",
         {{"Ce panneau :", {"interdit", "oblige"}}, {"Ce véhicule :", {"peut passer", "doit céder"}}},
         {{'A', 255, 1}, {'B', 255, 2}, {'C', 255, 4}, {'D', 255, 5}}},
    };
    make("handset");
    for (const Case& c : cases) {
        show(slide(c.lines, c.lead));
        // The same surface takes one question after another, so a letter left over from the
        // previous one would show in this count. The assertion also stops the test before a
        // missing letter is looked up.
        ASSERT_EQ(letters().size(), c.letters.size()) << c.name;
        for (const Where& w : c.letters) {
            auto one = letter(w.letter);
            ASSERT_TRUE(one) << c.name << " " << w.letter;
            EXPECT_DOUBLE_EQ(one->x(), w.x) << c.name << " " << w.letter;
            EXPECT_DOUBLE_EQ(one->y(), w.slot * 31) << c.name << " " << w.letter;
            EXPECT_EQ(one->child<TextField>("lettre")->text(), std::string(1, w.letter)) << c.name;
        }
    }
}

TEST_F(SurfaceTexteTest, AnAlternativeShowsItsOuLineAndDropsItsMarker) {
    make("handset");
    show(slide({{"Je dois :", {"ralentir", "[OU]m'arrêter", "[OU]- klaxonner"}}}));
    std::vector<std::string> texts;
    std::vector<double> ys;
    for (const auto& field : fields()) {
        texts.push_back(field->text());
        ys.push_back(field->y());
    }
    // The marker "[OU]" turns into a separate "ou" text. Before a dash answer that text begins
    // with a tab, to stand in line with the indented answer below it. The space before the colon
    // is a non-breaking one.
    EXPECT_EQ(texts, (Types{"Je dois\u00a0:", "ralentir", "ou", "m'arrêter", "\tou", "- klaxonner"}));
    // Six texts at 31 px each: the "ou" lines take full slots, which is why the third answer ends
    // up at 5 x 31 = 155.
    EXPECT_EQ(ys, (std::vector<double>{0, 31, 62, 93, 124, 155}));
    EXPECT_EQ(fields()[5]->defaultTextFormat().blockIndent, 2);
}

TEST_F(SurfaceTexteTest, TextsAreHtmlWithTheColonAndDashRules) {
    struct Case {
        const char* given;
        const char* shown;
        double indent;
    };
    // A colon gets a non-breaking space whether it had an ordinary space or none, so it cannot
    // wrap alone to the next line. A leading dash brings a block indent of 2. Tags leave no trace
    // in the plain text, an image included, and entities are decoded.
    const Case cases[] = {
        {"Que faites-vous :", "Que faites-vous\u00a0:", 0},
        {"Que faites-vous:", "Que faites-vous\u00a0:", 0},
        {"- avec un passager", "- avec un passager", 2},
        {"Un <b>stop</b> &amp; un <img src=\"x.png\">feu", "Un stop & un feu", 0},
    };
    make("handset");
    for (const Case& c : cases) {
        show(slide({{"", {"oui"}}}, c.given));
        // A lead text is placed before the question's lines, so it is the first field.
        const platform::TextFieldPtr lead = fields().front();
        EXPECT_EQ(lead->text(), c.shown) << c.given;
        EXPECT_EQ(lead->defaultTextFormat().blockIndent, c.indent) << c.given;
        EXPECT_TRUE(lead->wordWrap() && lead->multiline() && !lead->selectable()) << c.given;
    }
    // The helper works on HTML source and replaces only an ordinary space. An entity already in
    // front of the colon is kept, which is why two stand there afterwards.
    EXPECT_EQ(SurfaceTexte::withNonBreakingColon("déjà&nbsp;:"), "déjà&nbsp;&nbsp;:");
    EXPECT_EQ(SurfaceTexte::withNonBreakingColon("sans"), "sans");
}

TEST_F(SurfaceTexteTest, EachPressTogglesItsLetterAndSignalsValidity) {
    make("handset");
    show(slide({{"Ce panneau :", {"interdit", "oblige"}}, {"Ce véhicule :", {"peut passer", "doit céder"}}}));
    pressLetter('A');
    EXPECT_TRUE(ticked('A'));
    pressLetter('A');
    EXPECT_FALSE(ticked('A'));
    // Unticking must also restore the colour of the letter's text, not just the state behind it.
    EXPECT_EQ(letter('A')->child<TextField>("lettre")->textColor(), SurfaceTexte::TEXT_COLOR);
    pressLetter('C');
    EXPECT_EQ(answer(), (std::array<bool, 4>{false, false, true, false}));
    // A press that meets no letter changes no tick but still sends a signal for the current
    // answer. With C ticked, that is the fourth entry, a second SHOW.
    h.tap(20, 470);  // on no letter
    EXPECT_EQ(answer(), (std::array<bool, 4>{false, false, true, false}));
    // One signal per press, chosen by whether any letter is ticked afterwards: A on, A off, C on,
    // then the press beside the letters.
    EXPECT_EQ(events.types(), (Types{SHOW, UNSHOW, SHOW, SHOW}));
    for (const auto& record : events.records()) {
        // Letter A is the sender whichever letter was pressed, and the event does not bubble. A
        // listener placed on a parent would hear nothing.
        EXPECT_EQ(record.target, letter('A').get());
        EXPECT_FALSE(record.copy->bubbles());
    }
}

TEST_F(SurfaceTexteTest, TheCorrectionMarksTicksAndLocks) {
    make("tablet");
    show(slide({{"Ce panneau :", {"interdit", "oblige"}}, {"Ce véhicule :", {"peut passer", "doit céder"}}},
               "", "BC"));
    // The ticks come from the argument and the marks from the slide's right answers "BC", so the
    // two sets can differ: A is ticked but not marked, C marked but not ticked.
    surface->affBRPS({true, true, false, false});
    EXPECT_EQ((std::vector<bool>{marked('A'), marked('B'), marked('C'), marked('D')}),
              (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ((std::vector<bool>{ticked('A'), ticked('B'), ticked('C'), ticked('D')}),
              (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(letter('D')->mouseEnabled());
    // After the correction a press must do nothing at all, neither tick nor signal.
    pressLetter('D');
    EXPECT_FALSE(ticked('D'));
    EXPECT_TRUE(events.types().empty());
    EXPECT_TRUE(surface->correctionShown());
}

TEST_F(SurfaceTexteTest, TurningKeepsTheTicksAndTheCorrection) {
    make("handset");
    show(slide({{"Ce panneau :", {"interdit", "oblige"}}, {"Ce véhicule :", {"peut passer", "doit céder"}}},
               "", "D"));
    pressLetter('B');
    // The stage size has to change first, because the relayout reads it; the argument then says
    // landscape.
    resize(480, 320);
    surface->adaptSurfaceToStage(true);
    // The letters are laid out again on turning, so the ticks must be carried over from the old
    // ones to the new.
    EXPECT_TRUE(ticked('B'));
    EXPECT_FALSE(ticked('A'));
    EXPECT_EQ(answer(), (std::array<bool, 4>{false, true, false, false}));
    // On the answer page the correction is drawn again with the same letters.
    surface->affBRPS({false, true, false, false});
    resize(320, 480);
    // Turning back while the correction is shown must bring back marks, ticks and the lock
    // together. A relayout that only redrew the question would leave the letters open to presses.
    surface->adaptSurfaceToStage(false);
    EXPECT_TRUE(marked('D'));
    EXPECT_TRUE(ticked('B'));
    EXPECT_FALSE(surface->lettersEnabled());
}

}  // namespace
}  // namespace modules

namespace modules {
namespace {

// A four-answer question with a yes/no line, a long plain answer and an alternative, on the
// answer page: B ticked by the learner, C and D right.
TEST_F(SurfaceTexteTest, SnapshotsOfAFourAnswerQuestionInBothLayouts) {
    struct Case {
        const char* layout;
        int width, height;
        const char* file;
    };
    for (const Case& c : {Case{"handset", 320, 480, "question-handset.png"},
                          Case{"tablet", 768, 1024, "question-tablet.png"}}) {
        make(c.layout, false, 1, c.width == 320 ? 250 : 560);
        // The two empty answers in the second line leave places A and B to the yes/no line, so the
        // long answer is C and the alternative D, as the right answers "CD" expect.
        show(slide({{"Je peux dépasser ce cycliste :", {"OUI", "NON"}},
                    {"Dans ce virage, je dois :",
                     {"", "", "ralentir fortement bien avant d'arriver au virage", "[OU]m'arrêter"}}},
                   "Vous suivez un cycliste sur une route étroite.", "CD", 12));
        surface->affBRPS({false, true, false, false});
        platform::SnapshotOptions options;
        options.background = 0x000000;
        // Only the text zone is drawn, without the stage around it, so the black ground is
        // supplied through the options.
        auto result = platform::Snapshot::compareObject(
            *zone, c.width, c.height, std::string(ROADCODE_TEST_DATA) + "/" + c.file, options);
        EXPECT_TRUE(result.ok) << result.message;
    }
}

}  // namespace
}  // namespace modules

namespace modules {
namespace {

// One press ticks one letter: at the closest pitches the slots and the yes/no columns allow, no
// two press boxes share a point, in either layout, at either scale.
TEST_F(SurfaceTexteTest, LetterPressBoxesNeverOverlap) {
    // Chosen for the tightest spacing: four answers on successive slots, two yes/no lines directly
    // under one another, and a wrapping answer followed by an alternative.
    const std::vector<std::vector<qcmdata::Diapo::Line>> questions = {
        {{"Je peux :", {"tourner", "continuer", "m'arrêter", "reculer"}}},
        {{"a", {"OUI", "NON"}}, {"b", {"", "", "OUI", "NON"}}},
        {{"Je dois :",
          {"ralentir fortement bien avant d'arriver au virage et au carrefour qui le suit", "[OU]m'arrêter",
           "klaxonner"}}},
    };
    // Two layouts, two ratios and two orientations give 8 settings, and with 3 questions 24
    // arrangements.
    for (const char* layout : {"handset", "tablet"}) {
        for (double ratio : {1.0, 2.0}) {
            for (bool landscape : {false, true}) {
                make(layout, landscape, ratio);
                for (std::size_t q = 0; q < questions.size(); ++q) {
                    show(slide(questions[q]));
                    const auto all = letters();
                    // Guards against an empty check: without letters there would be no pair to
                    // compare. The third question has three answers, the others four.
                    ASSERT_GE(all.size(), 3u);
                    for (std::size_t i = 0; i < all.size(); ++i) {
                        // j starts after i so that a pair is compared once and a box never with
                        // itself; four letters make 6 pairs.
                        for (std::size_t j = i + 1; j < all.size(); ++j) {
                            EXPECT_FALSE(all[i]->getBounds(nullptr).intersects(all[j]->getBounds(nullptr)))
                                << layout << " ratio " << ratio << " landscape " << landscape << " question "
                                << q << " letters " << i << " " << j;
                        }
                    }
                }
            }
        }
    }
}

// A pane that fits under the text top rests there. A taller one starts pushed up so that its end
// is in view, and may be dragged between that position and the text top.
TEST_F(SurfaceTexteTest, AFittingPaneRestsAtTheTextTopAndATallOneDragsDownToIt) {
    struct Case {
        const char* layout;
        bool landscape;
        int lines;
        double bottomAllowance;  // how far below the stage a pushed-up pane ends
    };
    const Case cases[] = {{"handset", false, 2, 0},
                          {"handset", false, 12, 0},
                          {"handset", true, 12, 48},
                          {"tablet", false, 24, 0},
                          {"tablet", true, 24, 0}};
    for (const Case& c : cases) {
        make(c.layout, c.landscape);
        std::vector<Line> lines;
        for (int i = 0; i < c.lines; ++i) {
            lines.push_back({"Ligne " + std::to_string(i), {}});
        }
        // The closing line has an answer, so the pane holds a letter as well as plain text.
        lines.push_back({"", {"la réponse"}});
        show(slide(lines));
        // Read after show and not before the loop, since it depends on the layout just made.
        const double top = MainQcm::refMskY;
        const double height = pane()->height();
        const bool fits = height <= MainQcm::appH - top + c.bottomAllowance;
        // The cast drops the fraction towards zero, so the pane rests on a whole pixel. On a stage
        // 480 high a pane of 700.5 would start at -220, or at -172 with the 48 of a handset in
        // landscape.
        const double base = fits ? top : static_cast<int>(MainQcm::appH - height + c.bottomAllowance);
        EXPECT_EQ(pane()->y(), base) << c.layout << c.landscape << c.lines;
        const double x = 40;
        // Both drags go far beyond the allowed range, so the pane must stop at its limits. For a
        // fitting pane the two limits are the same and it does not move.
        h.drag(x, MainQcm::appH - 20, x, MainQcm::appH + 2000, 200);
        EXPECT_EQ(pane()->y(), top) << c.layout << c.landscape << c.lines << " dragged down";
        h.drag(x, MainQcm::appH - 20, x, -2000, 200);
        EXPECT_EQ(pane()->y(), base) << c.layout << c.landscape << c.lines << " dragged up";
    }
}

TEST_F(SurfaceTexteTest, TheExplanationPaneIsPlacedByTheSameRule) {
    make("tablet", true);
    qcmdata::Diapo diapo = slide({{"Je dois :", {"ralentir"}}});
    diapo.rTxt = "Une explication courte.";
    surface->setData(diapo);
    surface->affReponse();
    auto explanation = zone->child<platform::DisplayObjectContainer>("mc_reponse");
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->parent(), zone.get());
    // The question pane is taken out of the zone, not merely hidden, when the explanation comes
    // in. The same rule for the resting position then applies to the other pane.
    EXPECT_EQ(zone->getChildByName("mc_question"), nullptr);
    EXPECT_EQ(explanation->y(), MainQcm::refMskY);
    auto tf = explanation->child<TextField>("tf");
    EXPECT_EQ(tf->text(), "Une explication courte.");
    EXPECT_EQ(tf->getTextFormat().size, 24);  // 12 t, t = 2 ratio
}

TEST_F(SurfaceTexteTest, TheNumberStripShowsTwoDigits) {
    make("handset");
    for (const auto& [number, shown] :
         std::vector<std::pair<int, std::string>>{{7, "07"}, {12, "12"}, {100, "100"}}) {
        // setData only hands over the slide; affQuestion is what brings the new number into the
        // strip.
        surface->setData(slide({{"", {"oui"}}}, "", "A", number));
        surface->affQuestion();
        auto strip = zone->child<platform::DisplayObjectContainer>("ctTf");
        // Padding fills up to two digits and cuts nothing, so 100 stays whole.
        EXPECT_EQ(strip->child<TextField>("tfNumQuest")->text(), shown);
    }
}

}  // namespace
}  // namespace modules

namespace modules {
namespace {

using Question = std::vector<qcmdata::Diapo::Line>;
// Two lines of two plain answers each, so that all four letters exist and can be pressed.
const Question kFourAnswers = {{"Ce panneau :", {"interdit", "oblige"}},
                               {"Ce véhicule :", {"peut passer", "doit céder"}}};

// Letters tick only under a press that reaches them: not while the zone is hidden (the loading
// view, the results), nor with the question pane out of the zone, nor through what lies above
// the zone or any button, nor once the question has ended.
TEST_F(SurfaceTexteTest, PressesTickOnlyLettersTheyReach) {
    // arrange changes the scene after the question is up. It reaches zone, lib and surface through
    // this when it runs, and so works on the ones the current round has made.
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"zone hidden", [this] { zone->setVisible(false); }},
        {"art container hidden", [this] { lib->setVisible(false); }},
        {"zone off the stage", [this] { lib->removeChild(zone); }},
        {"question pane out", [this] { surface->showNothing(); }},
        {"explanation shown", [this] { surface->affReponse(); }},
        {"letters locked at the end of the question", [this] { surface->lockLetters(); }},
        {"a tool bar over the letter",
         [this] {
             // Added last to lib, the bar lies above the zone and covers the letter with 10 px to
             // spare on every side.
             auto bar = std::make_shared<platform::Sprite>();
             const platform::Rectangle box = letter('A')->getBounds(nullptr);
             bar->graphics().beginFill(0x333333);
             bar->graphics().drawRect(box.x - 10, box.y - 10, box.width + 20, box.height + 20);
             lib->addChild(bar);
         }},
        {"a button beneath the zone",
         [this] {
             auto button = std::make_shared<platform::Sprite>();
             button->graphics().beginFill(0x333333);
             button->graphics().drawRect(0, 0, 320, 480);
             // Button mode is what makes the difference: a plain sprite of the same size in the
             // same place, tried after the loop, lets the press through.
             button->setButtonMode(true);
             lib->addChildAt(button, 0);
         }},
    };
    for (const Case& c : cases) {
        make("handset");
        show(slide(kFourAnswers));
        // Measured before arrange, because some cases take the letter or its whole zone away and
        // the press must still go to where the letter was.
        const platform::Rectangle box = letter('A')->getBounds(nullptr);
        c.arrange();
        // Drops whatever the arranging itself may have sent, so that only the tap is judged.
        events.clear();
        h.tap(box.x + box.width / 2, box.y + box.height / 2);
        EXPECT_EQ(answer(), (std::array<bool, 4>{})) << c.name;
        // Even a press beside the letters sends a signal when the zone receives it. An empty list
        // therefore shows that the press did not arrive, which is more than an unchanged answer
        // would.
        EXPECT_TRUE(events.types().empty()) << c.name;
    }
    // Something drawn beneath the zone that is not a button lets the press through, and the
    // next question unlocks the letters again.
    make("handset");
    show(slide(kFourAnswers));
    auto backdrop = std::make_shared<platform::Sprite>();
    backdrop->graphics().beginFill(0x000000);
    backdrop->graphics().drawRect(0, 0, 320, 480);
    lib->addChildAt(backdrop, 0);
    // Locks on purpose, so that the tick below proves that showing the next question releases the
    // letters.
    surface->lockLetters();
    show(slide(kFourAnswers));
    pressLetter('A');
    EXPECT_EQ(answer(), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(events.types(), (Types{SHOW}));
}

TEST_F(SurfaceTexteTest, TheTabletPanesTakePressesAndStillTickTheirLetters) {
    make("tablet");
    show(slide(kFourAnswers));
    // Here the pane itself is open to the mouse and could keep a press for itself; the letter
    // lying in it must still get its tick.
    EXPECT_TRUE(pane()->mouseEnabled());
    pressLetter('D');
    EXPECT_EQ(answer(), (std::array<bool, 4>{false, false, false, true}));
}

TEST_F(SurfaceTexteTest, ARelayoutBeforeTheFirstSlideOnlySetsWidthsAndPositions) {
    platform::testing::TraceCapture trace;
    make("handset", true);
    surface->adaptSurfaceToStage(true);
    // 480 is the stage width in landscape, and 90 is taken off at ratio 1. The widths are thus
    // right before there is a text to set.
    EXPECT_EQ(surface->layoutValues().widthTfBase, 480 - 90);
    EXPECT_EQ(pane()->numChildren(), 0);
    EXPECT_FALSE(zone->child<platform::DisplayObjectContainer>("ctTf")->visible());
    // Without a slide this only logs. The tap after it must not signal either, unlike a press
    // beside the letters of a shown question.
    surface->affQuestion();
    h.tap(300, 300);
    EXPECT_TRUE(events.types().empty());
    EXPECT_TRUE(trace.contains("SurfaceTexte: no slide"));
}

TEST_F(SurfaceTexteTest, AFifthAnswerIsLoggedAndLeftOut) {
    platform::testing::TraceCapture trace;
    make("handset");
    // Answers are counted through both lines: three in the first, so "reculer" becomes D and
    // "attendre" would be a fifth. Neither its text nor a letter is placed, and the first four
    // keep working.
    show(slide(
        {{"Je peux :", {"tourner", "continuer", "m'arrêter"}}, {"Ou bien :", {"reculer", "attendre"}}}));
    EXPECT_EQ(letters().size(), 4u);
    EXPECT_EQ(fields().back()->text(), "reculer");
    EXPECT_TRUE(trace.contains("\"attendre\" past the fourth"));
    pressLetter('D');
    EXPECT_EQ(answer(), (std::array<bool, 4>{false, false, false, true}));
}

TEST_F(SurfaceTexteTest, MissingPartsAreLoggedAndSkipped) {
    platform::testing::TraceCapture trace;
    // A zone with none of its children, then letters the library cannot make.
    make("handset");
    // An empty library and a bare sprite replace what make has set up, so no named child can be
    // found. The calls below go through the public methods once to show that they skip what is
    // missing.
    library = std::make_shared<platform::Library>();
    build(std::make_shared<platform::Sprite>());
    surface->setData(slide(kFourAnswers));
    surface->affQuestion();
    surface->adaptSurfaceToStage(false);
    surface->affBRPS({true, false, false, false});
    surface->affReponse();
    surface->showNothing();
    surface->clearAll();
    EXPECT_TRUE(trace.contains("the text zone has no mc_question"));

    make("handset");
    library = std::make_shared<platform::Library>();
    // Only the zone's own document is loaded, so the panes exist but the class of the letters does
    // not. The texts can be shown while letters stays empty.
    load("handset", "mc_ZoneTexteCl.svg");
    auto bare = library->createAs<platform::DisplayObjectContainer>("mc_ZoneTexteCl");
    ASSERT_TRUE(bare);
    build(*bare);
    show(slide(kFourAnswers));
    h.tap(300, 300);
    EXPECT_TRUE(letters().empty());
    EXPECT_TRUE(events.types().empty());
    EXPECT_TRUE(trace.contains("no letter"));
}

// The orientation's values, as the layouts' tables give them (ratio 2; X = 128 ratio on the
// notched handset).
TEST_F(SurfaceTexteTest, LayoutValuesFollowTheLayoutAndOrientation) {
    // The four widths and columns are whole pixels. An empty zoneY means that the layout gives no
    // vertical position, which is not the same as 0.
    struct Case {
        const char* name;
        bool tablet, landscape, iOS, notch, ios7;
        int appW;
        int base, withOuiNon, oui, non;
        double paneX;
        bool strip;
        std::optional<double> zoneY;
    };
    // The handset in portrait takes 20 x ratio off the width, 640 - 40 = 600, and a further 100
    // for the yes/no form. In landscape it takes 90 x ratio, 1136 - 180 = 956, and with the notch
    // X = 256 at both sides as well: 2436 - 180 - 256 = 2000 shows that the two sides together
    // cost 2 x 128.
    const Case cases[] = {
        {"handset portrait", false, false, true, false, false, 640, 600, 500, 60, 340, 10, true,
         std::nullopt},
        {"handset portrait iOS 7", false, false, true, false, true, 640, 600, 500, 60, 340, 10, true, 40},
        {"handset portrait notch", false, false, true, true, true, 1125, 1085, 985, 60, 340, 10, true, 88},
        {"handset landscape", false, true, true, false, true, 1136, 956, 816, 120, 460, 0, false, 0},
        {"handset landscape notch", false, true, true, true, true, 2436, 2000, 1860, 120, 460, 128, false, 0},
        {"handset landscape, centred off iOS", false, true, false, false, false, 2400, 2220, 2080, 120, 460,
         300, false, std::nullopt},
        {"tablet portrait", true, false, true, false, true, 1536, 1376, 1216, 320, 900, 20, true,
         std::nullopt},
        {"tablet landscape", true, true, true, false, true, 2048, 1560, 1400, 500, 1080, 80, true,
         std::nullopt},
        {"tablet landscape off iOS", true, true, false, false, false, 2048, 1560, 1400, 500, 1080, 124, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // MainQcm is static, so a flag such as the notch would otherwise carry over from one row
        // to the next.
        MainQcm::reset();
        MainQcm::ratio = 2;
        MainQcm::isTabletLayout = c.tablet;
        MainQcm::isIOS = c.iOS;
        MainQcm::isIphoneX = c.notch;
        MainQcm::ios7rustine = c.ios7;
        MainQcm::appW = c.appW;
        // A static function that works from the MainQcm fields alone, so no zone or surface is
        // needed for this table.
        const SurfaceTexte::LayoutValues v = SurfaceTexte::layoutValuesFor(c.landscape);
        EXPECT_EQ(v.widthTfBase, c.base) << c.name;
        EXPECT_EQ(v.widthTfwithOuiNon, c.withOuiNon) << c.name;
        EXPECT_EQ(v.posXOuiNon, c.oui) << c.name;
        EXPECT_EQ(v.posXSpecialNon, c.non) << c.name;
        EXPECT_DOUBLE_EQ(v.paneX, c.paneX) << c.name;
        EXPECT_EQ(v.numberStripShown, c.strip) << c.name;
        EXPECT_EQ(v.zoneY, c.zoneY) << c.name;
    }
    MainQcm::ratio = 2;
    MainQcm::isTabletLayout = true;
    const SurfaceTexte::Metrics tabletMetrics = SurfaceTexte::metricsForLayout();
    // At ratio 2 the unit t is 4, and the explanation's size is 12 x 4 = 48. The whole numbers are
    // cast to double so that one vector comparison can cover them all.
    EXPECT_EQ((std::vector<double>{tabletMetrics.t, tabletMetrics.questionSize, tabletMetrics.explanationSize,
                                   double(tabletMetrics.hLignePlus), double(tabletMetrics.interBlocH),
                                   double(tabletMetrics.widthMaxLineSpe), tabletMetrics.leaderGap,
                                   tabletMetrics.paneY}),
              (std::vector<double>{4, 52, 48, 68, 40, 88, 6, 888}));
}

}  // namespace
}  // namespace modules

namespace modules {
namespace {

// A letter drawn with a child wider than 150 units: in the handset layout that child turns
// transparent and the others nearly opaque; it still widens the letter's press box.
TEST_F(SurfaceTexteTest, HandsetLettersHideTheirWideChildren) {
    // The wide child runs from -90 to 110, which is 200 units and so over the limit, while the
    // other shapes are 24 wide. It keeps the names fond, mcUserSel and lettre beside it, as in an
    // ordinary letter.
    const std::string wideLetter = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1">
  <defs>
    <symbol id="rcLettre" rc:class="rcLettre">
      <rect rc:name="wide" x="-90" width="200" height="24" fill="#FF0000"/>
      <rect rc:name="fond" width="24" height="24" fill="#10D16D"/>
      <rect rc:name="mcUserSel" width="24" height="24" fill="#FFFFFF"/>
      <text rc:name="lettre" x="6" y="18" font-size="15" fill="#FFFFFF">A</text>
    </symbol>
  </defs>
</svg>)";
    for (const char* layout : {"handset", "tablet"}) {
        make(layout);
        // A new library holds just the zone's document and the letter above, so the letter must
        // come from this test's art and not from the layout's own.
        library = std::make_shared<platform::Library>();
        load(layout, "mc_ZoneTexteCl.svg");
        ASSERT_TRUE(library->addDocumentBytes(
            std::span(reinterpret_cast<const uint8_t*>(wideLetter.data()), wideLetter.size())));
        auto fresh = library->createAs<platform::DisplayObjectContainer>("mc_ZoneTexteCl");
        ASSERT_TRUE(fresh);
        build(*fresh);
        show(slide({{"Je peux :", {"tourner"}}}));
        const bool handset = std::string(layout) == "handset";
        EXPECT_EQ(letter('A')->getChildByName("wide")->alpha(), handset ? 0 : 1) << layout;
        EXPECT_EQ(letter('A')->getChildByName("fond")->alpha(), handset ? 0.99 : 1) << layout;
        // The box is the same in both layouts: an alpha of 0 hides the child from view but does
        // not take it out of the bounds.
        EXPECT_DOUBLE_EQ(letter('A')->getBounds(nullptr).width, 200) << layout;
    }
}

}  // namespace
}  // namespace modules
