#include "platform/text/TextField.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/FocusEvent.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/RenderContext.h"
#include "platform/text/HtmlText.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Line breaks as '\n', whatever the source used.
std::u32string normaliseBreaks(std::u32string text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < text.size() && text[i + 1] == U'\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool validSize(double v) {
    return std::isfinite(v) && v >= 0;
}

}  // namespace

TextField::TextField() : _defaultFormat(TextFormat::defaults()) {
    addEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown);
    addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
    relayout();
}

TextField::~TextField() = default;

std::string TextField::text() const {
    return toUtf8(_content.text());
}

void TextField::setText(std::string_view text) {
    StyledText next(normaliseBreaks(fromUtf8(text)), _defaultFormat);
    _html.reset();
    if (next == _content) {
        return;
    }
    _content = std::move(next);
    _caret = _content.length();
    changed();
}

void TextField::appendText(std::string_view text) {
    std::u32string more = normaliseBreaks(fromUtf8(text));
    if (more.empty()) {
        return;
    }
    _content.append(
        more, _content.length() ? _content.formatOf(_content.length(), _content.length()) : _defaultFormat);
    _html.reset();
    changed();
}

std::string TextField::htmlText() const {
    return _html ? *_html : HtmlText::escape(text());
}

void TextField::setHtmlText(std::string_view html) {
    StyledText next = HtmlText::parse(html, _defaultFormat);
    _html = std::string(html);
    if (next == _content) {
        return;
    }
    _content = std::move(next);
    _caret = _content.length();
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    TextFormat f = TextFormat::defaults();
    f.apply(_defaultFormat);
    f.apply(format);
    _defaultFormat = f;
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    if (_content.length() == 0) {
        return _defaultFormat;
    }
    if (begin < 0) {
        begin = 0;
        end = _content.length();
    } else if (end < 0) {
        end = begin + 1;
    }
    return _content.formatOf(begin, end);
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    if (begin < 0) {
        begin = 0;
        end = _content.length();
    } else if (end < 0) {
        end = begin + 1;
    }
    StyledText before = _content;
    _content.setFormat(format, begin, end);
    if (!(before == _content)) {
        _html.reset();
        changed();
    }
}

uint32_t TextField::textColor() const {
    return getTextFormat(0, 1).color.value_or(_defaultFormat.color.value_or(0));
}

void TextField::setTextColor(uint32_t rgb) {
    TextFormat f;
    f.color = rgb & 0xFFFFFF;
    _defaultFormat.apply(f);
    setTextFormat(f);
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
    if (mode != _autoSize) {
        _autoSize = mode;
        changed();
    }
}

void TextField::setWordWrap(bool on) {
    if (on != _wordWrap) {
        _wordWrap = on;
        changed();
    }
}

void TextField::setType(TextFieldType type) {
    _type = type;
    invalidate();
}

void TextField::setWidth(double w) {
    if (validSize(w) && w != _boxWidth) {
        _boxWidth = w;
        changed();
    }
}

void TextField::setHeight(double h) {
    if (validSize(h) && h != _boxHeight) {
        _boxHeight = h;
        changed();
    }
}

void TextField::changed() {
    relayout();
    applyAutoSize();
    invalidate();
}

void TextField::relayout() {
    _layout = TextLayout::make(_content, _boxWidth, _wordWrap);
}

void TextField::applyAutoSize() {
    if (_autoSize == TextFieldAutoSize::None) {
        return;
    }
    _boxHeight = _layout->textHeight() + 2 * GUTTER;
    if (_wordWrap) {
        return;
    }
    double insets = 0;
    for (const TextLine& line : _layout->lines()) {
        insets = std::max(insets, line.leftInset + line.rightInset);
    }
    double width = _layout->textWidth() + insets + 2 * GUTTER;
    double grow = width - _boxWidth;
    _boxWidth = width;
    if (_autoSize == TextFieldAutoSize::Center) {
        setX(x() - grow / 2);
    } else if (_autoSize == TextFieldAutoSize::Right) {
        setX(x() - grow);
    }
}

double TextField::textWidth() const {
    return _layout->textWidth();
}
double TextField::textHeight() const {
    return _layout->textHeight();
}
int TextField::numLines() const {
    return static_cast<int>(_layout->lines().size());
}

