#include "platform/clip/NumberScanner.h"

#include <charconv>
#include <cmath>

namespace platform::clip {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void NumberScanner::skipSeparators(bool allowComma) {
    while (_pos < _text.size() && isSpace(_text[_pos])) {
        ++_pos;
    }
    if (allowComma && _pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        while (_pos < _text.size() && isSpace(_text[_pos])) {
            ++_pos;
        }
    }
}

bool NumberScanner::atEnd() {
    skipSeparators(false);
    return _pos >= _text.size();
}

bool NumberScanner::readNumber(double& out) {
    // Find the extent of the number by the SVG grammar, so that from_chars never reads a
    // second number's sign or point.
    size_t i = _pos;
    size_t n = _text.size();
    if (i < n && (_text[i] == '+' || _text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < n && isDigit(_text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && _text[i] == '.') {
        ++i;
        while (i < n && isDigit(_text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (_text[i] == 'e' || _text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (_text[j] == '+' || _text[j] == '-')) {
            ++j;
        }
        if (j < n && isDigit(_text[j])) {
            while (j < n && isDigit(_text[j])) {
                ++j;
            }
            i = j;
        }
    }
    size_t start = _pos;
    if (_text[start] == '+') {
        ++start;  // from_chars takes no plus sign
    }
    double value = 0;
    auto result = std::from_chars(_text.data() + start, _text.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    _pos = i;
    return true;
}

bool NumberScanner::readFlag(bool& out) {
    if (_pos < _text.size() && (_text[_pos] == '0' || _text[_pos] == '1')) {
        out = _text[_pos] == '1';
        ++_pos;
        return true;
    }
    return false;
}

}  // namespace platform::clip
