/*
 * Plays clips from an SVG library on a headless stage and checks which frame, children, events and
 * actions each tick or goto leaves behind. The fixture loads the document, tests create clips by
 * class name, and advanceFrames supplies the ticks. Most expectations count ticks exactly: a new
 * playing clip spends its first tick on the stage showing frame 1, so after n ticks it is on frame
 * n until it stops, jumps or wraps. Objects are compared by identity to tell a child that was kept
 * from one that was made again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/clip/ClipParser.h"
#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/TimelineDriver.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

std::string readData(const std::string& name) {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The span borrows the string's memory, so the string must outlive every use of it; SetUp keeps
// its text in a local variable for the whole call.
std::span<const uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Gives the colour of the first solid fill. A null object, one that is not a Shape and a shape
// without such a fill all give 0xDEADBEEF, which has bits above the 24 of a colour and so matches
// no expected value.
uint32_t fillColor(const DisplayObjectPtr& object) {
    auto shape = std::dynamic_pointer_cast<Shape>(object);
    if (!shape) {
        return 0xDEADBEEF;
    }
    for (const GraphicsCommand& c : shape->graphics().commands()) {
        if (auto* fill = std::get_if<gfx::BeginFill>(&c)) {
            return fill->fill.color;
        }
    }
    return 0xDEADBEEF;
}

// Each test gets its own stage and library, as gtest builds the fixture anew. A document that
// fails to load is a fatal failure in SetUp, which keeps the test body from running.
class TimelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string text = readData("timelines.svg");
        ASSERT_TRUE(library.addDocumentBytes(bytes(text)).ok());
    }

    // A failure is recorded here and null returned, so the caller decides whether to go on.
    MovieClipPtr make(const std::string& className) {
        auto clip = library.createAs<MovieClip>(className);
        EXPECT_TRUE(clip.ok()) << (clip.ok() ? "" : clip.error().describe());
        return clip.ok() ? clip.value() : nullptr;
    }

    MovieClipPtr onStage(const std::string& className) {
        auto clip = make(className);
        headless.stage().addChild(clip);
        return clip;
    }

    testing::Headless headless{400, 300, 30};
    Library library;
};

TEST_F(TimelineTest, TwoStateButtonIsDrivenByFrames) {
    auto button = onStage("btThree");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->totalFrames(), 3);
    // The stop on frame 1 runs at creation: the button rests there.
    EXPECT_EQ(button->currentFrame(), 1);
    EXPECT_FALSE(button->isPlaying());
    headless.advanceFrames(5);
    EXPECT_EQ(button->currentFrame(), 1);

    // Held from the start, so that each later lookup can be compared with this very object.
    auto label = button->getChildByName("tf");
    const struct {
        int frame;
        // The list jumps forwards, backwards and past the end, so the state of a frame must not
        // depend on the way it was reached.
        uint32_t colour;
    } states[] = {{2, 0x999999}, {3, 0xDDDDDD}, {1, 0x10D16D}, {99, 0xDDDDDD}};
    for (const auto& s : states) {
        button->gotoAndStop(s.frame);
        EXPECT_EQ(fillColor(button->getChildByName("fd")), s.colour) << s.frame;
        EXPECT_EQ(button->numChildren(), 2) << s.frame;
        // The label lives on every frame: the same object throughout, above the background.
        EXPECT_EQ(button->getChildByName("tf"), label);
        EXPECT_EQ(button->getChildIndex(label.get()), 1);
    }
    EXPECT_EQ(button->currentFrame(), 3);  // past the end: the last frame
}

TEST_F(TimelineTest, NamedChildExistsOnItsFramesOnly) {
    auto clip = make("namedOnTwo");
    auto always = clip->getChildByName("always");
    ASSERT_TRUE(always);
    EXPECT_FALSE(clip->getChildByName("onlyTwo"));
    clip->gotoAndStop(2);
    auto onlyTwo = clip->getChildByName("onlyTwo");
    EXPECT_TRUE(onlyTwo);
    EXPECT_EQ(clip->getChildByName("always"), always);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->getChildByName("onlyTwo"));
    EXPECT_FALSE(onlyTwo->parent());
    clip->prevFrame();
    // The test still holds the old child, so a new one cannot reuse its address and the comparison
    // is sound.
    EXPECT_NE(clip->getChildByName("onlyTwo"), onlyTwo) << "a span entered anew makes a new child";
}

TEST_F(TimelineTest, EightFrameClipSendsItsEventOnTheLastFrame) {
    auto face = onStage("Symbole12_27");
    testing::EventRecorder recorder;
    recorder.watch(*face, "emoPlayed");
    auto head = face->getChildByName("head");
    headless.advanceFrames(1);  // a new clip shows frame 1 for one tick
    EXPECT_EQ(face->currentFrame(), 1);
    // The first tick only showed frame 1, so these two lead to frame 3; three more reach frame 6
    // and another two reach frame 8.
    headless.advanceFrames(2);
    EXPECT_EQ(face->currentFrame(), 3);
    EXPECT_EQ(head->x(), 5);  // key frame 3
    EXPECT_EQ(head->alpha(), 1);
    headless.advanceFrames(3);
    EXPECT_EQ(head->alpha(), 0.5);  // key frame 6 keeps the earlier transform
    EXPECT_EQ(head->x(), 5);
    EXPECT_EQ(recorder.count("emoPlayed"), 0);
    headless.advanceFrames(2);
    EXPECT_EQ(face->currentFrame(), 8);
    EXPECT_EQ(recorder.count("emoPlayed"), 1);
    EXPECT_FALSE(face->isPlaying());
    EXPECT_FALSE(recorder.records()[0].copy->bubbles());
    // Ten more ticks would bring a running clip round to frame 8 again, so an unchanged count
    // shows that it really stopped.
    headless.advanceFrames(10);
    EXPECT_EQ(recorder.count("emoPlayed"), 1);
    EXPECT_EQ(face->currentFrame(), 8);
}

TEST_F(TimelineTest, CodeActionOnTheLastFrameReplacesTheAuthoredOnes) {
    auto face = onStage("Symbole12_27");
    testing::EventRecorder recorder;
    recorder.watch(*face, "emoPlayed");
    int calls = 0;
    // The new action takes the place of the authored stop as well as the event, so it has to stop
    // the clip itself. Capturing by reference keeps the clip from owning a shared pointer to
    // itself.
    face->setFrameAction(8, [&] {
        ++calls;
        face->stop();
    });
    headless.advanceFrames(8);
    EXPECT_EQ(face->currentFrame(), 8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(recorder.count("emoPlayed"), 0);
    // Played again it wraps to frame 1 and comes back to the same action, which stays.
    face->play();
    // The clip has already been shown, so no tick is spent on that: the first wraps it to frame 1
    // and the eighth reaches frame 8.
    headless.advanceFrames(8);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(face->currentFrame(), 8);
    // A goto to another frame runs that frame's action too; a goto to the current one does not.
    face->gotoAndStop(1);
    face->gotoAndStop(8);
    face->gotoAndStop(8);
    // Two calls came from playing and one from the goto out of frame 1; the repeated goto adds
    // none.
    EXPECT_EQ(calls, 3);
}

TEST_F(TimelineTest, LabelGotos) {
    auto clip = onStage("labelled");
    EXPECT_EQ(clip->currentLabel(), "formulaire");
    ASSERT_TRUE(clip->gotoAndStop("option").ok());
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->currentLabel(), "option");
    // Frame "fin" sends the clip back to "demo" at once.
    ASSERT_TRUE(clip->gotoAndPlay("fin").ok());
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    // An unknown label gives an error and a trace that both name it, and changes neither the frame
    // nor the stopped state, although the call asked to play.
    testing::TraceCapture trace;
    Status missing = clip->gotoAndPlay("nowhere");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("nowhere"), std::string::npos);
    EXPECT_TRUE(trace.contains("nowhere"));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    // From "demo" it plays on through "option" into "fin", which goes back to "demo" (the
    // first tick shows the new clip as it is).
    clip->play();
    headless.advanceFrames(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    // One tick moves to frame 3; the next enters "fin", whose action sends the clip back to frame
    // 2 within that same tick.
    headless.advanceFrames(2);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(TimelineTest, NestedClipRestartsWhenItsSpanIsEnteredAnew) {
    auto emoticon = onStage("emoticon");
    EXPECT_FALSE(emoticon->getChildByName("face"));
    emoticon->gotoAndStop(2);
    auto face = emoticon->child<MovieClip>("face");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->currentFrame(), 1);
    headless.advanceFrames(4);
    EXPECT_EQ(face->currentFrame(), 4);  // it runs while its parent rests
    emoticon->gotoAndStop(3);
    EXPECT_EQ(emoticon->child<MovieClip>("face"), face) << "frames 2 and 3 share the face";
    emoticon->gotoAndStop(1);
    EXPECT_FALSE(emoticon->getChildByName("face"));
    emoticon->gotoAndStop(2);
    auto again = emoticon->child<MovieClip>("face");
    ASSERT_TRUE(again);
    EXPECT_NE(again, face);
    EXPECT_EQ(again->currentFrame(), 1);
}

// Ticks spent off the stage are not counted, not even as the first showing: after twenty of them,
// three ticks on the stage still lead to frame 3. Leaving the stage freezes the clip where it is.
TEST_F(TimelineTest, ClipOffTheStageDoesNotAdvance) {
    auto face = make("Symbole12_27");
    headless.advanceFrames(10);
    EXPECT_EQ(face->currentFrame(), 1);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(face);
    headless.advanceFrames(10);
    EXPECT_EQ(face->currentFrame(), 1) << "in a tree that is not on the stage";
    headless.stage().addChild(holder);
    headless.advanceFrames(3);
    EXPECT_EQ(face->currentFrame(), 3);
    headless.stage().removeChild(holder);
    headless.advanceFrames(3);
    EXPECT_EQ(face->currentFrame(), 3);
}

TEST_F(TimelineTest, OneFrameTimelineWrapsOntoItself) {
    std::string text =
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)SVG";
    auto document = clip::ClipParser::parse(std::string_view(text));
    ASSERT_TRUE(document.ok());
    // The root timeline is built straight from the parsed document, without the library. The
    // document gives no frame count and its timeline has a single frame.
    auto builder = std::make_shared<const SymbolBuilder>(document.value(), nullptr);
    auto root = builder->buildRoot();
    ASSERT_TRUE(root.ok());
    MovieClipPtr clip = root.value();
    headless.stage().addChild(clip);
    int calls = 0;
    // Wrapping from the only frame to itself counts as entering it and runs the action, unlike a
    // goto to the current frame.
    clip->setFrameAction(1, [&] { ++calls; });
    headless.advanceFrames(4);
    EXPECT_EQ(calls, 3);  // every tick but the first, on which the new clip shows its frame 1
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(TimelineTest, ChildRemovedByCodeStaysAwayUntilItsSpanComesBack) {
    auto clip = onStage("namedOnTwo");
    clip->gotoAndPlay(2);
    // A child removed by code is not put back while its span lasts. The span of "always" covers
    // all three frames, so even the wrap from 3 to 1 does not end it, while that of "onlyTwo" ends
    // at frame 3.
    clip->removeChild(clip->getChildByName("always"));
    clip->removeChild(clip->getChildByName("onlyTwo"));
    headless.advanceFrames(4);  // the fresh tick shows frame 2, then frames 3, 1 and 2 again
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->getChildByName("always")) << "its span never ended";
    EXPECT_TRUE(clip->getChildByName("onlyTwo")) << "its span was left and entered anew";
}

TEST_F(TimelineTest, StopAllStopsNestedTimelines) {
    auto emoticon = onStage("emoticon");
    emoticon->gotoAndPlay(2);
    auto face = emoticon->child<MovieClip>("face");
    ASSERT_TRUE(face);
    // Both the parent and the new face are playing here. The call has to reach the face too, or
    // three ticks would take it to frame 3.
    emoticon->stopAll();
    headless.advanceFrames(3);
    EXPECT_EQ(face->currentFrame(), 1);
    EXPECT_EQ(emoticon->currentFrame(), 2);
}

TEST_F(TimelineTest, AStoppedClipRestsUntilPlayedAgainWhereverItWentMeanwhile) {
    auto button = onStage("btThree");  // stops on frame 1 at creation
    headless.advanceFrames(3);
    button->play();
    headless.advanceFrames(1);
    EXPECT_EQ(button->currentFrame(), 2) << "played on the stage: the next tick moves it";

    headless.stage().removeChild(button);
    button->play();
    headless.advanceFrames(2);
    EXPECT_EQ(button->currentFrame(), 2) << "played off the stage: nothing moves";
    // Coming back is not a first showing: the clip kept its frame and its playing state, so the
    // very next tick moves it.
    headless.stage().addChild(button);
    headless.advanceFrames(1);
    EXPECT_EQ(button->currentFrame(), 3) << "back on the stage, still playing";

    // Stopped and played again between two ticks: it never misses a tick.
    button->gotoAndStop(1);
    // Play has to follow the goto, which leaves the clip stopped.
    button->play();
    headless.advanceFrames(1);
    EXPECT_EQ(button->currentFrame(), 2);
}

TEST_F(TimelineTest, ParentsAdvanceBeforeTheirChildrenAndSiblingsInTreeOrder) {
    auto holder = std::make_shared<Sprite>();
    auto first = make("Symbole12_27");
    auto second = make("Symbole12_27");
    auto inner = make("Symbole12_27");
    first->addChild(inner);
    holder->addChild(first);
    holder->addChild(second);
    std::vector<std::string> order;
    // The actions are set in the order second, inner, first, and inner was created last, so the
    // expected order can come only from the tree.
    for (auto [clip, name] : {std::pair{second, "second"}, {inner, "inner"}, {first, "first"}}) {
        // The name is copied, since the loop variable is gone when the action runs; the list is
        // shared by reference.
        clip->setFrameAction(2, [&order, name] { order.push_back(name); });
    }
    headless.stage().addChild(holder);
    // The first tick shows frame 1 and the second enters frame 2, where each clip notes its name.
    headless.advanceFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "inner", "second"}));

    // Put back on the stage, the parent comes before its child again.
    order.clear();
    headless.stage().addChild(inner);
    // Both clips are started while inner sits directly on the stage, and only then does it return
    // under its parent. The order has to follow the tree as it stands at the tick, not the order
    // in which clips joined the stage.
    first->gotoAndPlay(1);
    inner->gotoAndPlay(1);
    headless.stage().addChild(holder);
    first->addChild(inner);
    headless.advanceFrames(1);
    // The second clip was already on frame 2, so this tick takes it to frame 3 and it adds
    // nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "inner"}));
}

TEST_F(TimelineTest, OnlyTheClipsThatMoveStayInTheTick) {
    std::vector<MovieClipPtr> clips;
    for (int i = 0; i < 40; ++i) {
        clips.push_back(onStage(i % 4 == 0 ? "Symbole12_27" : "btThree"));
    }
    headless.advanceFrames(1);  // the new clips show their frame 1
    // Of the 40 clips, every fourth plays, which makes 10; the 30 buttons stopped on frame 1 at
    // creation and have dropped out.
    EXPECT_EQ(TimelineDriver::enrolled(), 10u);
    clips[0]->stop();
    clips[1]->play();  // to frame 2, whose action stops it again
    // Playing enrols a clip at once, but a stopped one stays counted until the next tick: 10 + 1 =
    // 11. That tick then drops both clips, leaving 9.
    EXPECT_EQ(TimelineDriver::enrolled(), 11u);
    headless.advanceFrames(1);
    EXPECT_EQ(clips[1]->currentFrame(), 2);
    EXPECT_EQ(TimelineDriver::enrolled(), 9u);
    headless.stage().removeChildren();
    // Leaving the stage takes clips out at once, without waiting for a tick.
    EXPECT_EQ(TimelineDriver::enrolled(), 0u);
}

}  // namespace
}  // namespace platform
