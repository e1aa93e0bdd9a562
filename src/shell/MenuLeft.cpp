#include "src/shell/MenuLeft.h"

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/events/MenuLeftEvent.h"
#include "src/shell/DialogLayout.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {

using appdata::AppData;
using events::MenuLeftEvent;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

constexpr double kArrowInset = 33;
constexpr double kSeparatorInset = 4;

void paint(DisplayObject* part, uint32_t rgb) {
    if (!part) {
        return;
    }
    platform::ColorTransform colour = part->colorTransform();
    colour.setColor(rgb);
    part->setColorTransform(colour);
}

}  // namespace

MenuLeft::MenuLeft(const platform::Library& library)
    : _library(library), _fd(std::make_shared<platform::Shape>()), _ct(std::make_shared<platform::Sprite>()) {
    addChild(_fd);
    addChild(_ct);
    _ct->addEventListener(platform::MouseEvent::MOUSE_DOWN, this, &MenuLeft::onRowDown, true);
    _ct->addEventListener(platform::MouseEvent::MOUSE_OUT, this, &MenuLeft::onRowOut, true);
    _ct->addEventListener(platform::MouseEvent::CLICK, this, &MenuLeft::onRowClick, true);
}

MenuLeft::~MenuLeft() = default;

void MenuLeft::drawIt(double pW, double pH) {
    _width = pW;
    drawBackground(pH);
}

void MenuLeft::setSize(double, double pH) {
    if (_width) {
        drawBackground(pH);
    }
}

void MenuLeft::drawBackground(double pH) {
    platform::Graphics& g = _fd->graphics();
    g.clear();
    g.beginFill(kPanelColor, 1);
    g.drawRect(0, 0, *_width * AppData::ratio, pH);
    g.endFill();
}

void MenuLeft::setData(const std::vector<Entry>& pData, const std::string& pIdMenu) {
    idMenu = pIdMenu;
    _ct->removeChildren();
    _rows.clear();
    const double width = _width.value_or(0);
    for (const Entry& entry : pData) {
        platform::Result<std::shared_ptr<DisplayObjectContainer>> made =
            _library.createAs<DisplayObjectContainer>(kRowSymbol);
        if (!made) {
            platform::trace("error: side menu row: " + made.error().describe());
            continue;
        }
        std::shared_ptr<DisplayObjectContainer> clip = *made;
        auto fd = clip->getChildByName("fd");
        auto label = clip->child<TextField>("tf");
        auto arrow = clip->getChildByName("fleche");
        auto separ = clip->getChildByName("separ");
        if (!fd || !label || !arrow || !separ) {
            platform::trace(std::string("error: the symbol ") + kRowSymbol +
                            " lacks one of fd, tf, fleche, separ");
            continue;
        }
        fd->setWidth(width);
        arrow->setX(width - kArrowInset);
        separ->setWidth(width - kSeparatorInset);
        paint(fd.get(), kRowColor);
        paint(arrow.get(), kArrowColor);
        DialogLayout::makeButton(*clip);
        label->setText(entry.first);
        AppUtils::changeInnerRatio(*clip, true);
        clip->setY(static_cast<double>(_rows.size()) * clip->height());
        _ct->addChild(clip);
        _rows.push_back(Row{clip, entry.second, false});
    }
}

std::shared_ptr<DisplayObjectContainer> MenuLeft::row(int index) const {
    return index >= 0 && index < rowCount() ? _rows[index].clip : nullptr;
}

bool MenuLeft::locked(int index) const {
    return index >= 0 && index < rowCount() && _rows[index].locked;
}

void MenuLeft::setLook(Row& row, Look look) {
    DisplayObjectContainer& clip = *row.clip;
    auto label = clip.child<TextField>("tf");
    switch (look) {
        case Look::Rest:
            paint(clip.getChildByName("fd").get(), kRowColor);
            paint(clip.getChildByName("fleche").get(), kArrowColor);
            label->setTextColor(kLabelColor);
            clip.getChildByName("separ")->setVisible(true);
            break;
        case Look::Selected:
            paint(clip.getChildByName("fd").get(), kSelectedColor);
            paint(clip.getChildByName("fleche").get(), kSelectedTextColor);
            label->setTextColor(kSelectedTextColor);
            clip.getChildByName("separ")->setVisible(false);
            break;
        case Look::Marked:
            paint(clip.getChildByName("fleche").get(), kMarkedColor);
            label->setTextColor(kMarkedColor);
            break;
    }
}

MenuLeft::Row* MenuLeft::rowOf(const platform::MouseEvent& event) {
    for (Row& row : _rows) {
        if (row.clip.get() == event.target()) {
            return &row;
        }
    }
    return nullptr;
}

void MenuLeft::press(Row& row) {
    if (!row.locked) {
        setLook(row, Look::Selected);
    }
}

void MenuLeft::release(Row& row) {
    if (!row.locked) {
        setLook(row, Look::Rest);
    }
}

void MenuLeft::pick(Row& picked) {
    for (Row& row : _rows) {
        setLook(row, Look::Rest);
        row.locked = false;
    }
    setLook(picked, Look::Selected);
    picked.locked = true;
    auto keep = pin();
    MenuLeftEvent changed(MenuLeftEvent::ON_MENU_CHANGE, picked.id);
    dispatchEvent(changed);
}

void MenuLeft::setItem(int pId) {
    if (pId < 0 || pId >= rowCount()) {
        platform::trace("error: the side menu has no row " + std::to_string(pId));
        return;
    }
    press(_rows[pId]);
    pick(_rows[pId]);
}

void MenuLeft::setItemHistoFl(const platform::Value& pId) {
    for (Row& row : _rows) {
        const platform::Value& first = row.id.isArray() ? row.id.at(0) : row.id;
        if (first.looseEquals(pId)) {
            setLook(row, Look::Marked);
            return;
        }
    }
}

void MenuLeft::showMe(bool pState) {
    auto keep = pin();
    MenuLeftEvent request(MenuLeftEvent::SHOW_ME, platform::Value(pState));
    dispatchEvent(request);
}

void MenuLeft::onRowDown(platform::MouseEvent& event) {
    if (Row* row = rowOf(event)) {
        press(*row);
    }
}

void MenuLeft::onRowOut(platform::MouseEvent& event) {
    if (Row* row = rowOf(event)) {
        release(*row);
    }
}

void MenuLeft::onRowClick(platform::MouseEvent& event) {
    if (Row* row = rowOf(event)) {
        pick(*row);
    }
}

}  // namespace shell
