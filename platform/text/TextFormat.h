#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TextFormatAlign { Left, Center, Right, Justify };

// Character and paragraph attributes of text. An attribute left unset takes the value of the
// format under it; a format read from mixed text leaves unset those that differ. Sizes,
// leading, indents and margins are in pixels, size may be fractional, leading may be negative.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextFormatAlign> align;
    std::optional<double> leading;
    std::optional<double> indent;
    std::optional<double> blockIndent;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;

    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = {},
               std::optional<uint32_t> color = {}, std::optional<bool> bold = {},
               std::optional<bool> italic = {}, std::optional<bool> underline = {},
               std::optional<TextFormatAlign> align = {})
        : font(std::move(font)),
          size(size),
          color(color),
          bold(bold),
          italic(italic),
          underline(underline),
          align(align) {}

    bool operator==(const TextFormat&) const = default;

    // Sets every attribute that `over` sets.
    void apply(const TextFormat& over);
    // Leaves unset every attribute that differs in `other`.
    void intersect(const TextFormat& other);

    // A text field's format before anything is set: every attribute set.
    static TextFormat defaults();
};

}  // namespace platform
