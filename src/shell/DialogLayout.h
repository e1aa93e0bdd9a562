#pragma once

#include <string>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform

namespace shell {

// The layout steps the dialogs share: a dimming layer over the whole application, a content box
// centred across it, and buttons whose label is centred on their background "fd".
class DialogLayout {
  public:
    DialogLayout() = delete;

    // Sizes the dimming layer to the application, AppData::appW x AppData::appH.
    static void cover(platform::DisplayObject& fd);
    // Centres the content horizontally: x = appW / 2 - width / 2.
    static void centre(platform::DisplayObject& ct);
    // The button takes presses as a whole; its parts take none.
    static void makeButton(platform::DisplayObjectContainer& button);
    // Sets the label "tf" and centres it on the background "fd": x = (fd width - label width) / 2.
    static void setButtonLabel(platform::DisplayObjectContainer& button, const std::string& label);
};

}  // namespace shell
