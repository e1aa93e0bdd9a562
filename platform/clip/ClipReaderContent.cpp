/*
 * Turns the drawing elements of a document into Node values: groups, shapes, text, images and
 * uses. readNode is the entry and calls itself for the children of a group; readCommon first takes
 * what elements share, and then the reader for the kind fills in the rest. Through symbolFor and
 * clipPathFor it also reaches definitions, which call back into readNode, so the depth in Context
 * is passed along to bound the recursion. Path commands and picture pixels add up in members over
 * the entire document, so elements share those limits.
 */
#include <algorithm>
#include <cmath>

#include "platform/clip/ClipReader.h"
#include "platform/clip/DataUri.h"
#include "platform/clip/MediaSniffer.h"
#include "platform/clip/NumberScanner.h"
#include "platform/clip/PathParser.h"
#include "platform/clip/SvgValues.h"

namespace platform::clip {

// An empty result means that there is nothing to draw, while refused markup throws. The order of
// the tests matters: the format's own elements are refused, other prefixed names are passed over,
// and only unprefixed names reach the checks after that.
std::optional<Node> ClipReader::readNode(pugi::xml_node el, const Context& context) {
    if (context.depth > _limits.maxDepth) {
        fail("too-large", "content nested deeper than " + std::to_string(_limits.maxDepth));
    }
    if (isRc(el)) {
        fail("unsupported", "element " + where(el) + " is not allowed here");
    }
    if (!isSvg(el)) {
        return std::nullopt;  // another vocabulary's data (an editor's own notes)
    }
    std::string_view name = local(el);
    if (kIgnoredElements.count(name) || name == "symbol" || name == "linearGradient" ||
        name == "radialGradient" || name == "clipPath") {
        return std::nullopt;
    }
    checkElementAllowed(el);
    if (name == "defs") {
        readDefs(el);
        return std::nullopt;
    }
    if (name == "tspan" || name == "stop") {
        fail("malformed", where(el) + " out of place");
    }

    Node node;
    OwnProperties own = ownProperties(el);
    readCommon(el, node, context, own);
    bool hidden = own.display == "none";
    // A hidden element is dropped unless it has a frame span, in which case it stays in the model.
    // Its shared attributes have been read by then, so a bad transform is refused even on a hidden
    // element.
    if (hidden && !rc(el, "frames")) {
        return std::nullopt;
    }
    if (name == "g") {
        node.kind = Node::Kind::Group;
        for (pugi::xml_node child : el.children()) {
            // Keys of the group itself were already taken by readCommon; passed on to readNode
            // they would be refused.
            if (child.type() != pugi::node_element || (isRc(child) && local(child) == "key")) {
                continue;
            }
            // The frame count of 0 says that the child does not stand directly in a timeline, so
            // spans and keys on it are refused.
            if (auto c = readNode(child, Context{context.depth + 1, 0})) {
                node.children.push_back(std::move(*c));
            }
        }
    } else if (isShapeElement(name)) {
        node.kind = Node::Kind::Shape;
        node.path = readShapePath(el, name);
    } else if (name == "text") {
        node.kind = Node::Kind::Text;
        readText(el, node);
    } else if (name == "image") {
        node.kind = Node::Kind::Image;
        readImage(el, node);
    } else if (name == "use") {
        node.kind = Node::Kind::Use;
        const char* ref = href(el);
        if (!ref || ref[0] != '#' || ref[1] == '\0') {
            fail("external-reference", "use may only refer to an element of the same document: " + where(el));
        }
        auto target = _ids.find(ref + 1);
        if (target == _ids.end()) {
            fail("missing", "use of a missing symbol \"" + std::string(ref + 1) + "\"");
        }
        std::string_view targetName = local(target->second);
        if (!isSvg(target->second) || targetName == "svg" || targetName == "defs" ||
            targetName == "linearGradient" || targetName == "radialGradient" || targetName == "clipPath") {
            fail("malformed", "use of an element that cannot be drawn: \"" + std::string(ref + 1) + "\"");
        }
        // The target is read now if nothing has used it yet; the raised depth makes a chain of
        // uses count towards maxDepth.
        node.symbol = symbolFor(target->second, context.depth + 1);
        double x = number(el, "x", 0), y = number(el, "y", 0);
        // As in SVG, x and y act as a translation at the end of the transform list: with scale(2)
        // and x="10" the content moves by 20. readCommon must have set the transform before this.
        node.transform = node.transform * Affine::translate(x, y);
    }
    return node;
}

void ClipReader::readCommon(pugi::xml_node el, Node& node, const Context& context, const OwnProperties& own) {
    if (const char* n = rc(el, "name")) {
        node.name = n;
    }
    if (pugi::xml_attribute t = el.attribute("transform")) {
        auto m = SvgValues::transform(t.value());
        if (!m) {
            fail("malformed", "bad transform in " + where(el));
        }
        node.transform = *m;
    }
    if (!own.opacity.empty()) {
        node.opacity = opacityValue(own.opacity, el);
    }
    node.style = readStyle(el);
    const std::string& clip = own.clipPath;
    if (!clip.empty() && clip != "none") {
        auto id = SvgValues::urlReference(clip);
        if (!id) {
            fail("external-reference", "clip-path must name a clip path of the document");
        }
        node.clipPath = clipPathFor(*id, context.depth);
    }
    const char* frames = rc(el, "frames");
    bool hasKeys = false;
    for (pugi::xml_node child : el.children()) {
        if (child.type() == pugi::node_element && isRc(child) && local(child) == "key") {
            hasKeys = true;
        }
    }
    if ((frames || hasKeys) && context.timelineFrames == 0) {
        fail("malformed", "frame spans and keys belong to direct children of a timeline: " + where(el));
    }
    if (frames) {
        auto span = SvgValues::frameSpan(frames);
        if (!span || span->first > context.timelineFrames || span->second > context.timelineFrames) {
            fail("malformed", "bad frame span \"" + std::string(frames) + "\" in " + where(el));
        }
        node.firstFrame = span->first;
        // A span that lasts to the end of the timeline is stored with 0 as its last frame: in a
        // timeline of 10 frames, 5 to 10 gives 5 and 0, while 5 to 8 gives 5 and 8.
        node.lastFrame = span->second == context.timelineFrames ? 0 : span->second;
    }
    if (hasKeys) {
        readKeys(el, node, context.timelineFrames);
    }
}

void ClipReader::readKeys(pugi::xml_node el, Node& node, int frameCount) {
    for (pugi::xml_node k : el.children()) {
        if (k.type() != pugi::node_element || !isRc(k) || local(k) != "key") {
            continue;
        }
        // Each key starts from the defaults, so an attribute it leaves out does not carry over
        // from the key before.
        KeyFrame key;
        auto f = SvgValues::positiveInteger(k.attribute("frame").value());
        // Comparing with the last key alone is enough because the list is strictly increasing:
        // frames 1, 5, 5 fail at the second 5.
        if (!f || *f > frameCount || (!node.keys.empty() && *f <= node.keys.back().frame)) {
            fail("malformed", "key frames must be in the timeline and in increasing order");
        }
        key.frame = *f;
        if (pugi::xml_attribute t = k.attribute("transform")) {
            auto m = SvgValues::transform(t.value());
            if (!m) {
                fail("malformed", "bad transform in a key");
            }
            key.transform = *m;
        }
        if (pugi::xml_attribute o = k.attribute("opacity")) {
            key.opacity = opacityValue(o.value(), k);
        }
        if (pugi::xml_attribute v = k.attribute("visibility")) {
            key.visible = std::string_view(v.value()) == "visible";
        }
        node.keys.push_back(std::move(key));
    }
}

// Keeps the running total for the document. As an excess throws, the total stays within
// maxPathCommands while reading goes on, and readShapePath can subtract it from that limit without
// wrapping below zero.
void ClipReader::countPathCommands(size_t added) {
    _pathCommands += added;
    if (_pathCommands > _limits.maxPathCommands) {
        fail("too-large", "more than " + std::to_string(_limits.maxPathCommands) + " path commands");
    }
}

// Turns each kind of shape into one list of path commands. A rectangle, circle or ellipse with a
// zero size gives an empty list, which is not an error.
std::vector<PathCommand> ClipReader::readShapePath(pugi::xml_node el, std::string_view name) {
    std::vector<PathCommand> out;
    auto move = [&](double x, double y) { out.push_back(PathCommand{PathVerb::MoveTo, {x, y}}); };
    auto line = [&](double x, double y) { out.push_back(PathCommand{PathVerb::LineTo, {x, y}}); };
    auto close = [&] { out.push_back(PathCommand{PathVerb::Close}); };
    if (name == "path") {
        // The parser may use the smaller of the limit per path and what the document has left:
        // with 1000 per path, 5000 in all and 4700 used, that is 300.
        size_t budget = std::min(_limits.maxPathCommandsPerPath, _limits.maxPathCommands - _pathCommands);
        auto parsed = PathParser::parse(el.attribute("d").value(), budget);
        if (!parsed) {
            // The error code is chosen from the parser's wording, so the words "too many" in its
            // message must stay as they are.
            std::string code =
                parsed.error().message.find("too many") != std::string::npos ? "too-large" : "malformed";
            fail(code, parsed.error().message + " in " + where(el));
        }
        out = std::move(parsed.value());
    } else if (name == "rect") {
        double x = number(el, "x", 0), y = number(el, "y", 0);
        double w = number(el, "width", 0), h = number(el, "height", 0);
        if (w < 0 || h < 0) {
            fail("malformed", "negative rectangle size");
        }
        double rx = number(el, "rx", -1), ry = number(el, "ry", -1);
        // A radius of -1 stands for a missing one and takes the other's value before the clamp: a
        // 40 by 10 rectangle with only rx="8" gets ry 8, cut to 5, and keeps rx 8. With both
        // missing, both clamp to 0 and the corners are square. Negative sizes have to be refused
        // first, since std::clamp needs a lower bound that is not above the upper one.
        if (rx < 0)
            rx = ry;
        if (ry < 0)
            ry = rx;
        rx = std::clamp(rx, 0.0, w / 2);
        ry = std::clamp(ry, 0.0, h / 2);
        if (w > 0 && h > 0) {
            if (rx > 0 && ry > 0) {
                move(x + rx, y);
                line(x + w - rx, y);
                PathParser::appendArc(out, x + w - rx, y, rx, ry, 0, false, true, x + w, y + ry);
                line(x + w, y + h - ry);
                PathParser::appendArc(out, x + w, y + h - ry, rx, ry, 0, false, true, x + w - rx, y + h);
                line(x + rx, y + h);
                PathParser::appendArc(out, x + rx, y + h, rx, ry, 0, false, true, x, y + h - ry);
                line(x, y + ry);
                PathParser::appendArc(out, x, y + ry, rx, ry, 0, false, true, x + rx, y);
            } else {
                move(x, y);
                line(x + w, y);
                line(x + w, y + h);
                line(x, y + h);
            }
            close();
        }
    } else if (name == "circle" || name == "ellipse") {
        double cx = number(el, "cx", 0), cy = number(el, "cy", 0);
        double rx = name == "circle" ? number(el, "r", 0) : number(el, "rx", 0);
        double ry = name == "circle" ? rx : number(el, "ry", 0);
        if (rx < 0 || ry < 0) {
            fail("malformed", "negative radius");
        }
        if (rx > 0 && ry > 0) {
            move(cx + rx, cy);
            // The outline takes two half arcs because an SVG arc that ends where it starts draws
            // nothing.
            PathParser::appendArc(out, cx + rx, cy, rx, ry, 0, false, true, cx - rx, cy);
            PathParser::appendArc(out, cx - rx, cy, rx, ry, 0, false, true, cx + rx, cy);
            close();
        }
    } else if (name == "line") {
        move(number(el, "x1", 0), number(el, "y1", 0));
        line(number(el, "x2", 0), number(el, "y2", 0));
    } else {
        NumberScanner scan(el.attribute("points").value());
        double x, y;
        bool first = true;
        while (!scan.atEnd()) {
            scan.skipSeparators(!first);
            if (!scan.readNumber(x)) {
                fail("malformed", "bad points in " + where(el));
            }
            scan.skipSeparators(true);
            if (!scan.readNumber(y)) {
                break;  // an odd last number is dropped, as browsers do
            }
            if (out.size() >= _limits.maxPathCommandsPerPath) {
                fail("too-large", "too many points in " + where(el));
            }
            if (first) {
                move(x, y);
            } else {
                line(x, y);
            }
            first = false;
        }
        if (name == "polygon" && !out.empty()) {
            close();
        }
    }
    // The check runs on the finished commands because sums can pass the limit when their parts do
    // not: with a limit of 1000, x 800 and width 800 reach 1600.
    for (const PathCommand& c : out) {
        for (double v : c.p) {
            if (!std::isfinite(v) || std::fabs(v) > _limits.maxCoordinate) {
                fail("malformed", "coordinate out of range in " + where(el));
            }
        }
    }
    countPathCommands(out.size());
    return out;
}

// Adds the text below el to the node as runs in document order, one for each piece of character
// data. length is shared by all levels and counts bytes before white space is collapsed, so
// indentation counts towards maxTextLength as well.
void ClipReader::appendRuns(pugi::xml_node el, Node& node, const Style& inherited, size_t& length,
                            int depth) {
    if (depth > _limits.maxDepth) {
        fail("too-large", "text nested too deep");
    }
    for (pugi::xml_node child : el.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            TextRun run;
            run.text = child.value();
            run.style = inherited;
            length += run.text.size();
            node.text.runs.push_back(std::move(run));
        } else if (child.type() == pugi::node_element) {
            if (isRc(child) && local(child) == "key") {
                continue;
            }
            if (!isSvg(child) || local(child) != "tspan") {
                if (isSvg(child) && kIgnoredElements.count(local(child))) {
                    continue;
                }
                fail("unsupported", "only tspan may stand in a text: " + where(child));
            }
            Style style = readStyle(child);
            style.inheritFrom(inherited);
            // This is the position of the first run that the tspan will add. When "Hi" is followed
            // by a tspan with an x and the text "there", it is 1, so run 1 starts a new line. A
            // tspan that opens the text or adds no run starts none.
            size_t before = node.text.runs.size();
            appendRuns(child, node, style, length, depth + 1);
            bool breaks = child.attribute("x") || child.attribute("y") || child.attribute("dy");
            if (breaks && before < node.text.runs.size() && before > 0) {
                node.text.runs[before].newLine = true;
            }
        }
        if (length > _limits.maxTextLength) {
            fail("too-large", "text longer than " + std::to_string(_limits.maxTextLength) + " bytes");
        }
    }
}

