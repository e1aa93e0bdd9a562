/*
 * Creates display objects from parsed symbols and checks their type, children and inherited style.
 * The fixture loads one document into a fresh library for each test, and tests may add documents
 * or bind classes to it. A create call picks the object's type from the symbol or asks the bound
 * factory for it, then fills it with the symbol's children. Failures come back as results with a
 * code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Shape.h"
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

// The span borrows the string's memory and copies nothing, so the string has to live as long as
// the span is in use.
std::span<const uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A class bound to a symbol, as app code binds its button bases.
class BoundButton : public MovieClip {
  public:
    // The start value of -1 tells a hook that never ran from one that ran with no children.
    int childrenWhenReady = -1;

  protected:
    void childrenReady() override { childrenWhenReady = numChildren(); }
};

class LibraryTest : public ::testing::Test {
  protected:
    // The text is kept as a member because a later test adds the same document a second time.
    void SetUp() override {
        text = readData("timelines.svg");
        ASSERT_TRUE(library.addDocumentBytes(bytes(text)).ok());
    }
    // Declared first, so it is destroyed last and outlives the library.
    testing::Headless headless{400, 300, 30};
    Library library;
    std::string text;
};

TEST_F(LibraryTest, CreatesFreshInstancesOfTheRightKind) {
    auto a = library.create("still");
    auto b = library.create("still");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.value(), b.value());
    EXPECT_FALSE(std::dynamic_pointer_cast<MovieClip>(a.value())) << "a one-frame symbol is a Sprite";
    auto sprite = std::dynamic_pointer_cast<Sprite>(a.value());
    ASSERT_TRUE(sprite);
    auto fd = sprite->child<Shape>("fd");
    ASSERT_TRUE(fd);
    // The bounds are measured in the sprite's coordinates; the shape reaches from -5 to 5 around
    // the sprite's origin.
    Rectangle bounds = fd->getBounds(sprite.get());
    EXPECT_EQ(bounds.x, -5);
    EXPECT_EQ(bounds.width, 10);
    EXPECT_TRUE(library.createAs<MovieClip>("emoticon").ok());
    // The class exists, but its object is a Sprite. createAs reports the wrong type as an error
    // and not as a null value.
    EXPECT_FALSE(library.createAs<MovieClip>("still").ok());
}

TEST_F(LibraryTest, UnknownClassIsAnErrorThatNamesIt) {
    testing::TraceCapture trace;
    auto missing = library.create("rcLettre");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, "not-found");
    EXPECT_NE(missing.error().message.find("rcLettre"), std::string::npos);
    // The failure is both returned and traced, so it can be seen even when a caller ignores the
    // result.
    EXPECT_TRUE(trace.contains("rcLettre"));
}

TEST_F(LibraryTest, BoundClassIsMadeByItsFactoryThenFilled) {
    int made = 0;
    // The factory returns an object without children, which the library then fills from the
    // symbol. It is called once per created instance.
    library.bindClass("btThree", [&] {
        ++made;
        return std::make_shared<BoundButton>();
    });
    auto button = library.createAs<BoundButton>("btThree");
    ASSERT_TRUE(button.ok()) << button.error().describe();
    EXPECT_EQ(made, 1);
    // Both children were already in place when the hook ran, so a bound class can look them up
    // there.
    EXPECT_EQ(button.value()->childrenWhenReady, 2);
    EXPECT_EQ(button.value()->totalFrames(), 3);
    EXPECT_FALSE(button.value()->isPlaying());
    button.value()->gotoAndStop(2);
    EXPECT_TRUE(button.value()->getChildByName("fd"));

    // A symbol with frames cannot be bound to a class without a timeline.
    library.bindClass("emoticon", [] { return std::make_shared<Sprite>(); });
    // The mismatch shows when an instance is created: only then is the factory's object there to
    // be compared with the symbol's timeline.
    auto wrong = library.create("emoticon");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().code, "binding");
}

TEST_F(LibraryTest, DocumentsAddUpAndClassNamesStayUnique) {
    std::string other = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1">
        <symbol id="x" rc:class="mcExtra"><rect width="1" height="1"/></symbol></svg>)SVG";
    ASSERT_TRUE(library.addDocumentBytes(bytes(other)).ok());
    EXPECT_TRUE(library.hasClass("mcExtra"));
    EXPECT_TRUE(library.hasClass("still"));
    // The same document again clashes on every class: nothing of it is added.
    Status again = library.addDocumentBytes(bytes(text));
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().code, "duplicate");
    std::string broken = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
    EXPECT_FALSE(library.addDocumentBytes(bytes(broken)).ok());
}

TEST_F(LibraryTest, UsesInheritPresentationAndNestedSymbolsAreInstances) {
    // The circle states no fill, so it takes the colour of the place where "dot" is used: red from
    // the use element itself for "a", green from the group around the use for "b".
    std::string doc = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1">
        <symbol id="dot" rc:class="dot"><circle rc:name="c" r="2"/></symbol>
        <symbol id="pair" rc:class="pair"><use href="#dot" rc:name="a" fill="#FF0000"/>
          <g fill="#00FF00" transform="translate(10 0)"><use href="#dot" rc:name="b"/></g></symbol></svg>)SVG";
    Library own;
    ASSERT_TRUE(own.addDocumentBytes(bytes(doc)).ok());
    auto pair = own.createAs<Sprite>("pair");
    ASSERT_TRUE(pair.ok());
    auto a = pair.value()->child<Sprite>("a");
    ASSERT_TRUE(a);
    auto circle = a->child<Shape>("c");
    ASSERT_TRUE(circle);
    // get_if gives null when the first drawing command is not a fill, so the assertion below
    // checks the order of the commands as well.
    auto fill = std::get_if<gfx::BeginFill>(&circle->graphics().commands().at(0));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->fill.color, 0xFF0000u);
    // The group has no rc:name and is reached by its index, after "a". It becomes a Sprite of its
    // own that carries the shift of 10.
    auto group = std::dynamic_pointer_cast<Sprite>(pair.value()->getChildAt(1));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->x(), 10);
    auto b = group->child<Sprite>("b");
    ASSERT_TRUE(b);
    auto green = std::get_if<gfx::BeginFill>(&b->child<Shape>("c")->graphics().commands().at(0));
    EXPECT_EQ(green->fill.color, 0x00FF00u);
}

}  // namespace
}  // namespace platform
