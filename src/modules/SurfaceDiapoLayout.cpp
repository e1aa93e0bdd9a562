// The slide surface's display tree, its layout in portrait and landscape, and zoom and pan by
// touch.
#include <algorithm>
#include <cmath>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TransformGestureEvent.h"
#include "platform/render/BitmapData.h"
#include "src/modules/SurfaceDiapo.h"
#include "src/modules/VideoQ.h"
#include "src/qcm/MainQcm.h"

namespace modules {

using platform::Event;
using platform::MouseEvent;
using platform::trace;
using platform::TransformGestureEvent;
using qcm::MainQcm;

namespace {

// Two releases closer than this make a double tap.
constexpr int64_t kDoubleTapMs = 700;
// A slide narrower than the screen by more than this (× ratio) is centred in handset landscape.
constexpr double kCentringMargin = 80;
// The side masks of the notched handset in landscape, and its view's margins.
constexpr double kNotchSide = 64;

// The rectangle starts at the shape's own origin, so a caller places it by its top left corner.
std::shared_ptr<platform::Shape> blackRect(double pWidth, double pHeight) {
    auto shape = std::make_shared<platform::Shape>();
    shape->graphics().beginFill(0x000000);
    shape->graphics().drawRect(0, 0, pWidth, pHeight);
    shape->graphics().endFill();
    return shape;
}

// Clearing first matters: without it a new, smaller rectangle would be drawn over the old one and
// the shape would keep its former extent.
void redrawRect(platform::Shape& pShape, double pWidth, double pHeight) {
    pShape.graphics().clear();
    pShape.graphics().beginFill(0x000000);
    pShape.graphics().drawRect(0, 0, pWidth, pHeight);
    pShape.graphics().endFill();
}

}  // namespace

// Children are drawn in the order they are added: the video backdrop and clapperboard at the back,
// then the slide's holder, then the black band, then the side masks. The band and the masks can
// therefore hide whatever part of a zoomed or panned slide goes past the view, which a different
// order would break.
void SurfaceDiapo::buildTree(const platform::Library& pLibrary) {
    _mskVideo = std::make_shared<platform::Sprite>();
    _mskVideo->setName("_mskVideo");
    _mskVideo->setY(-5);
    _mskVideo->setVisible(false);
    _mskVideoFond = blackRect(MainQcm::appW, MainQcm::appH);
    _mskVideoFond->setName("_mskVideoFond");
    _mskVideo->addChild(_mskVideoFond);
    _bmpClap = std::make_shared<platform::Bitmap>(nullptr, platform::PixelSnapping::Auto, true);
    // Without a picture the bitmap stays in the tree with no data, and placeClapperboard leaves it
    // alone.
    if (auto clap = pLibrary.bitmapData(BMP_CLAP)) {
        _bmpClap->setBitmapData(*clap);
    } else {
        trace("SurfaceDiapo: no clapperboard picture: " + clap.error().describe());
    }
    _bmpClap->setName(BMP_CLAP);
    _bmpClap->setVisible(false);
    _mskVideo->addChild(_bmpClap);
    _container->addChild(_mskVideo);

    _zoneAffIphone = std::make_shared<platform::Sprite>();
    _zoneAffIphone->setName("_zoneAffIphone");
    _zoneAff = std::make_shared<platform::Sprite>();
    _zoneAff->setName("_zoneAff");
    // The animation's own buttons never react: every touch is the zone's.
    _zoneAff->setMouseChildren(false);
    _zoneAffIphone->addChild(_zoneAff);
    _container->addChild(_zoneAffIphone);

    if (auto band = pLibrary.create(MSK_NOIR)) {
        _mskDiapo = *band;
    } else {
        trace("SurfaceDiapo: no black band: " + band.error().describe());
        // The fallback's size is arbitrary, since each layout sets the band's width, height and
        // position.
        _mskDiapo = blackRect(100, 100);
    }
    _mskDiapo->setName("_mskDiapo");
    _mskDiapo->setCacheAsBitmap(true);
    // The listener is in place before addChild, so the first arrival on the stage already triggers
    // a layout.
    _mskDiapo->addEventListener(Event::ADDED_TO_STAGE, this, &SurfaceDiapo::onBandAdded);
    _container->addChild(_mskDiapo);

    // The tablet layout has no side masks, so both pointers stay null there and layoutHandset
    // tests them before use.
    if (!MainQcm::isTabletLayout) {
        _mskLeft = blackRect(1, 1);
        _mskLeft->setName("_mskLeft");
        _mskLeft->setVisible(false);
        _mskRight = blackRect(1, 1);
        _mskRight->setName("_mskRight");
        _mskRight->setVisible(false);
        _container->addChild(_mskLeft);
        _container->addChild(_mskRight);
    }
}

void SurfaceDiapo::onBandAdded(Event& pEvent) {
    adaptSurfaceToStage(&pEvent, false);
}

// The layout depends on isTabletLayout and pLandscape alone; the event and the third argument are
// ignored. Either branch also updates MainQcm::refMskY.
void SurfaceDiapo::adaptSurfaceToStage(Event*, bool pLandscape, bool) {
    if (MainQcm::isTabletLayout) {
        layoutTablet(pLandscape);
    } else {
        layoutHandset(pLandscape);
    }
}

// Both axes get the same scale, which is why zoom() can read scaleX alone.
void SurfaceDiapo::setZoom(double pScale) {
    _zoneAff->setScaleX(pScale);
    _zoneAff->setScaleY(pScale);
}

double SurfaceDiapo::zoom() const {
    return _zoneAff->scaleX();
}

// Moves the zone to the wished position, held within the view at the current zoom. The zone's
// position is the slide's centre. With a base width of 800, zoom 1 and a view 600 wide, halfW is
// 400 and x is kept between 200 (right edge at 600) and 400 (left edge at 0). Zoom and view size
// must be set before the call.
void SurfaceDiapo::returnDestCorr(double pX, double pY) {
    const double s = zoom();
    const double halfW = _baseDiapoWidth * s / 2;
    const double halfH = _baseDiapoHeight * s / 2;
    // The far edges are checked last and win: a slide smaller than the view rests against the
    // view's right and bottom edges.
    double x = std::max(std::min(pX, halfW), _diapoWidthMax - halfW);
    double y = std::max(std::min(pY, halfH), _diapoHeightMax - halfH);
    _zoneAff->setX(x);
    _zoneAff->setY(y);
}

// Sets the starting zoom and clamps the position against the view size already stored; it does not
// recompute that size. The stage's dimensions are used when there is a stage, otherwise the
// application's.
void SurfaceDiapo::fitFirst() {
    const double r = MainQcm::ratio;
    auto* s = stage();
    const double dw = s ? s->stageWidth() : MainQcm::appW;
    const double dh = s ? s->stageHeight() : MainQcm::appH;
    if (MainQcm::isTabletLayout) {
        // Subtracting this margin limits the fitted width to _adjustScale: with appW 1024 and 900,
        // a is 124 and the slide is fitted to 900.
        const double a = std::max(0.0, MainQcm::appW - _adjustScale);
        setZoom(std::min((MainQcm::appW - a) / _baseDiapoWidth, 1.5 * r));
        returnDestCorr(_zoneAff->x(), _zoneAff->y());
        return;
    }
    const double smax = (dw > dh ? 1 : 0.8) * r;
    const double a = std::max(0.0, dw - _adjustScale);
    setZoom(std::min((dw - a) / _baseDiapoWidth, smax));
    returnDestCorr(_zoneAff->x(), _zoneAff->y());
    if (qcmVideo) {
        qcmVideo->setPosAndSize(0, dw > dh ? 0 : _container->y(), dw);
    }
}

// The order counts: view size first, then zoom, then position, then the holder, because each step
// reads the one before. For instance, in landscape without a notch, with appW 1000, ratio 1 and an
// 800 by 400 slide, a is 100, the view is 900 by 430 and the zoom is min(1.125, 1) = 1.
void SurfaceDiapo::layoutHandset(bool pLandscape) {
    const double r = MainQcm::ratio;
    const bool notchedLandscape = pLandscape && MainQcm::isIphoneX;
    double sw = MainQcm::appW;
    const double sh = MainQcm::appH;
    if (notchedLandscape) {
        sw -= 2 * kNotchSide * r;
    }
    const double a = std::max(0.0, sw - _adjustScale);
    const double w = _baseDiapoWidth;
    const double h = _baseDiapoHeight;
    _diapoWidthMax = pLandscape ? sw - a : sw;
    _diapoHeightMax = _diapoWidthMax * h / w - (pLandscape ? 20 * r : 0);

    const double smax = (sw > sh ? 1 : 0.8) * r;
    setZoom(std::min((sw - a) / w, smax));
    returnDestCorr(_zoneAff->x() + (notchedLandscape ? kNotchSide * r : 0), _zoneAff->y());

    double holderX = 0;
    if (notchedLandscape) {
        holderX = (MainQcm::appW - _diapoWidthMax) / 2;
    } else if (pLandscape && !MainQcm::isIOS) {
        // Centred with equal margins at the scale it is drawn at, when clearly narrower.
        const double drawnWidth = w * zoom();
        if (MainQcm::appW - drawnWidth > kCentringMargin * r) {
            // The holder's shift makes up for where the clamp left the slide. With appW 1000, a
            // drawn width of 800 and the zone's x at 500, leftEdge is 100, the equal margin is 100
            // and holderX is 0.
            const double leftEdge = _zoneAff->x() - drawnWidth / 2;
            holderX = (MainQcm::appW - drawnWidth) / 2 - leftEdge;
        }
    }
    _zoneAffIphone->setX(holderX);

    // For a video the height comes from the player's placement, so the band, the text zone and the
    // clapperboard follow the player and not the slide's proportions.
    double viewHeight = _diapoHeightMax;
    if (_isVideo && qcmVideo) {
        auto placed = pLandscape ? qcmVideo->setPosAndSize(notchedLandscape ? kNotchSide * r : 0, 0, sw)
                                 : qcmVideo->setPosAndSize(0, _container->y(), sw);
        viewHeight = placed.height;
    }
    _mskDiapo->setWidth(MainQcm::appW);
    // The band starts at the bottom of the view and covers any part of the slide that hangs below
    // it.
    _mskDiapo->setY(viewHeight);
    _mskDiapo->setHeight(sh - viewHeight + 40 * r);
    MainQcm::refMskY = viewHeight + 48 * r + 2;
    redrawRect(*_mskVideoFond, MainQcm::appW, sh);
    if (_mskLeft && _mskRight) {
        const double side = kNotchSide * r;
        redrawRect(*_mskLeft, side, sh);
        redrawRect(*_mskRight, side, sh);
        _mskLeft->setX(0);
        _mskRight->setX(MainQcm::appW - side);
        _mskLeft->setVisible(notchedLandscape);
        _mskRight->setVisible(notchedLandscape);
    }
    placeClapperboard(MainQcm::appW, viewHeight);
}

// Each tablet layout fits the slide to the view's width again and drops the user's zoom and pan.
// In landscape with appW 1024, ratio 1 and an 800 by 400 slide, a is 80, the scale is 1.18 and the
// view is 944 by 452; the slide is 472 high, so its last 20 units lie under the band.
void SurfaceDiapo::layoutTablet(bool pLandscape) {
    const double r = MainQcm::ratio;
    const double sw = MainQcm::appW;
    const double sh = MainQcm::appH;
    const double a = pLandscape ? 2 * 40 * r : 0;
    const double w = _baseDiapoWidth;
    const double h = _baseDiapoHeight;
    const double s = (sw - a) / w;
    setZoom(s);
    _zoneAff->setX(w * s / 2);
    _zoneAff->setY(h * s / 2);
    _diapoWidthMax = sw - a;
    _diapoHeightMax = _diapoWidthMax * h / w - (pLandscape ? 20 * r : 0);
    _zoneAffIphone->setX(pLandscape ? 40 * r : 0);

    double viewHeight = _diapoHeightMax;
    if (_isVideo && qcmVideo) {
        auto placed = pLandscape ? qcmVideo->setPosAndSize(40 * r, _container->y(), sw - a)
                                 : qcmVideo->setPosAndSize(0, _container->y(), sw);
        viewHeight = placed.height;
    }
    _mskDiapo->setWidth(sw);
    _mskDiapo->setY(viewHeight);
    _mskDiapo->setHeight(sh - viewHeight);
    MainQcm::refMskY = viewHeight + 44 * r + 2;
    redrawRect(*_mskVideoFond, sw, sh);
    placeClapperboard(sw, viewHeight);
}

void SurfaceDiapo::placeClapperboard(double pWidth, double pViewHeight) {
    const auto& data = _bmpClap->bitmapData();
    // With no picture, or one of zero height, there is nothing to place and the division below
    // would fail.
    if (!data || data->height() <= 0) {
        return;
    }
    const double r = MainQcm::ratio;
    // The picture keeps its proportions, with a margin of 30 × ratio above and below. A view
    // shorter than both margins gives a height and width of zero, not a negative size.
    const double height = std::max(0.0, pViewHeight - 60 * r);
    const double width = height * data->width() / data->height();
    _bmpClap->setWidth(width);
    _bmpClap->setHeight(height);
    _bmpClap->setX((pWidth - width) / 2);
    _bmpClap->setY(30 * r);
}

// Smallest zoom is the one that fits the width, capped by smax, so smin never exceeds smax as
// std::clamp requires. In portrait with a stage 600 wide, ratio 1 and a base width of 800, the
// range is 0.75 to 0.8.
SurfaceDiapo::Limits SurfaceDiapo::handsetLimits() const {
    const double r = MainQcm::ratio;
    auto* s = stage();
    const double dw = s ? s->stageWidth() : MainQcm::appW;
    const double dh = s ? s->stageHeight() : MainQcm::appH;
    const double e = MainQcm::appW > MainQcm::appH && MainQcm::isIphoneX ? 2 * kNotchSide * r : 0;
    const double a = std::max(0.0, dw - _adjustScale);
    const double smax = (dw > dh ? 1 : 0.8) * r;
    const double smin = std::min((dw - a - e) / _baseDiapoWidth, smax);
    return {smin, smax};
}

SurfaceDiapo::Limits SurfaceDiapo::tabletLimits() const {
    const double r = MainQcm::ratio;
    const double a = MainQcm::appW > MainQcm::appH ? 2 * 40 * r : 0;
    const double smin = (MainQcm::appW - a) / _baseDiapoWidth;
    // Here the upper limit is raised to the fitting scale when that is larger, which keeps the
    // range ordered for std::clamp.
    return {smin, std::max(1.5 * r, smin)};
}

SurfaceDiapo::Limits SurfaceDiapo::zoomLimits() const {
    return MainQcm::isTabletLayout ? tabletLimits() : handsetLimits();
}

// Zooms while keeping a point of the slide, given in the zone's coordinates, where it would be
// drawn on a slide centred in the view. From 0.5 to 1 with pLocalX 100, keep is 0.5 and the centre
// moves 50 to the left; the point is 50 right of the view's centre before and after. pScale must
// not be zero.
void SurfaceDiapo::zoomAround(double pScale, double pLocalX, double pLocalY) {
    const double s = zoom();
    const double keep = 1 - s / pScale;
    const double x = _diapoWidthMax / 2 - pLocalX * keep;
    const double y = _diapoHeightMax / 2 - pLocalY * keep;
    // The new zoom has to be set before returnDestCorr, which computes the slide's edges from it.
    setZoom(pScale);
    returnDestCorr(x, y);
}

void SurfaceDiapo::hookTouch() {
    if (auto* s = stage()) {
        s->setInputMode("gesture");
    }
    _zoneAff->addEventListener(TransformGestureEvent::GESTURE_ZOOM, this, &SurfaceDiapo::onGestureZoom);
    _zoneAff->addEventListener(MouseEvent::MOUSE_DOWN, this, &SurfaceDiapo::onZoneDown);
    _zoneAff->addEventListener(MouseEvent::MOUSE_UP, this, &SurfaceDiapo::onZoneUp);
}

void SurfaceDiapo::onGestureZoom(TransformGestureEvent& pEvent) {
    // The anchor is taken once, in the slide's own coordinates, and serves for the whole gesture.
    // A drag in progress is ended so that it does not move the slide at the same time.
    if (pEvent.phase == platform::GesturePhase::Begin) {
        endDrag();
        platform::Point local = _zoneAff->globalToLocal({pEvent.stageX, pEvent.stageY});
        _lastBeginX = local.x;
        _lastBeginY = local.y;
    }
    Limits limits = zoomLimits();
    // The event's factor multiplies the current zoom, so successive events add up until a limit
    // stops them.
    const double wished = std::clamp(zoom() * pEvent.scaleX, limits.smin, limits.smax);
    zoomAround(wished, _lastBeginX, _lastBeginY);
    redrawNow();
}

void SurfaceDiapo::onZoneUp(MouseEvent& pEvent) {
    const int64_t now = platform::mainLoop().nowMs();
    if (_moved) {
        // The end of a drag is no tap: it neither ends a pair nor begins one.
        _moved = false;
        _timeDoubleClick = -1;
        return;
    }
    // Releases at 1000 and 1600 ms make a pair; at 1000 and 1700 the gap is not under 700, so the
    // second release becomes the first of a new pair.
    if (_timeDoubleClick < 0 || now - _timeDoubleClick >= kDoubleTapMs) {
        _timeDoubleClick = now;
        return;
    }
    _timeDoubleClick = -1;
    const double r = MainQcm::ratio;
    const bool tablet = MainQcm::isTabletLayout;
    const Limits limits = zoomLimits();
    // The tablet's target is 1.5 × ratio itself, since limits.smax may have been raised to the
    // fitting scale. A slide already larger than that target keeps its zoom on a double tap.
    const double smax = tablet ? 1.5 * r : limits.smax;
    const double s = zoom();
    // Scales are doubles read back from the zone, so they are compared with a tolerance. A match
    // means the slide is fully zoomed, and the tap returns it to the fitted size.
    if (std::abs(s - smax) < 1e-9) {
        const double fit = tablet ? std::min(limits.smin, smax) : limits.smin;
        setZoom(fit);
        returnDestCorr(_zoneAff->x(), _zoneAff->y());
    } else if (!tablet || s < smax) {
        platform::Point local = _zoneAff->globalToLocal({pEvent.stageX, pEvent.stageY});
        zoomAround(smax, local.x, local.y);
    }
    redrawNow();
}

void SurfaceDiapo::onZoneDown(MouseEvent& pEvent) {
    // Drops the listeners of an earlier drag whose release was not received, before new ones are
    // added.
    endDrag();
    auto* s = _zoneAff->stage();
    if (!s) {
        return;
    }
    _offsetXdiapo = pEvent.stageX;
    _offsetYdiapo = pEvent.stageY;
    _posXdiapoOnDown = _zoneAff->x();
    _posYdiapoOnDown = _zoneAff->y();
    _dragging = true;
    _moved = false;
    _dragStage = s->sharedFromThis();
    _zoneAff->addEventListener(MouseEvent::MOUSE_MOVE, this, &SurfaceDiapo::onZoneMove);
    // The release is also heard on the stage, so a pointer let go outside the zone still ends the
    // drag.
    s->addEventListener(MouseEvent::MOUSE_UP, this, &SurfaceDiapo::onStageUp);
}

void SurfaceDiapo::onZoneMove(MouseEvent& pEvent) {
    if (!_dragging) {
        return;
    }
    // The position is computed from the press and not from the last move, so clamping leaves no
    // accumulated error. Pressed at 300 with the zone at 400, a pointer now at 250 asks for 350.
    returnDestCorr(_posXdiapoOnDown + pEvent.stageX - _offsetXdiapo,
                   _posYdiapoOnDown + pEvent.stageY - _offsetYdiapo);
    // A drag cancels a pending double tap.
    _timeDoubleClick = -1;
    _moved = true;
    redrawNow();
}

void SurfaceDiapo::onStageUp(MouseEvent&) {
    // _moved is left as it is, because onZoneUp needs it to tell a drag from a tap.
    endDrag();
}

// May be called with no drag under way. The stage is the one remembered at the press, so its
// listener is removed even if the zone has since left it; the weak pointer does not keep that
// stage alive.
void SurfaceDiapo::endDrag() {
    _dragging = false;
    if (_zoneAff) {
        _zoneAff->removeEventListener(MouseEvent::MOUSE_MOVE, this, &SurfaceDiapo::onZoneMove);
    }
    if (auto s = _dragStage.lock()) {
        s->removeEventListener(MouseEvent::MOUSE_UP, this, &SurfaceDiapo::onStageUp);
    }
    _dragStage.reset();
}

void SurfaceDiapo::redrawNow() const {
    if (auto* s = _zoneAff->stage()) {
        s->invalidateNow();
    }
}

}  // namespace modules
