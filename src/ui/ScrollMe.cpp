#include "src/ui/ScrollMe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"

namespace ui {
namespace {

using platform::MouseEvent;

double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

platform::Stage* stageOf(const std::weak_ptr<platform::Object>& weak) {
    return static_cast<platform::Stage*>(weak.lock().get());
}

}  // namespace

ScrollMe::ScrollMe(platform::DisplayObjectPtr pToScroll, platform::DisplayObjectContainerPtr pScroll,
                   platform::DisplayObjectContainerPtr pZoneScroll, bool pMasked, bool pRound,
                   double pScrollStep, double pRatioBtScrollMin, double pRatioBtScrollMax)
    : _toScroll(std::move(pToScroll)),
      _scroll(std::move(pScroll)),
      _zone(std::move(pZoneScroll)),
      _round(pRound),
      _scrollStep(pScrollStep),
      _ratioBtScrollMin(pRatioBtScrollMin),
      _ratioBtScrollMax(pRatioBtScrollMax) {
    if (!_toScroll || !_scroll || !_zone) {
        platform::trace("ScrollMe: no content, scroll bar or window given; nothing will scroll");
        return;
    }
    _thumb = _scroll->child<platform::Sprite>("bt");
    _track = _scroll->getChildByName("fd");
    if (!_thumb || !_track) {
        platform::trace("ScrollMe: the scroll bar has no thumb \"bt\" (a sprite) or no track \"fd\"");
    }
    _zone->setAlpha(0);
    _zone->setMouseEnabled(false);
    _zone->setMouseChildren(false);
    if (pMasked) {
        if (auto msk = _zone->getChildByName("msk")) {
            _toScroll->setMask(msk);
        }
    }
    listenToWheel(_scroll->stage());
    _scroll->addEventListener(platform::Event::ADDED_TO_STAGE, this, &ScrollMe::onAddedToStage);
    _scroll->addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &ScrollMe::onRemovedFromStage);
    if (_thumb) {
        _thumb->addEventListener(MouseEvent::MOUSE_DOWN, this, &ScrollMe::onThumbDown);
    }
    if (_track) {
        _track->addEventListener(MouseEvent::MOUSE_DOWN, this, &ScrollMe::onTrackDown);
    }
    updateSize();
}

ScrollMe::~ScrollMe() {
    endDrag();
    stopListeningToWheel();
    forgetArrows();
    if (_scroll) {
        _scroll->removeEventListener(platform::Event::ADDED_TO_STAGE, this, &ScrollMe::onAddedToStage);
        _scroll->removeEventListener(platform::Event::REMOVED_FROM_STAGE, this,
                                     &ScrollMe::onRemovedFromStage);
    }
    if (_thumb) {
        _thumb->removeEventListener(MouseEvent::MOUSE_DOWN, this, &ScrollMe::onThumbDown);
    }
    if (_track) {
        _track->removeEventListener(MouseEvent::MOUSE_DOWN, this, &ScrollMe::onTrackDown);
    }
}

void ScrollMe::listenToWheel(platform::Stage* pStage) {
    // Off the display there is no stage to hear the wheel on; the listener waits for one.
    if (!pStage || stageOf(_wheelStage) == pStage) {
        return;
    }
    stopListeningToWheel();
    pStage->addEventListener(MouseEvent::MOUSE_WHEEL, this, &ScrollMe::onWheel);
    _wheelStage = pStage->weak_from_this();
}

void ScrollMe::stopListeningToWheel() {
    if (platform::Stage* stage = stageOf(_wheelStage)) {
        stage->removeEventListener(MouseEvent::MOUSE_WHEEL, this, &ScrollMe::onWheel);
    }
    _wheelStage.reset();
}

void ScrollMe::onAddedToStage(platform::Event&) {
    listenToWheel(_scroll->stage());
}

void ScrollMe::onRemovedFromStage(platform::Event&) {
    endDrag();
    stopListeningToWheel();
}

void ScrollMe::setFleches(platform::DisplayObjectPtr pUp, platform::DisplayObjectPtr pDown) {
    forgetArrows();
    _btUp = std::move(pUp);
    _btDown = std::move(pDown);
    for (const auto& bt : {_btUp, _btDown}) {
        if (bt) {
            bt->addEventListener(MouseEvent::MOUSE_DOWN, this, &ScrollMe::onArrowDown);
        }
    }
}

void ScrollMe::forgetArrows() {
    for (const auto& bt : {_btUp, _btDown}) {
        if (bt) {
            bt->removeEventListener(MouseEvent::MOUSE_DOWN, this, &ScrollMe::onArrowDown);
        }
    }
    _btUp = _btDown = nullptr;
}

void ScrollMe::setSize(double pHeight) {
    if (_track) {
        _track->setHeight(pHeight);
    }
    updateSize();
}

