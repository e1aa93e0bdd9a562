#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/text/StyledText.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace platform {

// One laid-out line. Positions are in pixels inside the text area (the field less its gutter,
// margins and block indent); the field adds those and the alignment.
struct TextLine {
    PangoLayoutLine* line = nullptr;
    int start = 0;      // first character, in the whole text
    int length = 0;     // characters on the line, its line break left out
    double offset = 0;  // where the line starts (its indent)
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double top = 0;
    TextFormatAlign align = TextFormatAlign::Left;
    double leftInset = 0;   // left margin + block indent of its paragraph
    double rightInset = 0;  // right margin
    int paragraph = 0;
};

// Styled text broken into lines with Pango, one Pango layout per paragraph. Layouts are
// immutable and shared: make() returns the cached layout for the same text, formats and
// wrapping width, so a field laid out again with nothing changed costs a lookup.
class TextLayout {
  public:
    static std::shared_ptr<const TextLayout> make(const StyledText& text, double boxWidth, bool wordWrap);

    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();

    const std::vector<TextLine>& lines() const { return _lines; }
    // The widest line (its indent included) and the height of all lines, the last line's
    // leading left out.
    double textWidth() const { return _textWidth; }
    double textHeight() const { return _textHeight; }

    // Distance from a line's start to the caret before character `index`.
    double caretOffset(const TextLine& line, int index) const;

    struct Stats {
        int64_t computed = 0;
        int64_t hits = 0;
    };
    static Stats stats();
    static void clearCache();

  private:
    TextLayout() = default;
    void build(const StyledText& text, double boxWidth, bool wordWrap);
    void addParagraph(const StyledText& text, int begin, int end, double boxWidth, bool wordWrap);

    struct Paragraph {
        PangoLayout* layout = nullptr;
        int start = 0;
        std::vector<int> byteOffsets;  // of each character, and of the end
    };
    std::vector<Paragraph> _paragraphs;
    std::vector<TextLine> _lines;
    double _textWidth = 0;
    double _textHeight = 0;
};

}  // namespace platform