double TextField::lineX(const TextLine& line) const {
    double available = _boxWidth - 2 * GUTTER - line.leftInset - line.rightInset;
    double spare = available - line.offset - line.width;
    double shift = 0;
    if (line.align == TextFormatAlign::Center) {
        shift = spare / 2;
    } else if (line.align == TextFormatAlign::Right) {
        shift = spare;
    }
    return GUTTER + line.leftInset + line.offset + shift;
}

TextLineMetrics TextField::getLineMetrics(int index) const {
    const auto& lines = _layout->lines();
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        return {};
    }
    const TextLine& line = lines[static_cast<size_t>(index)];
    return {lineX(line), line.width,   line.ascent + line.descent + line.leading,
            line.ascent, line.descent, line.leading};
}

void TextField::drawContent(RenderContext& context) const {
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, _boxWidth, _boxHeight);
    cairo_clip(cr);
    if (context.maskMode()) {
        context.setSourceColor(0, 1);
    }
    for (const TextLine& line : _layout->lines()) {
        if (GUTTER + line.top > _boxHeight) {
            break;
        }
        cairo_move_to(cr, lineX(line), GUTTER + line.top + line.ascent);
        pango_cairo_show_layout_line(cr, line.line);
    }
    if (_type == TextFieldType::Input && hasFocus()) {
        // The caret: a one-pixel bar in the colour of the text before it.
        const TextLine* at = &_layout->lines().front();
        for (const TextLine& line : _layout->lines()) {
            if (line.start <= _caret) {
                at = &line;
            }
        }
        double x = lineX(*at) + _layout->caretOffset(*at, _caret);
        uint32_t color = _content.length() ? _content.formatOf(_caret, _caret).color.value_or(0)
                                           : _defaultFormat.color.value_or(0);
        context.setSourceColor(color, 1);
        cairo_rectangle(cr, std::floor(x), GUTTER + at->top, 1, at->ascent + at->descent);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

std::optional<double> TextField::numberProperty(std::string_view name) const {
    if (name == "textWidth")
        return textWidth();
    if (name == "textHeight")
        return textHeight();
    return DisplayObject::numberProperty(name);
}

bool TextField::hasFocus() const {
    Stage* s = stage();
    return s && s->focus().get() == this;
}

void TextField::setCaretIndex(int index) {
    int clamped = std::clamp(index, 0, _content.length());
    if (clamped != _caret) {
        _caret = clamped;
        invalidate();
    }
}

void TextField::edit(int begin, int end, std::u32string_view with) {
    TextFormat format = _content.length() ? _content.formatOf(begin, begin) : _defaultFormat;
    _content.replace(begin, end, with, format);
    _caret = begin + static_cast<int>(with.size());
    _html.reset();
    changed();
    Event change(Event::CHANGE, true);
    dispatchEvent(change);
}

bool TextField::textInput(std::string_view typed) {
    if (_type != TextFieldType::Input) {
        return false;
    }
    std::u32string chars;
    for (char32_t c : normaliseBreaks(fromUtf8(typed))) {
        if (c == U'\n' ? _multiline : (c == U'\t' || (c >= 0x20 && c != 0x7F))) {
            chars.push_back(c);
        }
    }
    if (chars.empty()) {
        return false;
    }
    edit(_caret, _caret, chars);
    return true;
}

bool TextField::sendTextInput(Stage& stage, std::string_view typed) {
    auto field = std::dynamic_pointer_cast<TextField>(stage.focus());
    return field && field->stage() == &stage && field->textInput(typed);
}

void TextField::onMouseDown(Event&) {
    if (_type != TextFieldType::Input) {
        return;
    }
    if (Stage* s = stage()) {
        s->setFocus(sharedFromThis());
    }
}

void TextField::onKeyDown(Event& event) {
    auto* key = dynamic_cast<KeyboardEvent*>(&event);
    if (!key || _type != TextFieldType::Input || !hasFocus() || event.target() != this) {
        return;
    }
    switch (key->keyCode) {
        case Keyboard::BACKSPACE:
            if (_caret > 0) {
                edit(_caret - 1, _caret, {});
            }
            break;
        case Keyboard::ENTER:
            if (_multiline) {
                edit(_caret, _caret, U"\n");
            }
            break;
        case Keyboard::LEFT:
            setCaretIndex(_caret - 1);
            break;
        case Keyboard::RIGHT:
            setCaretIndex(_caret + 1);
            break;
        default:
            break;
    }
}

}  // namespace platform
