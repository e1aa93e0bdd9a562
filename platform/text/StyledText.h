#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextFormat.h"

namespace platform {

// A stretch of characters [begin, end) that share one fully set format.
struct TextRun {
    int begin;
    int end;
    TextFormat format;

    bool operator==(const TextRun&) const = default;
};

// Text as code points with formats over it. Runs cover the whole text, in order, and
// neighbouring runs always differ. Line breaks are stored as '\n'.
class StyledText {
  public:
    StyledText() = default;
    StyledText(std::u32string text, const TextFormat& format);
    // Text with runs made elsewhere; runs must cover the text in order.
    StyledText(std::u32string text, std::vector<TextRun> runs);

    const std::u32string& text() const { return _text; }
    const std::vector<TextRun>& runs() const { return _runs; }
    int length() const { return static_cast<int>(_text.size()); }
    bool operator==(const StyledText&) const = default;

    // Sets the attributes that `format` sets on the characters of [begin, end).
    void setFormat(const TextFormat& format, int begin, int end);
    // The attributes all characters of [begin, end) share; an empty range reads the character
    // before it (the first one at 0).
    TextFormat formatOf(int begin, int end) const;
    // Replaces [begin, end) by text in one format.
    void replace(int begin, int end, std::u32string_view with, const TextFormat& format);
    void append(std::u32string_view with, const TextFormat& format) {
        replace(length(), length(), with, format);
    }

  private:
    void splitAt(int index);
    void normalise();

    std::u32string _text;
    std::vector<TextRun> _runs;
};

}  // namespace platform