void ClipReader::readText(pugi::xml_node el, Node& node) {
    TextSpec& t = node.text;
    t.x = number(el, "x", 0);
    t.y = number(el, "y", 0);
    size_t length = 0;
    // The runs start from an empty style; the text element's own style is already in node.style.
    appendRuns(el, node, Style{}, length, 0);
    collapseWhiteSpace(t);
    if (rc(el, "width")) {
        t.width = rcNumber(el, "width", 0);
    }
    if (rc(el, "height")) {
        t.height = rcNumber(el, "height", 0);
    }
    if ((t.width && *t.width < 0) || (t.height && *t.height < 0)) {
        fail("malformed", "negative text box");
    }
    t.wordWrap = rcFlag(el, "wordWrap");
    t.multiline = rcFlag(el, "multiline");
    t.input = rcFlag(el, "input");
    t.selectable = rcFlag(el, "selectable") || t.input;
    if (rc(el, "leading")) {
        t.leading = rcNumber(el, "leading", 0);
    }
}

void ClipReader::collapseWhiteSpace(TextSpec& t) {
    // Starting as if after a space removes leading spaces. The flag carries over between runs, so
    // "a " and " b" become "a " and "b".
    bool lastSpace = true;
    for (TextRun& run : t.runs) {
        if (run.newLine) {
            lastSpace = true;
        }
        std::string out;
        for (char c : run.text) {
            // A line break leaves no space behind: two words parted only by one are joined.
            if (c == '\n' || c == '\r') {
                continue;
            }
            if (c == '\t') {
                c = ' ';
            }
            if (c == ' ' && lastSpace) {
                continue;
            }
            out.push_back(c);
            lastSpace = c == ' ';
        }
        run.text = std::move(out);
    }
    // Works backwards because a last run of spaces alone becomes empty, and the trimming must then
    // go on in the run before it. It stops at a run that starts a line; the next loop deals with
    // the spaces before that.
    for (size_t i = t.runs.size(); i-- > 0;) {
        std::string& s = t.runs[i].text;
        while (!s.empty() && s.back() == ' ') {
            s.pop_back();
        }
        if (!s.empty() || t.runs[i].newLine) {
            break;
        }
    }
    // Trailing spaces before each line break go too.
    for (size_t i = 1; i < t.runs.size(); ++i) {
        if (t.runs[i].newLine) {
            std::string& s = t.runs[i - 1].text;
            while (!s.empty() && s.back() == ' ') {
                s.pop_back();
            }
        }
    }
    // An empty run that starts a line is kept, as it carries the line break.
    std::erase_if(t.runs, [](const TextRun& r) { return r.text.empty() && !r.newLine; });
}

