#include "platform/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace platform {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Length of the white space (ASCII and the Unicode spaces a loose reading skips) at text[i].
std::size_t spaceLength(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
        return 1;
    }
    const std::string_view rest = text.substr(i);
    static constexpr std::string_view kWideSpaces[] = {
        "\xC2\xA0",      // no-break space
        "\xEF\xBB\xBF",  // byte-order mark
        "\xE1\x9A\x80",  // ogham space
        "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    for (std::string_view space : kWideSpaces) {
        if (rest.starts_with(space)) {
            return space.size();
        }
    }
    // U+2000 to U+200A, the typographic spaces.
    if (rest.size() >= 3 && byte == 0xE2 && static_cast<unsigned char>(rest[1]) == 0x80 &&
        static_cast<unsigned char>(rest[2]) <= 0x8A) {
        return 3;
    }
    return 0;
}

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t length = spaceLength(text, begin);
        if (length == 0) {
            break;
        }
        begin += length;
    }
    text.remove_prefix(begin);
    // Trailing spaces: walk forward so that multi-byte spaces are recognised from their start.
    std::size_t end = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = spaceLength(text, i);
        if (length == 0) {
            ++i;
            end = i;
        } else {
            i += length;
        }
    }
    return text.substr(0, end);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

double parseHex(std::string_view digits) {
    if (digits.empty()) {
        return kNaN;
    }
    double value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return kNaN;
        }
        value = value * 16 + digit;
    }
    return value;
}

// True when text is digits with an optional fraction and exponent, at least one digit in the mantissa.
bool isDecimalLiteral(std::string_view text) {
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}

// Drops the sign '+' and leading zeros of an exponent, so that 1e-07 reads 1e-7 and 1e+21 stays 1e+21.
std::string tidyExponent(std::string text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        return text;
    }
    std::size_t digits = e + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
        ++digits;
    }
    std::size_t firstNonZero = digits;
    while (firstNonZero + 1 < text.size() && text[firstNonZero] == '0') {
        ++firstNonZero;
    }
    text.erase(digits, firstNonZero - digits);
    return text;
}

// A whole number from its shortest scientific form, written out with zeros ("1e+23" gives a 1 and
// 23 zeros), so that large whole numbers keep only the digits that tell them apart.
std::string wholeFromScientific(double number) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (isDigit(c)) {
            digits += c;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    const char* exponentStart = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(exponentStart, exponentText.data() + exponentText.size(), exponent);
    const int zeros = exponent - static_cast<int>(digits.size()) + 1;
    if (zeros < 0) {
        return {};
    }
    return (number < 0 ? "-" : "") + digits + std::string(static_cast<std::size_t>(zeros), '0');
}

}  // namespace

std::string NumberText::format(double number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    if (number == 0) {
        return "0";
    }
    // The largest double needs 309 digits in fixed notation.
    char buffer[400];
    std::to_chars_result written;
    if (std::trunc(number) == number) {
        // Below 2^53 every whole number is exact, so its fixed form is already the shortest.
        if (std::fabs(number) >= 9007199254740992.0) {
            if (std::string text = wholeFromScientific(number); !text.empty()) {
                return text;
            }
        }
        written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, number);
    }
    return tidyExponent(std::string(buffer, written.ptr));
}

std::string NumberText::format(std::int64_t number) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}

double NumberText::parse(std::string_view text) {
    text = trim(text);
    if (text.empty()) {
        return 0;
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return parseHex(text.substr(2));
    }
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value = kNaN;
    if (text == "Infinity") {
        value = std::numeric_limits<double>::infinity();
    } else if (isDecimalLiteral(text)) {
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        // Out of range: from_chars leaves value alone, so give the overflow or underflow result.
        if (read.ec == std::errc::result_out_of_range) {
            const bool tiny = text.find_first_of("123456789") == std::string_view::npos ||
                              text.find("e-") != std::string_view::npos ||
                              text.find("E-") != std::string_view::npos;
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        } else if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
            return kNaN;
        }
    } else {
        return kNaN;
    }
    return negative ? -value : value;
}

}  // namespace platform