void ScrollMe::updateSize() {
    if (!_thumb || !_track) {
        return;
    }
    double trackH = _track->height();
    double minH = roundHalfUp(trackH * _ratioBtScrollMin);
    double maxH = roundHalfUp(trackH * _ratioBtScrollMax);
    platform::Rectangle bounds = _toScroll->getBounds(_toScroll.get());
    double contentH = bounds.y + bounds.height;
    double windowH = _zone->height();
    if (contentH <= windowH) {
        _travelContent = 0;
        _thumb->setVisible(false);
    } else {
        _travelContent = contentH - windowH;
        _thumb->setVisible(true);
    }
    double shown = contentH > 0 ? windowH / contentH : 1;
    double thumbH = std::min(std::max(roundHalfUp(shown * trackH), minH), maxH);
    _thumb->setHeight(thumbH);
    _travelThumb = trackH - thumbH;
    _dragRect = {_thumb->x(), 0, 0, _travelThumb};
    _thumb->setY(_travelThumb * _coefScroll);
}

void ScrollMe::moveContent() {
    double target = _zone->y() - _travelContent * _coefScroll;
    if (_round) {
        target = std::ceil(target);
    }
    platform::TweenOptions options;
    options.duration = GLIDE_FRAMES;
    options.useSeconds = false;
    _tween = platform::Tween::to(_toScroll, {platform::TweenProperty{"y", target, std::nullopt}}, options);
}

void ScrollMe::scrollBy(double pSteps) {
    // With nothing to scroll there is no travel to divide by: the input does nothing.
    if (!_thumb || _travelContent <= 0) {
        return;
    }
    _coefScroll = std::clamp(_coefScroll + pSteps * _scrollStep / _travelContent, 0.0, 1.0);
    _thumb->setY(_travelThumb * _coefScroll);
    moveContent();
}

void ScrollMe::placeThumb(double pThumbY) {
    if (!_thumb) {
        return;
    }
    if (_travelContent <= 0 || _travelThumb <= 0) {
        // Nothing to scroll: the content stays at the window's top and the position at 0, so
        // that the thumb shows the truth once the content grows.
        _coefScroll = 0;
        _thumb->setY(0);
    } else {
        _thumb->setY(std::clamp(pThumbY, 0.0, _travelThumb));
        _coefScroll = _thumb->y() / _travelThumb;
    }
    moveContent();
}

void ScrollMe::onWheel(MouseEvent& pEvt) {
    if (!_zone->hitTestPoint(pEvt.stageX, pEvt.stageY, true)) {
        return;
    }
    scrollBy(-pEvt.delta);
}

void ScrollMe::onArrowDown(MouseEvent& pEvt) {
    scrollBy(pEvt.currentTarget() == _btUp.get() ? -ARROW_STEPS : ARROW_STEPS);
}

void ScrollMe::goUp() {
    placeThumb(0);
}

void ScrollMe::goDown() {
    placeThumb(_travelThumb);
}

void ScrollMe::onTrackDown(MouseEvent& pEvt) {
    // Measured on the scroll bar from the track's top, so that a track stretched by setSize
    // still puts the thumb under the pointer.
    double y = _scroll->globalToLocal({pEvt.stageX, pEvt.stageY}).y - _track->y();
    placeThumb(y - _thumb->height() / 2);
}

void ScrollMe::onThumbDown(MouseEvent&) {
    platform::Stage* stage = _scroll->stage();
    if (_travelContent <= 0 || !stage) {
        return;
    }
    _thumb->startDrag(false, _dragRect);
    _dragStage = stage->weak_from_this();
    _thumb->addEventListener(MouseEvent::MOUSE_MOVE, this, &ScrollMe::onDragMove);
    stage->addEventListener(MouseEvent::MOUSE_MOVE, this, &ScrollMe::onDragMove);
    stage->addEventListener(MouseEvent::MOUSE_UP, this, &ScrollMe::onDragRelease);
}

void ScrollMe::onDragMove(MouseEvent&) {
    if (_travelContent <= 0 || _travelThumb <= 0) {
        return;
    }
    // A move over the thumb is heard on the thumb and again on the stage; the second changes nothing.
    double coef = _thumb->y() / _travelThumb;
    if (coef == _coefScroll && _tween) {
        return;
    }
    _coefScroll = coef;
    moveContent();
}

void ScrollMe::onDragRelease(MouseEvent&) {
    endDrag();
}

void ScrollMe::endDrag() {
    if (_thumb) {
        _thumb->stopDrag();
        _thumb->removeEventListener(MouseEvent::MOUSE_MOVE, this, &ScrollMe::onDragMove);
    }
    if (platform::Stage* stage = stageOf(_dragStage)) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, this, &ScrollMe::onDragMove);
        stage->removeEventListener(MouseEvent::MOUSE_UP, this, &ScrollMe::onDragRelease);
    }
    _dragStage.reset();
}

}  // namespace ui