void ClipReader::readImage(pugi::xml_node el, Node& node) {
    const char* ref = href(el);
    if (!ref) {
        fail("malformed", "image without data");
    }
    auto data = DataUri::decode(ref, _limits.maxBytes);
    if (!data) {
        fail(data.error().code, data.error().message + " in " + where(el));
    }
    ImageSpec& image = node.image;
    MediaKind kind = MediaSniffer::sniff(data->bytes);
    if (kind == MediaKind::Png && data->mimeType == "image/png") {
        image.format = ImageSpec::Format::Png;
    } else if (kind == MediaKind::Jpeg && (data->mimeType == "image/jpeg" || data->mimeType == "image/jpg")) {
        image.format = ImageSpec::Format::Jpeg;
    } else {
        fail("unsupported", "images must be embedded PNG or JPEG data: " + where(el));
    }
    auto size = MediaSniffer::pictureSize(data->bytes);
    if (!size) {
        fail("malformed", "unreadable picture header in " + where(el));
    }
    // The product needs 64 bits: 70000 x 70000 is 4900000000.
    int64_t pixels = int64_t(size->width) * size->height;
    _imagePixels += pixels;
    if (pixels > _limits.maxImagePixels || _imagePixels > _limits.maxTotalImagePixels) {
        fail("too-large", "picture of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                              " pixels is over the limit");
    }
    image.pixelWidth = size->width;
    image.pixelHeight = size->height;
    image.x = number(el, "x", 0);
    image.y = number(el, "y", 0);
    // A missing width or height falls back to the size in pixels, each on its own: giving only the
    // width does not scale the height.
    image.width = number(el, "width", size->width);
    image.height = number(el, "height", size->height);
    image.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data->bytes));
}

}  // namespace platform::clip
