/*
 * Turns recorded drawing commands into text that tests can compare with one expected string. Each
 * command is formatted by its type, with numbers and colours going through shared helpers, and the
 * pieces are joined in recording order with "; ".
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "platform/display/Graphics.h"

namespace drawtest {

// A drawing's recorded commands as one short line ("line 2 0xff0000 1; fill 0x0 1; rect 0 0 5 5"),
// numbers to three decimals, so that a test states its expected geometry in one string.
inline std::string num(double v) {
    // Without this, -0.0002 would print as "-0.000" and be trimmed to "-0".
    if (std::abs(v) < 5e-4) {
        v = 0;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    // The loop stops at the decimal point at the latest, so zeros of the whole part survive:
    // "12.500" becomes "12.5", and "100.000" becomes "100." and then "100".
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

inline std::string hex(uint32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", c);
    return buffer;
}

inline std::string commandText(const platform::GraphicsCommand& command) {
    namespace gfx = platform::gfx;
    // The lambda names its return type because its branches return both std::string and plain
    // literals.
    return std::visit(
        [](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, gfx::SetLineStyle>) {
                return "line " + num(c.style.thickness) + " " + hex(c.style.color) + " " + num(c.style.alpha);
            } else if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                return "fill " + hex(c.fill.color) + " " + num(c.fill.alpha);
            } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                return "end";
            } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                return "move " + num(c.x) + " " + num(c.y);
            } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                return "to " + num(c.x) + " " + num(c.y);
            } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                return "rect " + num(c.x) + " " + num(c.y) + " " + num(c.w) + " " + num(c.h);
            } else if constexpr (std::is_same_v<T, gfx::DrawEllipse>) {
                // Equal sides are reported as centre and radius: a box at 0 0 with sides of 1
                // gives "circle 0.5 0.5 0.5".
                if (c.w == c.h) {
                    return "circle " + num(c.x + c.w / 2) + " " + num(c.y + c.h / 2) + " " + num(c.w / 2);
                }
                return "ellipse " + num(c.x) + " " + num(c.y) + " " + num(c.w) + " " + num(c.h);
            } else {
                // A command type not listed above still leaves a mark, so it cannot slip past a
                // comparison.
                return "other";
            }
        },
        command);
}

inline std::string drawingText(const platform::Graphics& g) {
    std::string text;
    for (const auto& command : g.commands()) {
        if (!text.empty()) {
            text += "; ";
        }
        text += commandText(command);
    }
    return text;
}

}  // namespace drawtest
