#pragma once

#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace events {

// The side menu's event: in `data`, a platform::Value with the id of the row picked, or whether
// the panel asks to be shown. It never bubbles and cannot be cancelled.
class MenuLeftEvent : public platform::EventOf<MenuLeftEvent> {
  public:
    static constexpr const char* ON_MENU_CHANGE = "onMenuChange";
    static constexpr const char* SHOW_ME = "showMe";

    MenuLeftEvent(std::string type, platform::Value pData);

    // The Value in `data`; undefined when it holds none.
    platform::Value value() const;
};

}  // namespace events
