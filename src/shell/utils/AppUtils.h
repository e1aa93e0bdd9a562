#pragma once

#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/text/TextFormat.h"

namespace platform {
class BitmapData;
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
    // Sets the font of the whole field, on its present text and for text set later (the later
    // format becomes the present text's format with that font).
    static void setFont(platform::TextField& pTf, const std::string& pFont);

    // A three-slice button sized to its label: the label (which stops taking taps) takes the
    // format (its own when none is given) and the title, sits pMargeG x ratio from the left
    // (rounded), and the background clip's first child is replaced by pBmp stretched to
    // (pMargeG x ratio + label width + pMargeD x ratio) / ratio design units, the slice from
    // pFrom to pTo repeated (pFrom -1: the middle column), then scaled by ratio; the label is
    // centred vertically on it. An error, with the button as it was, when the background has no
    // child or the bitmap cannot be stretched to that width.
    static platform::Status setBt(platform::DisplayObjectContainer& pBt, platform::TextField& pTf,
                                  const platform::BitmapData& pBmp, const std::string& pTitle,
                                  const std::optional<platform::TextFormat>& pFormat = std::nullopt,
                                  int pMargeG = 26, int pMargeD = 26, int pFrom = -1, int pTo = -1);
    // As setBt, with the given format as it is, a background of pWidth design units whatever the
    // label, and the label centred in it.
    static platform::Status setBtWF(platform::DisplayObjectContainer& pBt, platform::TextField& pTf,
                                    const platform::BitmapData& pBmp, const std::string& pTitle,
                                    const platform::TextFormat& pFormat, double pWidth = 100, int pFrom = -1,
                                    int pTo = -1);

  private:
    // Stretches the background, sets the label's x and centres it vertically.
    static platform::Status placeThreeSlice(platform::DisplayObjectContainer& pBt, platform::TextField& pTf,
                                            const platform::BitmapData& pBmp, double designWidth,
                                            double labelX, int pFrom, int pTo);
};

}  // namespace shell
