#include "src/events/MenuLeftEvent.h"

namespace events {

MenuLeftEvent::MenuLeftEvent(std::string type, platform::Value pData)
    : EventOf(std::move(type), std::any(std::move(pData)), false, false) {}

platform::Value MenuLeftEvent::value() const {
    const auto* held = std::any_cast<platform::Value>(&data);
    return held ? *held : platform::Value();
}

}  // namespace events
