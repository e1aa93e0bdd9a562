#include <algorithm>

#include "platform/clip/ClipReader.h"
#include "platform/clip/NumberScanner.h"
#include "platform/clip/SvgValues.h"

namespace platform::clip {

void ClipReader::readRoot(pugi::xml_node root) {
    double w = number(root, "width", 0), h = number(root, "height", 0);
    Affine viewTransform;
    if (pugi::xml_attribute vb = root.attribute("viewBox")) {
        NumberScanner scan(vb.value());
        double v[4];
        for (int i = 0; i < 4; ++i) {
            scan.skipSeparators(i > 0);
            if (!scan.readNumber(v[i])) {
                fail("malformed", "bad viewBox");
            }
        }
        if (v[2] <= 0 || v[3] <= 0) {
            fail("malformed", "bad viewBox");
        }
        if (w <= 0 && h <= 0) {
            w = v[2];
            h = v[3];
        } else if (w <= 0) {
            w = h * v[2] / v[3];
        } else if (h <= 0) {
            h = w * v[3] / v[2];
        }
        // The browser's default fit: uniform scale, centred.
        double s = std::min(w / v[2], h / v[3]);
        viewTransform = Affine::translate((w - v[2] * s) / 2, (h - v[3] * s) / 2) * Affine::scale(s, s) *
                        Affine::translate(-v[0], -v[1]);
    }
    if (w < 0 || h < 0) {
        fail("malformed", "negative stage size");
    }
    _doc->width = w;
    _doc->height = h;
    _doc->frameRate = rcNumber(root, "frameRate", 24);
    if (!(_doc->frameRate > 0) || _doc->frameRate > 1000) {
        fail("malformed", "frame rate out of range");
    }
    _doc->root.id = "";
    readSymbolBody(root, _doc->root, 0, true);
    if (!viewTransform.isIdentity()) {
        // A key's transform replaces the child's own when the timeline reaches it, so the
        // view's fit goes in front of both.
        for (Node& child : _doc->root.children) {
            child.transform = viewTransform * child.transform;
            for (KeyFrame& key : child.keys) {
                if (key.transform) {
                    key.transform = viewTransform * *key.transform;
                }
            }
        }
    }
}

Timeline ClipReader::readTimelineHeader(pugi::xml_node owner) {
    Timeline t;
    const char* count = rc(owner, "frameCount");
    if (count) {
        auto n = SvgValues::positiveInteger(count);
        if (!n) {
            fail("malformed", "bad rc:frameCount on " + where(owner));
        }
        if (*n > _limits.maxFrames) {
            fail("too-large", "more than " + std::to_string(_limits.maxFrames) + " frames");
        }
        t.frameCount = *n;
    }
    return t;
}

bool ClipReader::hasTimelineMarkup(pugi::xml_node owner) const {
    if (rc(owner, "frameCount")) {
        return true;
    }
    for (pugi::xml_node child : owner.children()) {
        if (child.type() == pugi::node_element && isRc(child) && local(child) == "frame") {
            return true;
        }
    }
    return false;
}

void ClipReader::readSymbolBody(pugi::xml_node owner, Symbol& symbol, int depth, bool isRoot) {
    bool timeline = isRoot || hasTimelineMarkup(owner);
    Timeline t;
    if (timeline) {
        t = readTimelineHeader(owner);
    }
    symbol.style = readStyle(owner);
    Context context{depth + 1, timeline ? t.frameCount : 0};
    std::vector<Node> children;
    for (pugi::xml_node child : owner.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (isRc(child) && local(child) == "frame") {
            if (!timeline) {
                fail("malformed", "frame outside a timeline");
            }
            readFrame(child, t);
            continue;
        }
        if (isSvg(child) && local(child) == "defs") {
            readDefs(child);
            continue;
        }
        if (auto node = readNode(child, context)) {
            children.push_back(std::move(*node));
        }
    }
    if (timeline) {
        validateGotos(t);
        symbol.timeline = std::move(t);
    }
    symbol.children = std::move(children);
}

void ClipReader::readFrame(pugi::xml_node frame, Timeline& t) {
    auto index = SvgValues::positiveInteger(frame.attribute("index").value());
    if (!index || *index > t.frameCount) {
        fail("malformed", "frame index outside the timeline in " + where(frame));
    }
    if (pugi::xml_attribute label = frame.attribute("label")) {
        std::string name = label.value();
        if (name.empty()) {
            fail("malformed", "empty frame label");
        }
        for (const FrameLabel& l : t.labels) {
            if (l.name == name) {
                fail("malformed", "duplicate frame label \"" + name + "\"");
            }
        }
        t.labels.push_back({*index, name});
    }
    for (pugi::xml_node action : frame.children()) {
        if (action.type() != pugi::node_element) {
            continue;
        }
        if (!isRc(action)) {
            fail("unsupported", "only frame actions may stand in a frame: " + where(action));
        }
        t.actions[*index].push_back(readAction(action));
    }
}

FrameAction ClipReader::readAction(pugi::xml_node node) {
    std::string_view name = local(node);
    FrameAction a;
    if (name == "stop") {
        a.kind = FrameAction::Kind::Stop;
    } else if (name == "play") {
        a.kind = FrameAction::Kind::Play;
    } else if (name == "gotoAndStop" || name == "gotoAndPlay") {
        a.kind = name == "gotoAndStop" ? FrameAction::Kind::GotoAndStop : FrameAction::Kind::GotoAndPlay;
        if (pugi::xml_attribute label = node.attribute("label")) {
            a.label = label.value();
        } else if (auto f = SvgValues::positiveInteger(node.attribute("frame").value())) {
            a.frame = *f;
        } else {
            fail("malformed", "a goto needs a frame number or a label: " + where(node));
        }
    } else if (name == "dispatch") {
        a.kind = FrameAction::Kind::Dispatch;
        a.name = node.attribute("event").value();
        if (a.name.empty()) {
            fail("malformed", "dispatch without an event type");
        }
    } else if (name == "sound") {
        a.kind = FrameAction::Kind::Sound;
        a.name = node.attribute("name").value();
        if (a.name.empty()) {
            fail("malformed", "sound action without a name");
        }
    } else {
        fail("unsupported", "unknown frame action " + where(node));
    }
    return a;
}

void ClipReader::validateGotos(const Timeline& t) {
    for (const auto& [frame, actions] : t.actions) {
        for (const FrameAction& a : actions) {
            if (!a.label.empty() && std::none_of(t.labels.begin(), t.labels.end(),
                                                 [&](const FrameLabel& l) { return l.name == a.label; })) {
                fail("missing", "goto to unknown label \"" + a.label + "\"");
            }
        }
    }
}

}  // namespace platform::clip
