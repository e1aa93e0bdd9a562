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

namespace qcm {

// Fits the quiz's editor-made art to the device by the run's scale factor MainQcm::ratio, read
// at each call. Each object is scaled once, right after it is created: the helpers multiply the
// present values, so a second call scales again. Margins and widths given to the button
// builders are design units, before the ratio.
class QcmUtils {
  public:
    QcmUtils() = delete;

    // Multiplies x, y, width and height by ratio, each when its flag is set. A text field's
    // width and height are its box; any other object's scale its drawing. With pFontsSize, a
    // text field's font size becomes floor(size * ratio), on its whole text and as its default.
    static void changePropRatio(platform::DisplayObject& pOb, bool pX = true, bool pY = true,
                                bool pWidth = true, bool pHeight = true, bool pFontsSize = false);
    // Sets the font on the field's whole text and on its default format.
    static void setFont(platform::TextField& pTf, const std::string& pFont);
    // Scales every direct child, in child order (the count taken once at the start): text fields
    // by position and font size (then, with pAutoSizeOneLine, fitted to their first line), any
    // other child by position and size. Grandchildren are not visited.
    static void changeInnerRatio(platform::DisplayObjectContainer& pOb, bool pAutoSizeOneLine = false);
    // Fits the field's box to its first line: with pHeight, height = line height + descent -
    // leading; with pWidth, width = line width + block indent + left margin + indent + right
    // margin + font size.
    static void setAutoSizeOneLine(platform::TextField& pTf, bool pHeight = true, bool pWidth = true);

    // A three-slice button as wide as its label plus the margins: the label, sized to pTitle and
    // placed pLeft in, over pBmp stretched to the design width (slice bounds pFrom and pTo, -1
    // for the stretch's default) and scaled by ratio, which replaces the first child of pBg.
    // The stretch's error when the bitmap cannot be stretched to that width.
    static platform::Status setBt(platform::DisplayObjectContainer& pBg, platform::TextField& pTf,
                                  const platform::BitmapData& pBmp, const std::string& pTitle,
                                  const std::optional<platform::TextFormat>& pFormat = std::nullopt,
                                  double pLeft = 26, double pRight = 26, double pFrom = -1, double pTo = -1);
    // The same button at the fixed design width pWidth, with the label centred. The given
    // format (none: the field's default format is cleared) becomes the label's default.
    static platform::Status setBtWF(platform::DisplayObjectContainer& pBg, platform::TextField& pTf,
                                    const platform::BitmapData& pBmp, const std::string& pTitle,
                                    const std::optional<platform::TextFormat>& pFormat = std::nullopt,
                                    double pWidth = 100, double pFrom = -1, double pTo = -1);

  private:
    static platform::Status stretchInto(platform::DisplayObjectContainer& pBg,
                                        const platform::BitmapData& pBmp, double pDesignWidth, double pFrom,
                                        double pTo);
};

}  // namespace qcm
