#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/testing/EventRecorder.h"
#include "src/data/PanneauxAssets.h"
#include "src/rubs/PanneauxPicture.h"

namespace rubs {
namespace {

std::string document(const std::string& defs, const std::string& body,
                     const std::string& rootAttributes = "") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="100" height="100")" +
           rootAttributes + "><defs>" + defs + "</defs>" + body + "</svg>";
}

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A picture is a drawing: bytes that would bind a class or run an action once loaded are refused
// before they reach a loader.
TEST(PanneauxPicture, LoadsDrawingsAndRefusesWhatWouldRun) {
    const std::string circle = R"(<circle cx="50" cy="50" r="48" fill="#FF0000"/>)";
    struct Case {
        const char* name;
        std::string bytes;
        bool loaded;
    };
    const Case cases[] = {
        {"a drawing with a private symbol",
         document(R"(<symbol id="disc" overflow="visible">)" + circle + "</symbol>",
                  R"(<use href="#disc"/>)"),
         true},
        {"a symbol bound to a class",
         document(R"(<symbol id="rubs.Panneaux" rc:class="rubs.Panneaux" overflow="visible">)" + circle +
                      "</symbol>",
                  R"(<use href="#rubs.Panneaux"/>)"),
         false},
        {"an action on the document's timeline",
         document(
             "",
             R"(<rc:frame index="1"><rc:dispatch event="RubManagerEvent_maingorub"/></rc:frame>)" + circle,
             R"( rc:frameCount="2")"),
         false},
        {"an action in a symbol",
         document(R"(<symbol id="loop" rc:frameCount="2" overflow="visible"><rc:frame index="2">)"
                  R"(<rc:gotoAndPlay frame="1"/></rc:frame>)" +
                      circle + "</symbol>",
                  R"(<use href="#loop"/>)"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TraceCapture traces;
        auto picture = PanneauxPicture::fromBytes(bytesOf(c.bytes), "Main_Panneaux_Assets_pa_test__swf");
        EXPECT_EQ(picture != nullptr, c.loaded);
        EXPECT_EQ(traces.contains("Main_Panneaux_Assets_pa_test__swf is not shown"), !c.loaded);
    }
}

TEST(PanneauxPicture, FindsASignByItsUrlAndTracesANameWithNoPicture) {
    EXPECT_TRUE(PanneauxPicture::create(PanneauxPicture::signClass("a01__swf")));
    platform::testing::TraceCapture traces;
    EXPECT_FALSE(PanneauxPicture::create(PanneauxPicture::signClass("zz99__swf")));
    EXPECT_TRUE(traces.contains("no picture is named Main_Panneaux_Assets_pa_zz99__swf"));
}

}  // namespace
}  // namespace rubs
