#include "platform/clip/MovieClip.h"

#include <algorithm>

#include "platform/clip/ClipSounds.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/clip/TimelineDriver.h"
#include "platform/core/TraceLog.h"

namespace platform {

namespace {

// Frame actions that go to frames whose actions go elsewhere again could loop for ever;
// past this depth a goto still moves, but runs no actions.
constexpr int kMaxNestedEntries = 16;

Matrix toMatrix(const clip::Affine& a) {
    return Matrix{a.a, a.b, a.c, a.d, a.tx, a.ty};
}

}  // namespace

MovieClip::MovieClip() {
    TimelineDriver::ensureInstalled();
}

MovieClip::~MovieClip() {
    TimelineDriver::withdraw(*this);
}

bool MovieClip::wantsTicks() const {
    return stage() && (_playing || _fresh);
}

void MovieClip::stageChanged() {
    TimelineDriver::withdraw(*this);
    if (stage()) {
        _stageOrder = TimelineDriver::nextStageOrder();
        if (wantsTicks()) {
            TimelineDriver::enrol(*this);
        }
    }
}

void MovieClip::setPlaying(bool playing) {
    _playing = playing;
    // A stopped clip stays enrolled until the next tick, which withdraws it.
    if (playing && stage()) {
        TimelineDriver::enrol(*this);
    }
}

int MovieClip::totalFrames() const {
    return _symbol && _symbol->timeline ? _symbol->timeline->frameCount : 1;
}

std::string MovieClip::currentLabel() const {
    if (!_symbol || !_symbol->timeline) {
        return {};
    }
    const clip::FrameLabel* best = nullptr;
    for (const clip::FrameLabel& label : _symbol->timeline->labels) {
        if (label.frame <= _current && (!best || label.frame > best->frame)) {
            best = &label;
        }
    }
    return best ? best->name : std::string();
}

void MovieClip::play() {
    setPlaying(true);
}

void MovieClip::stop() {
    setPlaying(false);
}

void MovieClip::gotoAndStop(int frame) {
    setPlaying(false);
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != _current) {
        enterFrame(frame);
    }
}

void MovieClip::gotoAndPlay(int frame) {
    setPlaying(true);
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != _current) {
        enterFrame(frame);
    }
}

std::optional<int> MovieClip::labelFrame(std::string_view label) const {
    if (_symbol && _symbol->timeline) {
        for (const clip::FrameLabel& l : _symbol->timeline->labels) {
            if (l.name == label) {
                return l.frame;
            }
        }
    }
    return std::nullopt;
}

Status MovieClip::gotoAndStop(std::string_view label) {
    auto frame = labelFrame(label);
    if (!frame) {
        trace("MovieClip \"" + name() + "\": no frame labelled \"" + std::string(label) + "\"");
        return Status::failure("not-found", "no frame labelled \"" + std::string(label) + "\"");
    }
    gotoAndStop(*frame);
    return {};
}

Status MovieClip::gotoAndPlay(std::string_view label) {
    auto frame = labelFrame(label);
    if (!frame) {
        trace("MovieClip \"" + name() + "\": no frame labelled \"" + std::string(label) + "\"");
        return Status::failure("not-found", "no frame labelled \"" + std::string(label) + "\"");
    }
    gotoAndPlay(*frame);
    return {};
}

void MovieClip::nextFrame() {
    gotoAndStop(std::min(_current + 1, totalFrames()));
}

void MovieClip::prevFrame() {
    gotoAndStop(std::max(_current - 1, 1));
}

void MovieClip::setFrameAction(int frame, FrameAction action) {
    if (frame < 1 || frame > totalFrames()) {
        trace("MovieClip \"" + name() + "\": no frame " + std::to_string(frame) + " for an action");
        return;
    }
    _codeActions[frame] = std::move(action);
}

void MovieClip::advanceTimeline() {
    if (_fresh) {
        _fresh = false;
        return;
    }
    if (!_playing) {
        return;
    }
    // Past the last frame comes frame 1 again, also on a one-frame timeline, whose actions
    // then run on every tick while it plays.
    enterFrame(_current >= totalFrames() ? 1 : _current + 1);
}

void MovieClip::stopAll() {
    stop();
    auto sounds = std::move(_sounds);
    _sounds.clear();
    for (auto& stopper : sounds) {
        if (stopper) {
            stopper();
        }
    }
    std::vector<const DisplayObjectContainer*> pending{this};
    while (!pending.empty()) {
        const DisplayObjectContainer* container = pending.back();
        pending.pop_back();
        for (const DisplayObjectPtr& child : container->children()) {
            if (auto* inner = dynamic_cast<MovieClip*>(child.get())) {
                inner->stopAll();
            } else if (auto* group = dynamic_cast<const DisplayObjectContainer*>(child.get())) {
                pending.push_back(group);
            }
        }
    }
}

