#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace platform {

class Stage;

enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

// Metrics of one line of a text field, in pixels; height = ascent + descent + leading, x from
// the field's left edge.
struct TextLineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// A box of text laid out with Pango. A 2-pixel gutter surrounds the text inside the box and is
// not part of textWidth or textHeight. Setting width or height resizes the box, never scales the
// glyphs. Layouts are cached: they are computed again only when the text, a format or the
// wrapping width changes.
//
// Input fields take typed text from the host through textInput() while they have the focus,
// handle Backspace, and send "change" after every edit; pressing one gives it the focus.
class TextField : public DisplayObject {
  public:
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;

    std::string text() const;
    void setText(std::string_view text);
    void appendText(std::string_view text);
    // The HTML last set, or the plain text escaped.
    std::string htmlText() const;
    void setHtmlText(std::string_view html);
    int length() const { return _content.length(); }

    // The format of text set later (and of typed text where nothing precedes it).
    const TextFormat& defaultTextFormat() const { return _defaultFormat; }
    void setDefaultTextFormat(const TextFormat& format);
    // The attributes shared by the characters of [begin, end). A begin of -1 means the whole
    // text; an end of -1 the one character at begin.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    // Sets the attributes `format` sets on [begin, end), with -1 read as for getTextFormat.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    uint32_t textColor() const;
    void setTextColor(uint32_t rgb);

    TextFieldAutoSize autoSize() const { return _autoSize; }
    void setAutoSize(TextFieldAutoSize mode);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool on);
    bool multiline() const { return _multiline; }
    void setMultiline(bool on) { _multiline = on; }
    bool selectable() const { return _selectable; }
    void setSelectable(bool on) { _selectable = on; }
    TextFieldType type() const { return _type; }
    void setType(TextFieldType type);

    void setWidth(double w) override;
    void setHeight(double h) override;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Metrics of line `index` (from 0); zeros for a line that is not there.
    TextLineMetrics getLineMetrics(int index) const;

    // Typing, for input fields with the focus: inserts at the caret; line breaks only when
    // multiline. Returns whether the text changed.
    bool textInput(std::string_view typed);
    // Sends typed text to the stage's focused object when it is an input field.
    static bool sendTextInput(Stage& stage, std::string_view typed);
    int caretIndex() const { return _caret; }
    void setCaretIndex(int index);
    bool hasFocus() const;

    bool needsSoftKeyboard() const { return _needsSoftKeyboard; }
    void setNeedsSoftKeyboard(bool on) { _needsSoftKeyboard = on; }
    // Asks the device for its on-screen keyboard; there is none on the desktop, so this does
    // nothing and returns false.
    bool requestSoftKeyboard() { return false; }

    Rectangle contentBounds() const override { return {0, 0, _boxWidth, _boxHeight}; }
    void drawContent(RenderContext& context) const override;

    std::optional<double> numberProperty(std::string_view name) const override;

  private:
    void changed();
    void relayout();
    void applyAutoSize();
    double lineX(const TextLine& line) const;
    void onMouseDown(Event& event);
    void onKeyDown(Event& event);
    void edit(int begin, int end, std::u32string_view with);

    StyledText _content;
    std::optional<std::string> _html;
    TextFormat _defaultFormat;
    std::shared_ptr<const TextLayout> _layout;
    double _boxWidth = 100;
    double _boxHeight = 100;
    TextFieldAutoSize _autoSize = TextFieldAutoSize::None;
    TextFieldType _type = TextFieldType::Dynamic;
    bool _wordWrap = false;
    bool _multiline = false;
    bool _selectable = true;
    bool _needsSoftKeyboard = false;
    int _caret = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
