#pragma once

#include <memory>
#include <string>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Shape;
class TextField;
}  // namespace platform

namespace rubs {

// The parts the statistics screens share in their artwork: a white backdrop beside the side
// menu, and the title band with its title, laid out from the right edge of the side menu.
class SectionArt {
  public:
    SectionArt() = delete;

    // A white backdrop of the application's size less the side menu, right of the side menu,
    // behind every other part of pArt.
    static std::shared_ptr<platform::Shape> addWhiteBackdrop(platform::DisplayObjectContainer& pArt);
    // The band right of the side menu, as wide as the rest of the application and its height
    // scaled; the title set, in pFont, its y and font size scaled, pTitleX pixels right of the
    // side menu (not scaled), fitted to one line.
    static void layTitleBand(platform::DisplayObject& pBand, platform::TextField& pTitle,
                             const std::string& pText, const std::string& pFont, double pTitleX);
};

}  // namespace rubs
