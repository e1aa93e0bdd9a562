#include <gtest/gtest.h>

#include <fstream>

#include "platform/clip/ClipParser.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/display/Sprite.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/text/TextField.h"

namespace platform {
namespace {

std::string readData(const std::string& name) {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string base64(const std::string& bytes) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= uint8_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= uint8_t(bytes[i + 2]);
        out += t[(n >> 18) & 63];
        out += t[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? t[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? t[n & 63] : '=';
    }
    return out;
}

MovieClipPtr rootOf(const std::string& text) {
    auto document = clip::ClipParser::parse(std::string_view(text));
    EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error().describe());
    if (!document.ok()) {
        return nullptr;
    }
    auto root = std::make_shared<const SymbolBuilder>(document.value(), nullptr)->buildRoot();
    return root.ok() ? root.value() : nullptr;
}

// Frame 1 of the documented example, drawn by us, against the same document drawn by a
// standard SVG renderer (rsvg-convert -z 2), which knows nothing of our extension. The label's
// font differs between the two; everything else must match.
TEST(RenderedClip, ExampleFrameOneLooksAsAStandardRendererDrawsIt) {
    auto root = rootOf(readData("example.svg"));
    ASSERT_TRUE(root);
    auto picture = Renderer::renderObject(*root, 400, 240, Matrix::scaling(2, 2));
    ASSERT_TRUE(picture);
    SnapshotOptions options;
    options.tolerance = 40;
    options.maxDifferentPixels = 300;
    SnapshotResult result =
        Snapshot::compare(*picture, std::string(ROADCODE_TEST_DATA) + "/example-browser.png", options);
    EXPECT_TRUE(result.ok) << result.message;
    // Frame 2 of the button is grey, not green: the comparison would see it.
    root->child<MovieClip>("btSwitch")->gotoAndStop(2);
    auto other = Renderer::renderObject(*root, 400, 240, Matrix::scaling(2, 2));
    EXPECT_FALSE(
        Snapshot::compare(*other, std::string(ROADCODE_TEST_DATA) + "/example-browser.png", options).ok);
}

// A polygon, a square-cornered rect and a path ending in Z are closed outlines: their first
// corner is joined like the others (a miter here), as a standard SVG renderer draws it
// (rsvg-convert -z 2), never left as two butt ends with a notch between them.
TEST(RenderedClip, ClosedOutlinesAreJoinedAtTheirFirstCorner) {
    auto root = rootOf(readData("closed-outlines.svg"));
    ASSERT_TRUE(root);
    auto picture = Renderer::renderObject(*root, 240, 120, Matrix::scaling(2, 2));
    ASSERT_TRUE(picture);
    // Inside the miter over the triangle's apex and in the square's first corner.
    EXPECT_EQ(picture->getPixel32(60, 9) & 0xFFFFFF, 0xD0021Bu);
    EXPECT_EQ(picture->getPixel32(131, 19) & 0xFFFFFF, 0x1B4F72u);
    SnapshotResult own =
        Snapshot::compare(*picture, std::string(ROADCODE_TEST_DATA) + "/closed-outlines.png");
    EXPECT_TRUE(own.ok) << own.message;
    SnapshotOptions options;
    options.tolerance = 40;
    options.maxDifferentPixels = 40;
    SnapshotResult browser = Snapshot::compare(
        *picture, std::string(ROADCODE_TEST_DATA) + "/closed-outlines-browser.png", options);
    EXPECT_TRUE(browser.ok) << browser.message;
}

// Non-zero filling (the default) and even-odd, dash lists with an odd length and an offset, as
// the standard renderer draws them; a malformed dash list is refused like any bad value.
TEST(RenderedClip, DashesAndFillRulesAsAStandardRendererDrawsThem) {
    auto root = rootOf(readData("dashes-and-winding.svg"));
    ASSERT_TRUE(root);
    auto picture = Renderer::renderObject(*root, 240, 120, Matrix::scaling(2, 2));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixel32(40, 40) & 0xFFFFFF, 0xD0021Bu) << "non-zero keeps the inner square";
    EXPECT_EQ(picture->getPixel32(120, 40) & 0xFFFFFF, 0xFFFFFFu) << "even-odd cuts it out";
    EXPECT_EQ(picture->getPixel32(28, 96) & 0xFFFFFF, 0xFFFFFFu) << "a gap of the dashed line";
    SnapshotOptions options;
    options.tolerance = 40;
    options.maxDifferentPixels = 40;
    SnapshotResult browser = Snapshot::compare(
        *picture, std::string(ROADCODE_TEST_DATA) + "/dashes-and-winding-browser.png", options);
    EXPECT_TRUE(browser.ok) << browser.message;

