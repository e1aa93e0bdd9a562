#include "platform/text/TextFormat.h"

namespace platform {
namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) {
        into = from;
    }
}

template <class T>
void keepIfEqual(std::optional<T>& mine, const std::optional<T>& other) {
    if (mine != other) {
        mine.reset();
    }
}

}  // namespace

void TextFormat::apply(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(align, o.align);
    take(leading, o.leading);
    take(indent, o.indent);
    take(blockIndent, o.blockIndent);
    take(leftMargin, o.leftMargin);
    take(rightMargin, o.rightMargin);
}

void TextFormat::intersect(const TextFormat& o) {
    keepIfEqual(font, o.font);
    keepIfEqual(size, o.size);
    keepIfEqual(color, o.color);
    keepIfEqual(bold, o.bold);
    keepIfEqual(italic, o.italic);
    keepIfEqual(underline, o.underline);
    keepIfEqual(align, o.align);
    keepIfEqual(leading, o.leading);
    keepIfEqual(indent, o.indent);
    keepIfEqual(blockIndent, o.blockIndent);
    keepIfEqual(leftMargin, o.leftMargin);
    keepIfEqual(rightMargin, o.rightMargin);
}

TextFormat TextFormat::defaults() {
    TextFormat f(std::string(), 12.0, 0x000000u, false, false, false, TextFormatAlign::Left);
    f.leading = 0;
    f.indent = 0;
    f.blockIndent = 0;
    f.leftMargin = 0;
    f.rightMargin = 0;
    return f;
}

}  // namespace platform
