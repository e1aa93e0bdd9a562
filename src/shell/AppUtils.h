#pragma once

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class TextField;
}  // namespace platform

namespace shell {

// Scales objects drawn at design size in the layout editor to the device, by the data store's
// scale factor AppData::ratio. Each object is scaled once, right after it is created: the
// helpers multiply the present values, so a second call scales again. Nothing is checked; the
// callers pass the kind of object each helper expects.
class AppUtils {
  public:
    AppUtils() = delete;

    // Multiplies x, y, width and height by ratio, each when its flag is set. A text field's
    // width and height are its box (the glyphs keep their size); any other object's scale its
    // drawing. With pFontsSize, a text field's font size becomes floor(size * ratio), on its
    // present text and for text set later.
    static void changePropRatio(platform::DisplayObject& pOb, bool pX = true, bool pY = true,
                                bool pWidth = true, bool pHeight = true, bool pFontsSize = false);
    // Scales every direct child, in child order: text fields by position and font size (then,
    // with pAutoSizeOneLine, fitted to their first line), any other child by position and size.
    // The container itself is neither moved nor resized.
    static void changeInnerRatio(platform::DisplayObjectContainer& pOb, bool pAutoSizeOneLine = false);
    // Fits the field's box to its first line: height = line height + descent - leading; width =
    // line width + block indent + left margin + indent + right margin + font size.
    static void setAutoSizeOneLine(platform::TextField& pTf);
};

}  // namespace shell
