#include "src/shell/DialogLayout.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"

namespace shell {

using appdata::AppData;

void DialogLayout::cover(platform::DisplayObject& fd) {
    fd.setWidth(AppData::appW);
    fd.setHeight(AppData::appH);
}

void DialogLayout::centre(platform::DisplayObject& ct) {
    ct.setX(AppData::appW / 2 - ct.width() / 2);
}

void DialogLayout::makeButton(platform::DisplayObjectContainer& button) {
    button.setMouseChildren(false);
    button.setButtonMode(true);
}

void DialogLayout::setButtonLabel(platform::DisplayObjectContainer& button, const std::string& label) {
    auto tf = button.child<platform::TextField>("tf");
    auto fd = button.getChildByName("fd");
    if (!tf || !fd) {
        return;
    }
    tf->setText(label);
    tf->setX((fd->width() - tf->width()) / 2);
}

}  // namespace shell
