#pragma once

#include <memory>
#include <optional>

#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Rectangle.h"
#include "platform/input/MouseEvent.h"
#include "platform/tween/Tween.h"

namespace ui {

// A desktop scroll bar: a thumb ("bt") on a track ("fd") in a scroll bar clip, with the mouse
// wheel over a window and optional arrow buttons, that moves a content object vertically
// inside the window. The window clip is made invisible; its bounds are the visible area and its
// child "msk" can mask the content. The position runs from 0 (top) to 1 (bottom); every change
// of it glides the content to its place over 6 frames.
class ScrollMe : public platform::Object {
  public:
    // Moves of an arrow button, in steps.
    static constexpr int ARROW_STEPS = 5;
    static constexpr double GLIDE_FRAMES = 6;

    ScrollMe(platform::DisplayObjectPtr pToScroll, platform::DisplayObjectContainerPtr pScroll,
             platform::DisplayObjectContainerPtr pZoneScroll, bool pMasked, bool pRound,
             double pScrollStep = 5, double pRatioBtScrollMin = 0.15, double pRatioBtScrollMax = 0.9);
    ~ScrollMe() override;
    ScrollMe(const ScrollMe&) = delete;
    ScrollMe& operator=(const ScrollMe&) = delete;

    // Arrow buttons: a press on one moves the content 5 steps up or down.
    void setFleches(platform::DisplayObjectPtr pUp, platform::DisplayObjectPtr pDown);
    void goUp();
    void goDown();
    // Sets the track's height and recomputes.
    void setSize(double pHeight);
    // Recomputes the travels and the thumb from the current sizes; call it when the content changes.
    void updateSize();
    double getCoefScroll() const { return _coefScroll; }

    // What updateSize computed.
    double contentTravel() const { return _travelContent; }
    double thumbTravel() const { return _travelThumb; }
    const platform::Rectangle& dragRect() const { return _dragRect; }

  private:
    void listenToWheel(platform::Stage* pStage);
    void stopListeningToWheel();
    void onAddedToStage(platform::Event& pEvt);
    void onRemovedFromStage(platform::Event& pEvt);
    void onWheel(platform::MouseEvent& pEvt);
    void onArrowDown(platform::MouseEvent& pEvt);
    void onThumbDown(platform::MouseEvent& pEvt);
    void onDragMove(platform::MouseEvent& pEvt);
    void onDragRelease(platform::MouseEvent& pEvt);
    void onTrackDown(platform::MouseEvent& pEvt);
    void endDrag();
    // Adds steps of the scroll step to the position; nothing when there is nothing to scroll.
    void scrollBy(double pSteps);
    // Puts the thumb at a y within its travel and takes the position from it.
    void placeThumb(double pThumbY);
    void moveContent();
    void forgetArrows();

    platform::DisplayObjectPtr _toScroll;
    platform::DisplayObjectContainerPtr _scroll;
    platform::DisplayObjectContainerPtr _zone;
    platform::SpritePtr _thumb;
    platform::DisplayObjectPtr _track;
    bool _round;
    double _scrollStep;
    double _ratioBtScrollMin;
    double _ratioBtScrollMax;
    double _coefScroll = 0;
    double _travelContent = 0;
    double _travelThumb = 0;
    platform::Rectangle _dragRect;
    platform::TweenPtr _tween;
    platform::DisplayObjectPtr _btUp;
    platform::DisplayObjectPtr _btDown;
    std::weak_ptr<platform::Object> _wheelStage;
    std::weak_ptr<platform::Object> _dragStage;
};

}  // namespace ui
