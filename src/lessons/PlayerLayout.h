#pragma once

namespace lessons {

// The rules by which the lesson media player lays itself out, as plain arithmetic on the sizes
// it reads from the stage, so that each can be checked apart from a device. All lengths are
// in pixels; r is the layout's scale factor.
class PlayerLayout {
  public:
    PlayerLayout() = delete;

    struct Size {
        double width = 0;
        double height = 0;
    };
    struct Point {
        double x = 0;
        double y = 0;
    };
    // Where a picture or animation goes: its uniform scale and its place.
    struct Placement {
        double scale = 1;
        double x = 0;
        double y = 0;
    };
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
    };
    // The screen the stage stands on now, and the strip at its top that the system's status
    // bar takes in the normal display.
    struct StageSize {
        double width = 0, height = 0;
        double fullWidth = 0, fullHeight = 0;
        double statusBar = 0;
    };

    // The size the iOS pass lays out for, before the stage turns: pToPortrait is the
    // orientation it turns to. A stage that already stands that way keeps its size; one that
    // stands the other way is laid out for the screen turned, less the status bar, except a
    // handset's landscape, which is the whole screen (the player goes full screen there).
    static Size iosPassSize(bool pToPortrait, const StageSize& pStage, bool pTablet);
    // The size the Android pass lays out for, after the stage turned: the stage in portrait,
    // the whole screen in landscape; a tablet always takes the stage.
    static Size androidPassSize(bool pTablet, const StageSize& pStage);

    // The bar's place at the bottom right of sW x sH, 2 x r from both edges, moved by (pLeft,
    // pUp) pixels more.
    static Point barPosition(const Size& pSpace, const Size& pBar, double r, double pLeft = 0,
                             double pUp = 0);

    // Fit and place of a picture or animation whose content declares pDeclared (a picture's
    // pixel size, an animation's stage, which its white backdrop covers). Fit: the uniform
    // scale that fills pSpace as far as one side allows, enlarging as well as shrinking.
    // Portrait: at the left edge, below the close button (pCloseBottom + 10) when the content is
    // not taller than wide, else at pCurrentY. Landscape: at pLandscapeY, centred on its width.
    // Content taller than wide is centred in both. Nothing is placed for a declared size that
    // is not positive: the result has scale 0.
    static Placement place(const Size& pDeclared, const Size& pSpace, bool pLandscape, double pLandscapeY,
                           double pCurrentY, double pCloseBottom);

    // The video's rectangle: the full width pSpace.width, its height by the video's own
    // proportions (cut to whole pixels), below the close button in portrait, centred in
    // landscape. Empty while the video's size is unknown.
    static Rect videoViewport(const Size& pVideo, const Size& pSpace, bool pLandscape, double pCloseBottom);
};

}  // namespace lessons