void MovieClip::addPlayingSound(std::function<void()> stopper) {
    if (stopper) {
        _sounds.push_back(std::move(stopper));
    }
}

void MovieClip::attachTimeline(std::shared_ptr<const SymbolBuilder> builder, const clip::Symbol* symbol,
                               const clip::Style& style) {
    _builder = std::move(builder);
    _symbol = symbol;
    _style = style;
    _live.assign(symbol ? symbol->children.size() : 0, nullptr);
    _dropped.assign(_live.size(), false);
    _current = 1;
    setPlaying(true);
    updateChildren(1);
    runActions(1);
}

void MovieClip::enterFrame(int frame) {
    auto self = sharedFromThis();  // actions may drop the last reference to this clip
    _current = frame;
    updateChildren(frame);
    runActions(frame);
}

void MovieClip::updateChildren(int frame) {
    if (!_symbol || !_builder) {
        return;
    }
    const auto& nodes = _symbol->children;
    DisplayObject* previous = nullptr;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const clip::Node& node = nodes[i];
        bool wanted = node.livesOn(frame);
        DisplayObjectPtr& live = _live[i];
        if (live && live->parent() != this) {
            // Code took the child away: it stays away until its span is entered anew.
            live = nullptr;
            _dropped[i] = true;
        }
        if (!wanted) {
            if (live) {
                removeChild(live);
                live = nullptr;
            }
            _dropped[i] = false;
        } else if (!live && !_dropped[i]) {
            live = _builder->buildNode(node, _style);
            if (live) {
                int index = previous ? getChildIndex(previous) + 1 : 0;
                addChildAt(live, index);
            }
        }
        if (live) {
            applyKeys(node, *live, frame);
            previous = live.get();
        }
    }
}

void MovieClip::applyKeys(const clip::Node& node, DisplayObject& object, int frame) const {
    // Only children with keys are moved by the timeline; code may place the others freely.
    if (node.keys.empty()) {
        return;
    }
    clip::Affine transform = node.transform;
    double opacity = node.opacity;
    std::optional<bool> visible;
    for (const clip::KeyFrame& key : node.keys) {
        if (key.frame > frame) {
            break;
        }
        if (key.transform) {
            transform = *key.transform;
        }
        if (key.opacity) {
            opacity = *key.opacity;
        }
        if (key.visible) {
            visible = key.visible;
        }
    }
    object.setMatrix(toMatrix(transform * SymbolBuilder::placement(node, object)));
    object.setAlpha(opacity);
    if (visible) {
        object.setVisible(*visible);
    } else if (node.style.visible) {
        object.setVisible(*node.style.visible);
    }
}

void MovieClip::runActions(int frame) {
    if (_entering >= kMaxNestedEntries) {
        trace("MovieClip \"" + name() + "\": frame actions nested too deep; frame " + std::to_string(frame) +
              " entered without its actions");
        return;
    }
    ++_entering;
    auto code = _codeActions.find(frame);
    if (code != _codeActions.end()) {
        if (code->second) {
            FrameAction action = code->second;  // the action may replace itself
            action();
        }
    } else if (_symbol && _symbol->timeline) {
        auto authored = _symbol->timeline->actions.find(frame);
        if (authored != _symbol->timeline->actions.end()) {
            for (const clip::FrameAction& action : authored->second) {
                runAuthored(action);
            }
        }
    }
    --_entering;
}

void MovieClip::runAuthored(const clip::FrameAction& action) {
    using Kind = clip::FrameAction::Kind;
    switch (action.kind) {
        case Kind::Stop:
            stop();
            break;
        case Kind::Play:
            play();
            break;
        case Kind::GotoAndStop:
            if (action.label.empty()) {
                gotoAndStop(action.frame);
            } else {
                (void)gotoAndStop(action.label);
            }
            break;
        case Kind::GotoAndPlay:
            if (action.label.empty()) {
                gotoAndPlay(action.frame);
            } else {
                (void)gotoAndPlay(action.label);
            }
            break;
        case Kind::Dispatch:
            dispatchEvent(Event(action.name));
            break;
        case Kind::Sound:
            if (auto bytes = _builder ? _builder->sound(action.name) : nullptr) {
                addPlayingSound(ClipSounds::play(bytes));
            } else {
                trace("MovieClip \"" + name() + "\": no sound \"" + action.name + "\"");
            }
            break;
    }
}

}  // namespace platform