    auto bad = clip::ClipParser::parse(std::string_view(
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg"><line x2="9" stroke="#000" stroke-dasharray="4 x"/></svg>)SVG"));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code, "malformed");
}

// A hidden group is hidden where the hiding begins: its content stays visible inside it, so code
// that shows the group (a picker opened) shows what it holds, as a browser would.
TEST(RenderedClip, HiddenGroupsShowTheirContentWhenShown) {
    auto root = rootOf(
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="20" height="20">
          <g rc:name="picker" visibility="hidden"><rect rc:name="swatch" width="20" height="20" fill="#FF0000"/></g>
        </svg>)SVG");
    ASSERT_TRUE(root);
    auto picker = root->child<Sprite>("picker");
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->visible());
    EXPECT_EQ(Renderer::renderObject(*root, 20, 20)->getPixel32(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    picker->setVisible(true);
    EXPECT_EQ(Renderer::renderObject(*root, 20, 20)->getPixel32(10, 10) & 0xFFFFFF, 0xFF0000u);
}

TEST(RenderedClip, TextElementsBecomeFieldsOnTheirBaseline) {
    auto root = rootOf(
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="200" height="100">
      <text rc:name="tfTitre" x="10" y="30" font-size="20" font-weight="bold" fill="#C52929">Titre <tspan fill="#0000FF">bleu</tspan></text>
      <text rc:name="tfInfo" x="100" y="60" text-anchor="middle" rc:width="120" rc:wordWrap="true" rc:multiline="true" font-family="HelveticaNeue-Light" font-size="12">Chargement</text>
      <text rc:name="tfPseudoInput" x="0" y="90" rc:input="true" rc:width="80" rc:height="20"></text></svg>)SVG");
    ASSERT_TRUE(root);
    auto title = root->child<TextField>("tfTitre");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Titre bleu");
    EXPECT_EQ(title->getTextFormat(0, 5).color, 0xC52929u);
    EXPECT_EQ(title->getTextFormat(6, 10).color, 0x0000FFu);
    EXPECT_EQ(title->getTextFormat().bold, true);
    EXPECT_EQ(title->getTextFormat().size, 20);
    // The first baseline falls on y = 30: box top + gutter + ascent.
    EXPECT_NEAR(title->y() + TextField::GUTTER + title->getLineMetrics(0).ascent, 30, 0.01);
    EXPECT_EQ(title->x(), 10 - TextField::GUTTER);
    EXPECT_FALSE(title->selectable());

    auto info = root->child<TextField>("tfInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width(), 120);
    EXPECT_EQ(info->x(), 40);  // centred on x = 100
    EXPECT_TRUE(info->wordWrap());
    EXPECT_EQ(info->getTextFormat().align, TextFormatAlign::Center);
    EXPECT_EQ(info->getTextFormat().font, "HelveticaNeue-Light");

    auto input = root->child<TextField>("tfPseudoInput");
    ASSERT_TRUE(input);
    EXPECT_EQ(input->type(), TextFieldType::Input);
    EXPECT_EQ(input->height(), 20);
    EXPECT_EQ(input->text(), "");
}

TEST(RenderedClip, AStyledRunAfterIllFormedBytesKeepsItsFormatOnItsOwnText) {
    // "\xA9" after the e acute starts no sequence: the field holds one replacement character
    // for it, so the blue run begins one place further than the lead bytes alone would say.
    auto root = rootOf(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:rc=\"urn:roadcode:clip:1\" width=\"200\" "
        "height=\"40\"><text rc:name=\"tf\" x=\"10\" y=\"30\" fill=\"#C52929\">caf\xC3\xA9\xA9 "
        "<tspan fill=\"#0000FF\">bleu</tspan></text></svg>");
    ASSERT_TRUE(root);
    auto field = root->child<TextField>("tf");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "caf\u00E9\uFFFD bleu");
    EXPECT_EQ(field->getTextFormat(0, 6).color, 0xC52929u);
    EXPECT_EQ(field->getTextFormat(6, 10).color, 0x0000FFu);
}

TEST(RenderedClip, EmbeddedPicturesBecomeBitmapsInTheirBox) {
    auto root = rootOf(
        std::string(
            R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="20" height="20">)SVG") +
        "<image rc:name=\"pic\" x=\"2\" y=\"4\" width=\"6\" height=\"2\" href=\"data:image/png;base64," +
        base64(readData("pixel.png")) + "\"/></svg>");
    ASSERT_TRUE(root);
    auto pic = root->child<Bitmap>("pic");
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->bitmapData());
    EXPECT_EQ(pic->bitmapData()->width(), 3);
    EXPECT_EQ(pic->getBounds(root.get()), (Rectangle{2, 4, 6, 2}));
    EXPECT_EQ(pic->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pic->bitmapData()->getPixel32(1, 1), 0xFF00FF00u);
}

}  // namespace
}  // namespace platform
