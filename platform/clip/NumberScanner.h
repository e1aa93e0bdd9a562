#pragma once

#include <string_view>

namespace platform::clip {

// Reads the numbers of SVG attribute syntax: optional white space and one comma between them,
// signs and exponents, and numbers that run together ("1.5.5" is 1.5 then .5, "3-4" is 3 then -4).
class NumberScanner {
  public:
    explicit NumberScanner(std::string_view text) : _text(text) {}

    // Skips white space, then one comma and more white space when allowComma.
    void skipSeparators(bool allowComma = true);
    bool atEnd();
    // Reads one number; false (and no move) when none starts here or it is not finite.
    bool readNumber(double& out);
    // An arc flag: a single '0' or '1', which need not be followed by a separator.
    bool readFlag(bool& out);
    // The character at the cursor without moving, or '\0' at the end.
    char peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }
    void advance() { ++_pos; }
    size_t position() const { return _pos; }

  private:
    std::string_view _text;
    size_t _pos = 0;
};

}  // namespace platform::clip
