/*
 * Parses clip documents from fixture files, from the format's documentation and from inline text,
 * then checks the resulting tree or the error code. Inline tests add their body to kHead and close
 * the svg element themselves. parseOk records a failure and returns null, so its callers assert on
 * the result before they read it. The accepting tests walk from the root through child nodes,
 * following indexes into the document's symbols and gradients. The refusing tests expect an error
 * in place of a partly read document.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/clip/ClipParser.h"

namespace platform::clip {
namespace {

// Binary mode keeps the bytes as they are on disk, which the picture fixtures need. A file that
// cannot be opened gives an empty string and no failure here.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string data(const std::string& name) {
    return readFile(std::string(ROADCODE_TEST_DATA) + "/" + name);
}

// The svg element is left open on purpose. It sets a stage of 100 by 50 and has no rc:frameCount.
const std::string kHead =
    R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="100" height="50">)SVG";

// The expectation does not stop the test, so a failed parse comes back as null after its error has
// been printed.
std::shared_ptr<const ClipDocument> parseOk(const std::string& text, const ClipLimits& limits = {}) {
    auto doc = ClipParser::parse(std::string_view(text), limits);
    EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().describe());
    return doc.ok() ? doc.value() : nullptr;
}

// An unknown class records a failure and falls back to symbol 0, so the test can go on; at()
// throws if the document has no symbols. The reference points into doc and must not outlive it.
const Symbol& classNamed(const ClipDocument& doc, const std::string& name) {
    auto index = doc.findClass(name);
    EXPECT_TRUE(index.has_value()) << name;
    return doc.symbols.at(index.value_or(0));
}

TEST(ClipParser, TheDocumentedExampleIsTheFixtureAndReadsWhole) {
    std::string doc = readFile(std::string(ROADCODE_SOURCE_DIR) + "/docs/clip-format.md");
    // If the heading is missing, the inner find gives npos, and a search that starts there finds
    // nothing. The one assertion below therefore covers a missing heading and a missing code
    // block.
    size_t start = doc.find("```xml\n", doc.find("## A complete example"));
    ASSERT_NE(start, std::string::npos);
    // Skips the seven characters of the opening fence with its newline. The example then runs up
    // to the closing fence and keeps its last line break.
    start += 7;
    std::string example = doc.substr(start, doc.find("```", start) - start);
    // An exact comparison, so the documentation and the fixture have to be changed together.
    EXPECT_EQ(example, data("example.svg"));

    auto parsed = parseOk(example);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->width, 200);
    EXPECT_EQ(parsed->height, 120);
    EXPECT_EQ(parsed->frameRate, 12);
    ASSERT_TRUE(parsed->root.timeline);
    EXPECT_EQ(parsed->root.timeline->frameCount, 8);
    ASSERT_EQ(parsed->root.children.size(), 3u);
    EXPECT_EQ(parsed->root.children[1].name, "btSwitch");
    EXPECT_EQ(parsed->root.children[1].kind, Node::Kind::Use);
    // use x and y come after the transform, as a translation.
    EXPECT_EQ(parsed->root.children[1].transform, Affine::translate(20, 80));

    const Symbol& button = classNamed(*parsed, "btSwitch");
    ASSERT_TRUE(button.timeline);
    EXPECT_EQ(button.timeline->frameCount, 2);
    ASSERT_EQ(button.children.size(), 3u);
    // Frames count from 1. The first child is there on frame 1 and gone on frame 2, where the
    // second child is present.
    EXPECT_TRUE(button.children[0].livesOn(1));
    EXPECT_FALSE(button.children[0].livesOn(2));
    EXPECT_TRUE(button.children[1].livesOn(2));
    EXPECT_EQ(button.children[2].kind, Node::Kind::Text);
    ASSERT_EQ(button.children[2].text.runs.size(), 1u);
    EXPECT_EQ(button.children[2].text.runs[0].text, "OK");

    const Symbol& face = classNamed(*parsed, "face");
    // Actions are looked up by frame number and keep their document order, so on frame 8 the stop
    // comes before the dispatch.
    ASSERT_EQ(face.timeline->actions.at(8).size(), 2u);
    EXPECT_EQ(face.timeline->actions.at(8)[0].kind, FrameAction::Kind::Stop);
    EXPECT_EQ(face.timeline->actions.at(8)[1].kind, FrameAction::Kind::Dispatch);
    EXPECT_EQ(face.timeline->actions.at(8)[1].name, "emoPlayed");
    ASSERT_EQ(face.children[0].keys.size(), 2u);
    EXPECT_EQ(face.children[0].keys[0].frame, 4);
    // A key's transform is optional, because a key may change something else alone; hence the
    // dereference.
    EXPECT_EQ(*face.children[0].keys[0].transform, Affine::scale(1.2, 1.2));
    EXPECT_EQ(parsed->root.timeline->labels.size(), 2u);
}

TEST(ClipParser, SymbolsWithoutTimelineStaySprites) {
    auto doc = parseOk(data("timelines.svg"));
    ASSERT_TRUE(doc);
    // The missing timeline is what marks a symbol as a plain sprite.
    EXPECT_FALSE(classNamed(*doc, "still").timeline);
    EXPECT_TRUE(classNamed(*doc, "emoticon").timeline);
    EXPECT_FALSE(doc->hasStage());
    const Symbol& emoticon = classNamed(*doc, "emoticon");
    ASSERT_EQ(emoticon.children.size(), 1u);
    // A use node stores its target as an index into the document's symbols, not as a name or a
    // pointer.
    EXPECT_EQ(doc->symbols[emoticon.children[0].symbol].className, "Symbole12_27");
    // The holder expands to itself, the face and the face's head.
    EXPECT_EQ(emoticon.instanceNodes, 3u);
}

TEST(ClipParser, StylesInheritAndTheStyleAttributeWins) {
    auto doc = parseOk(kHead + R"SVG(
      <defs>
        <linearGradient id="base"><stop offset="0" stop-color="red"/><stop offset="100%" stop-color="#00f" stop-opacity="0.5"/></linearGradient>
        <radialGradient id="r" href="#base" gradientUnits="userSpaceOnUse" cx="10" cy="10" r="5"/>
      </defs>
      <g fill="#123456" stroke="blue" style="stroke-width: 3">
        <rect width="1" height="1" fill="rgb(255, 0, 50%)" style="fill: #ABC; fill-opacity: .25"/>
        <circle r="2" fill="url(#r)" opacity="0.5" visibility="hidden"/>
      </g></svg>)SVG");
    ASSERT_TRUE(doc);
    const Node& group = doc->root.children[0];
    EXPECT_EQ(group.style.fill->rgb, 0x123456u);
    EXPECT_EQ(*group.style.strokeWidth, 3);
    const Node& rect = group.children[0];
    // The style attribute beats both the fill attribute here and the group's fill. Three-digit
    // colours double each digit, so #ABC becomes AABBCC.
    EXPECT_EQ(rect.style.fill->rgb, 0xAABBCCu);
    EXPECT_EQ(*rect.style.fillOpacity, 0.25);
    // The rectangle states no stroke. inheritFrom fills that gap from the group, which gives blue,
    // 0x0000FF. It works on a copy, so the parsed node keeps its own style.
    Style computed = rect.style;
    computed.inheritFrom(group.style);
    EXPECT_EQ(computed.stroke->rgb, 0x0000FFu);
    const Node& circle = group.children[1];
    EXPECT_EQ(circle.opacity, 0.5);
    EXPECT_FALSE(*circle.style.visible);
    ASSERT_EQ(circle.style.fill->kind, Paint::Kind::Gradient);
    // The fill holds an index into the document's gradients, where the reference url(#r) has
    // already been resolved.
    const Gradient& g = doc->gradients[circle.style.fill->gradient];
    EXPECT_EQ(g.kind, Gradient::Kind::Radial);
    EXPECT_FALSE(g.boundingBoxUnits);
    EXPECT_EQ(g.cx, 10);
    // Stops come from the gradient it names.
    ASSERT_EQ(g.stops.size(), 2u);
    // The offset "100%" is stored as the fraction 1, and stop-opacity ends up as the stop's alpha.
    EXPECT_EQ(g.stops[1].offset, 1);
    EXPECT_EQ(g.stops[1].alpha, 0.5);
}

TEST(ClipParser, TextRunsLinesAndFieldBoxes) {
    auto doc = parseOk(
        kHead + R"SVG(<text rc:name="tfTitre" x="2" y="14" rc:width="80" rc:height="20" rc:wordWrap="true"
        rc:multiline="true" rc:leading="-2" font-family="'HelveticaNeue-Bold', sans-serif" font-weight="700">
        Bonjour   le
        <tspan fill="#C52929">monde</tspan><tspan x="2" dy="16" font-style="italic">second </tspan></text></svg>)SVG");
    ASSERT_TRUE(doc);
    const Node& text = doc->root.children[0];
    ASSERT_EQ(text.kind, Node::Kind::Text);
    EXPECT_EQ(text.name, "tfTitre");
    // The first family of the list is taken without its quotes, and a weight of 700 counts as
    // bold.
    EXPECT_EQ(*text.style.fontFamily, "HelveticaNeue-Bold");
    EXPECT_TRUE(*text.style.bold);
    ASSERT_EQ(text.text.runs.size(), 3u);
    // Spaces and line breaks collapse to one space. The one after "le" stays because more text
    // follows, while the one that ends "second " is dropped.
    EXPECT_EQ(text.text.runs[0].text, "Bonjour le ");
    EXPECT_EQ(text.text.runs[1].text, "monde");
    EXPECT_EQ(text.text.runs[1].style.fill->rgb, 0xC52929u);
    // This tspan sets x again and moves down by dy, which makes it a new line and not a further
    // run of the same one.
    EXPECT_TRUE(text.text.runs[2].newLine);
    EXPECT_EQ(text.text.runs[2].text, "second");
    EXPECT_TRUE(*text.text.runs[2].style.italic);
    EXPECT_EQ(*text.text.width, 80);
    EXPECT_TRUE(text.text.wordWrap);
    EXPECT_TRUE(text.text.multiline);
    EXPECT_EQ(*text.text.leading, -2);
}

TEST(ClipParser, EmbeddedPicturesKeepTheirBytesAndPixelSize) {
    // Packs three bytes into 24 bits and writes them as four 6-bit digits. Bytes missing at the
    // end count as zero bits and their digits become '='. A lone 'M' (0x4D) gives n = 0x4D0000,
    // digits 19 and 16, and so "TQ==".
    auto base64 = [](const std::string& bytes) {
        static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            // The cast to uint8_t matters where char is signed: a byte such as 0x89 would
            // otherwise turn negative and set the upper bits of n.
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
    };
    std::string png = data("pixel.png"), jpeg = data("photo.jpg");
    // The second picture uses the older xlink:href, with no namespace declared for it, and has a
    // line break inside its base64 data. Both are accepted.
    auto doc = parseOk(kHead + "<image x=\"1\" y=\"2\" href=\"data:image/png;base64," + base64(png) +
                       "\"/><image width=\"8\" height=\"6\" xlink:href=\"data:image/jpeg;base64,\n" +
                       base64(jpeg) + "\"/></svg>");
    ASSERT_TRUE(doc);
    const ImageSpec& a = doc->root.children[0].image;
    EXPECT_EQ(a.format, ImageSpec::Format::Png);
    EXPECT_EQ(a.pixelWidth, 3);
    EXPECT_EQ(a.pixelHeight, 2);
    EXPECT_EQ(a.width, 3);  // defaults to the pixels
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.bytes->size(), png.size());
    const ImageSpec& b = doc->root.children[1].image;
    EXPECT_EQ(b.format, ImageSpec::Format::Jpeg);
    EXPECT_EQ(b.pixelWidth, 4);
    EXPECT_EQ(b.pixelHeight, 3);
    // The drawn width comes from the attribute and may differ from the 4 pixels read out of the
    // JPEG itself.
    EXPECT_EQ(b.width, 8);
    // A PNG claimed to be a JPEG is refused.
    auto wrong =
        ClipParser::parse(kHead + "<image href=\"data:image/jpeg;base64," + base64(png) + "\"/></svg>");
    EXPECT_FALSE(wrong.ok());
}

TEST(ClipParser, UseOfAPlainElementAndSkippedParts) {
    auto doc = parseOk(kHead + R"SVG(<title>t</title><metadata><x/></metadata>
      <editor:notes xmlns:editor="urn:example:editor"><editor:any/></editor:notes>
      <defs><g id="dot"><circle r="1"/></g></defs>
      <use href="#dot" transform="scale(2)" x="3"/><rect width="1" height="1" display="none"/></svg>)SVG");
    ASSERT_TRUE(doc);
    // Only the use is left. The title, the metadata, the element from another namespace, the
    // definitions and the rectangle with display="none" add no child to the root.
    ASSERT_EQ(doc->root.children.size(), 1u);
    const Node& use = doc->root.children[0];
    // The shift is applied inside the scale: the circle's centre lands at 2 * (0 + 3) = 6, not at
    // 3.
    EXPECT_EQ(use.transform, Affine::scale(2, 2) * Affine::translate(3, 0));
    // A use of a plain element gets a symbol without a class name. The symbol's child is the
    // group, and the group's child is the circle, hence the two steps down.
    const Symbol& dot = doc->symbols[use.symbol];
    EXPECT_TRUE(dot.className.empty());
    EXPECT_EQ(dot.children[0].children[0].kind, Node::Kind::Shape);
}

TEST(ClipParser, ViewBoxFitsTheContentIntoTheStage) {
    auto doc = parseOk(
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="10 0 50 50"><rect width="1" height="1"/></svg>)SVG");
    ASSERT_TRUE(doc);
    // Uniform scale 2, centred horizontally: (200 - 100) / 2 = 50, then the origin shift of 10.
    EXPECT_EQ(doc->root.children[0].transform, (Affine{2, 0, 0, 2, 30, 0}));
}

TEST(ClipParser, ViewBoxFitAlsoLeadsTheTimelineKeys) {
    auto doc =
        parseOk(R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="200" )SVG"
                R"SVG(height="100" viewBox="0 0 100 50" rc:frameCount="3"><rect width="1" height="1">)SVG"
                R"SVG(<rc:key frame="2" transform="translate(5,0)"/><rc:key frame="3" opacity="0.5"/>)SVG"
                R"SVG(</rect></svg>)SVG");
    ASSERT_TRUE(doc);
    const Node& rect = doc->root.children[0];
    // The view of 100 by 50 fills the stage of 200 by 100 exactly, so the fit is a scale of 2 with
    // no shift.
    EXPECT_EQ(rect.transform, Affine::scale(2, 2));
    ASSERT_EQ(rect.keys.size(), 2u);
    // The key moves the rectangle 5 view units, 10 stage pixels, and keeps the scale.
    EXPECT_EQ(rect.keys[0].transform, (Affine{2, 0, 0, 2, 10, 0}));
    // A key that changes only the opacity leaves its transform empty and does not repeat the
    // fitted one.
    EXPECT_FALSE(rect.keys[1].transform);
}

// A fixture below malformed/ and the error code that the parser must give for it.
struct BadCase {
    const char* file;
    const char* code;
};

TEST(ClipParser, MalformedFixturesAreRefusedWithTheirReason) {
    const BadCase cases[] = {
        {"truncated.svg", "malformed"},
        {"not-svg.svg", "malformed"},
        {"entities.svg", "unsupported"},
        {"script.svg", "script"},
        {"event-attribute.svg", "script"},
        {"unknown-element.svg", "unsupported"},
        {"missing-symbol.svg", "missing"},
        {"use-cycle.svg", "malformed"},
        {"external-image.svg", "external-reference"},
        {"external-use.svg", "external-reference"},
        {"unknown-label.svg", "missing"},
        {"span-outside.svg", "malformed"},
        {"unknown-action.svg", "unsupported"},
        {"processing-instruction.svg", "unsupported"},
        {"image-too-large.svg", "too-large"},
    };
    for (const BadCase& c : cases) {
        auto doc = ClipParser::parse(std::string_view(data(std::string("malformed/") + c.file)));
        ASSERT_FALSE(doc.ok()) << c.file;
        // The code has to match exactly, while the message only has to be present, so its wording
        // can change without breaking this test.
        EXPECT_EQ(doc.error().code, c.code) << c.file << ": " << doc.error().describe();
        EXPECT_FALSE(doc.error().message.empty()) << c.file;
    }
}

TEST(ClipParser, HugeInputsStopAtTheirLimits) {
    std::string deep = kHead;
    // Every group is closed again, so the text is well formed and its depth is the reason for
    // refusing it.
    for (int i = 0; i < 10000; ++i) deep += "<g>";
    for (int i = 0; i < 10000; ++i) deep += "</g>";
    deep += "</svg>";

    std::string path = kHead + "<path d=\"M0 0";
    for (int i = 0; i < 1000000; ++i) path += " L1 1";
    path += "\"/></svg>";

    // Each symbol uses the previous one twice: 2^40 objects if it were expanded.
    std::string doubling = kHead + "<defs><symbol id=\"s0\"><rect width=\"1\" height=\"1\"/></symbol>";
    // The text holds just 41 symbols and 81 uses, so the growth lies in the expansion and not in
    // the size of the input.
    for (int i = 1; i <= 40; ++i) {
        doubling += "<symbol id=\"s" + std::to_string(i) + "\"><use href=\"#s" + std::to_string(i - 1) +
                    "\"/><use href=\"#s" + std::to_string(i - 1) + "\"/></symbol>";
    }
    doubling += "</defs><use href=\"#s40\"/></svg>";

    std::string many = kHead;
    for (int i = 0; i < 300; ++i) many += "<rect/>";
    many += "</svg>";
    ClipLimits fewElements;
    fewElements.maxElements = 100;

    // Cuts the closing ">" off kHead so that one more attribute fits into the svg tag.
    std::string frames = kHead.substr(0, kHead.size() - 1) + " rc:frameCount=\"100000\"></svg>";

    const struct {
        const char* what;
        std::string text;
        ClipLimits limits;
    } cases[] = {
        {"nesting", deep, {}},           {"path commands", path, {}}, {"expansion", doubling, {}},
        {"elements", many, fewElements}, {"frames", frames, {}},
    };
    for (const auto& c : cases) {
        auto doc = ClipParser::parse(std::string_view(c.text), c.limits);
        ASSERT_FALSE(doc.ok()) << c.what;
        EXPECT_EQ(doc.error().code, "too-large") << c.what << ": " << doc.error().describe();
    }
    // The 300 rectangles alone take 2100 bytes, well above this limit of 100.
    ClipLimits small;
    small.maxBytes = 100;
    auto tooBig = ClipParser::parse(std::string_view(many), small);
    ASSERT_FALSE(tooBig.ok());
    EXPECT_EQ(tooBig.error().code, "too-large");
}

TEST(ClipParser, BadValuesAreLoadErrors) {
    // Each body has one flaw: rotate takes one or three numbers and not two, and a colour of five
    // digits is neither the short nor the long form. A single bad value refuses the whole
    // document; it is not skipped or replaced by a default.
    const char* bodies[] = {
        R"SVG(<rect width="abc"/>)SVG",
        R"SVG(<rect width="-1" height="2"/>)SVG",
        R"SVG(<rect fill="#12345"/>)SVG",
        R"SVG(<rect transform="rotate(1,2)"/>)SVG",
        R"SVG(<path d="M0 0 L"/>)SVG",
        R"SVG(<rect fill="url(#nope)"/>)SVG",
        R"SVG(<rect clip-path="url(#nope)"/>)SVG",
        R"SVG(<g><rect rc:frames="1"/></g>)SVG",
        R"SVG(<rc:frame index="2"/>)SVG",
        R"SVG(<rc:frame index="1" label="a"/><rc:frame index="1" label="a"/>)SVG",
        R"SVG(<rect id="x"/><rect id="x"/>)SVG",
        R"SVG(<rect><rc:key frame="1"/></rect><g><rect><rc:key frame="1"/></rect></g>)SVG",
        R"SVG(<text><rect/></text>)SVG",
        R"SVG(<defs><rc:sound name="s" href="data:audio/wav;base64,AAAA"/></defs>)SVG",
        R"SVG(<foreignObject/>)SVG",
    };
    for (const char* body : bodies) {
        auto doc = ClipParser::parse(kHead + body + "</svg>");
        EXPECT_FALSE(doc.ok()) << body;
    }
}

}  // namespace
}  // namespace platform::clip
