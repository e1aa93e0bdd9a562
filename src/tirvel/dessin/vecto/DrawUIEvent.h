#pragma once

#include <any>
#include <string>

#include "platform/events/Event.h"

namespace tirvel::dessin::vecto {

// What a palette announces. Every announcement has the one type "anythingChanged"; typeReal says
// which change it is and data carries its value (a tool name, a number, a colour or a Boolean).
class DrawUIEvent : public platform::EventOf<DrawUIEvent> {
  public:
    static constexpr const char* ON_ANYTHING_CHANGED = "anythingChanged";

    static constexpr const char* ON_TOOL_CHANGED = "toolChanged";
    static constexpr const char* ON_THICKNESS_CHANGED = "thicknessChanged";
    static constexpr const char* ON_COLOR_CHANGED = "colorChanged";
    static constexpr const char* ON_ALPHA_CHANGED = "alphaChanged";
    static constexpr const char* ON_LINECOLOR_CHANGED = "lineColorChanged";
    static constexpr const char* ON_LINEALPHA_CHANGED = "lineAlphaChanged";
    static constexpr const char* ON_SIZECONSTRAINED_CHANGED = "sizeConstrainedChanged";
    static constexpr const char* ON_FILLED_CHANGED = "filledChanged";
    static constexpr const char* ON_UNDO = "undo";
    static constexpr const char* ON_REDO = "redo";
    static constexpr const char* ON_ERASE_ALL = "eraseAll";

    explicit DrawUIEvent(std::string pType, std::any pData = {})
        : EventOf(ON_ANYTHING_CHANGED, std::move(pData), false, false), typeReal(std::move(pType)) {}

    std::string typeReal;
};

}  // namespace tirvel::dessin::vecto
