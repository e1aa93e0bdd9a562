#include "platform/clip/SvgValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/clip/NumberScanner.h"

namespace platform::clip {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// The colour keywords of SVG 1.1, sorted for a binary search.
constexpr std::array<NamedColor, 147> kNamedColors{{
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
}};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<uint32_t> hexColor(std::string_view hex) {
    if (hex.size() != 3 && hex.size() != 6) {
        return std::nullopt;
    }
    uint32_t rgb = 0;
    for (char c : hex) {
        int v = hexValue(c);
        if (v < 0) {
            return std::nullopt;
        }
        rgb = hex.size() == 3 ? (rgb << 8) | static_cast<uint32_t>(v * 17)
                              : (rgb << 4) | static_cast<uint32_t>(v);
    }
    return rgb;
}

std::optional<uint32_t> rgbFunction(std::string_view args) {
    NumberScanner scan(args);
    uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        scan.skipSeparators(i > 0);
        double v = 0;
        if (!scan.readNumber(v)) {
            return std::nullopt;
        }
        if (scan.peek() == '%') {
            scan.advance();
            v = v * 255.0 / 100.0;
        }
        rgb = (rgb << 8) | static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    if (!scan.atEnd()) {
        return std::nullopt;
    }
    return rgb;
}

}  // namespace

std::string_view SvgValues::trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<double> SvgValues::number(std::string_view text) {
    NumberScanner scan(trim(text));
    double v = 0;
    if (!scan.readNumber(v) || !scan.atEnd()) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> SvgValues::length(std::string_view text) {
    text = trim(text);
    if (text.size() > 2 && text.substr(text.size() - 2) == "px") {
        text.remove_suffix(2);
    }
    return number(text);
}

std::optional<uint32_t> SvgValues::color(std::string_view text) {
    text = trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.front() == '#') {
        return hexColor(text.substr(1));
    }
    std::string name = lower(text);
    if (name.size() > 5 && name.compare(0, 4, "rgb(") == 0 && name.back() == ')') {
        return rgbFunction(std::string_view(name).substr(4, name.size() - 5));
    }
    auto it =
        std::lower_bound(kNamedColors.begin(), kNamedColors.end(), name,
                         [](const NamedColor& c, const std::string& n) { return n.compare(c.name) > 0; });
    if (it != kNamedColors.end() && name == it->name) {
        return it->rgb;
    }
    return std::nullopt;
}

std::optional<Affine> SvgValues::transform(std::string_view text) {
    Affine result;
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; };
    size_t pos = 0;
    while (true) {
        while (pos < text.size() && separator(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        size_t open = text.find('(', pos);
        size_t close = open == std::string_view::npos ? open : text.find(')', open);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        std::string name(trim(text.substr(pos, open - pos)));
        NumberScanner args(text.substr(open + 1, close - open - 1));
        double v[6];
        int count = 0;
        while (!args.atEnd()) {
            args.skipSeparators(count > 0);
            if (count == 6 || !args.readNumber(v[count])) {
                return std::nullopt;
            }
            ++count;
        }
        Affine t;
        constexpr double deg = std::numbers::pi / 180.0;
        if (name == "matrix" && count == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && (count == 1 || count == 2)) {
            t = Affine::translate(v[0], count == 2 ? v[1] : 0);
        } else if (name == "scale" && (count == 1 || count == 2)) {
            t = Affine::scale(v[0], count == 2 ? v[1] : v[0]);
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            double c = std::cos(v[0] * deg), s = std::sin(v[0] * deg);
            t = {c, s, -s, c, 0, 0};
            if (count == 3) {
                t = Affine::translate(v[1], v[2]) * t * Affine::translate(-v[1], -v[2]);
            }
        } else if (name == "skewX" && count == 1) {
            t = {1, 0, std::tan(v[0] * deg), 1, 0, 0};
        } else if (name == "skewY" && count == 1) {
            t = {1, std::tan(v[0] * deg), 0, 1, 0, 0};
        } else {
            return std::nullopt;
        }
        result = result * t;
        pos = close + 1;
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> SvgValues::declarations(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        size_t end = text.find(';');
        std::string_view item = text.substr(0, end);
        size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string_view name = trim(item.substr(0, colon));
            std::string_view value = trim(item.substr(colon + 1));
            if (!name.empty()) {
                out.emplace_back(std::string(name), std::string(value));
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return out;
}

std::optional<std::string> SvgValues::urlReference(std::string_view text) {
    text = trim(text);
    if (text.size() < 7 || text.substr(0, 4) != "url(" || text.back() != ')') {
        return std::nullopt;
    }
    std::string_view inner = trim(text.substr(4, text.size() - 5));
    if (inner.size() >= 2 && (inner.front() == '\'' || inner.front() == '"') &&
        inner.back() == inner.front()) {
        inner = inner.substr(1, inner.size() - 2);
    }
    if (inner.size() < 2 || inner.front() != '#') {
        return std::nullopt;
    }
    return std::string(inner.substr(1));
}

std::optional<int> SvgValues::positiveInteger(std::string_view text) {
    text = trim(text);
    int v = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || v < 1) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::pair<int, int>> SvgValues::frameSpan(std::string_view text) {
    text = trim(text);
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        auto f = positiveInteger(text);
        if (!f) {
            return std::nullopt;
        }
        return std::make_pair(*f, *f);
    }
    auto first = positiveInteger(text.substr(0, dash));
    std::string_view tail = trim(text.substr(dash + 1));
    if (!first) {
        return std::nullopt;
    }
    if (tail.empty()) {
        return std::make_pair(*first, 0);
    }
    auto last = positiveInteger(tail);
    if (!last || *last < *first) {
        return std::nullopt;
    }
    return std::make_pair(*first, *last);
}

}  // namespace platform::clip
