#include "platform/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/data/Utf8.h"

namespace platform {
namespace {

constexpr size_t kMaxTagLength = 2048;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;

    const std::string* attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
};

// Reads the inside of <...>; false when it is not a tag at all.
bool parseTag(std::string_view body, Tag& tag) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) {
            ++i;
        }
    };
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t start = i;
    while (i < body.size() && std::isalnum(static_cast<unsigned char>(body[i]))) {
        ++i;
    }
    if (i == start) {
        return false;
    }
    tag.name = lower(body.substr(start, i - start));
    while (true) {
        skipSpace();
        if (i >= body.size() || body[i] == '/') {
            break;
        }
        size_t keyStart = i;
        while (i < body.size() && body[i] != '=' && body[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(body[i]))) {
            ++i;
        }
        std::string key = lower(body.substr(keyStart, i - keyStart));
        skipSpace();
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char quote = body[i++];
                size_t end = body.find(quote, i);
                end = end == std::string_view::npos ? body.size() : end;
                value = std::string(body.substr(i, end - i));
                i = std::min(body.size(), end + 1);
            } else {
                size_t valueStart = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) {
                    ++i;
                }
                value = std::string(body.substr(valueStart, i - valueStart));
            }
        }
        if (key.empty()) {
            ++i;
            continue;
        }
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

std::optional<uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
    } else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
    }
    if (v.size() != 6) {
        return std::nullopt;
    }
    uint32_t rgb = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), rgb, 16);
    if (ec != std::errc() || end != v.data() + v.size()) {
        return std::nullopt;
    }
    return rgb;
}

std::optional<double> parseSize(std::string_view v, double current) {
    bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
    std::string text(v.substr(!v.empty() && v[0] == '+' ? 1 : 0));
    char* end = nullptr;
    double n = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(n)) {
        return std::nullopt;
    }
    double size = relative ? current + n : n;
    return size > 0 ? std::optional<double>(std::min(size, 1000.0)) : std::nullopt;
}

std::optional<TextFormatAlign> parseAlign(std::string_view v) {
    std::string a = lower(v);
    if (a == "left")
        return TextFormatAlign::Left;
    if (a == "center")
        return TextFormatAlign::Center;
    if (a == "right")
        return TextFormatAlign::Right;
    if (a == "justify")
        return TextFormatAlign::Justify;
    return std::nullopt;
}

// Decodes the entity after '&' at html[i]; returns the code point and how many bytes it took.
std::optional<std::pair<char32_t, size_t>> entity(std::string_view html, size_t i) {
    size_t semi = html.find(';', i);
    if (semi == std::string_view::npos || semi - i > 10 || semi == i + 1) {
        return std::nullopt;
    }
    std::string_view name = html.substr(i + 1, semi - i - 1);
    size_t taken = semi - i + 1;
    static const std::pair<const char*, char32_t> named[] = {
        {"lt", U'<'}, {"gt", U'>'}, {"amp", U'&'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'}};
    for (const auto& [n, c] : named) {
        if (name == n) {
            return std::make_pair(c, taken);
        }
    }
    if (name[0] != '#') {
        return std::nullopt;
    }
    bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    bool valid = code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    return std::make_pair(valid ? static_cast<char32_t>(code) : U'\uFFFD', taken);
}

class Builder {
  public:
    explicit Builder(const TextFormat& base) { _stack.push_back({"", base}); }

    void text(char32_t c) {
        if (_pendingBreak) {
            _pendingBreak = false;
            put(U'\n');
        }
        put(c);
    }
    void lineBreak() { text(U'\n'); }
    void paragraphStart(const TextFormat& format) {
        if (!_text.empty() && _text.back() != U'\n') {
            _pendingBreak = true;
        }
        push("p", format);
    }
    void paragraphEnd() {
        pop("p");
        if (!_text.empty()) {
            _pendingBreak = true;
        }
    }
    void push(std::string tag, const TextFormat& change) {
        TextFormat f = current();
        f.apply(change);
        _stack.push_back({std::move(tag), f});
    }
    // Closes the innermost open tag of that name, and any opened inside it; a stray close tag
    // is ignored.
    void pop(const std::string& tag) {
        for (size_t i = _stack.size(); i-- > 1;) {
            if (_stack[i].first == tag) {
                _stack.resize(i);
                return;
            }
        }
    }
    const TextFormat& current() const { return _stack.back().second; }
    StyledText take() { return StyledText(std::move(_text), std::move(_runs)); }

  private:
    void put(char32_t c) {
        int at = static_cast<int>(_text.size());
        _text.push_back(c);
        if (!_runs.empty() && _runs.back().format == current()) {
            _runs.back().end = at + 1;
        } else {
            _runs.push_back({at, at + 1, current()});
        }
    }

    std::vector<std::pair<std::string, TextFormat>> _stack;
    std::u32string _text;
    std::vector<TextRun> _runs;
    bool _pendingBreak = false;
};

void openTag(Builder& b, const Tag& tag) {
    TextFormat change;
    if (tag.name == "b") {
        change.bold = true;
    } else if (tag.name == "i") {
        change.italic = true;
    } else if (tag.name == "u") {
        change.underline = true;
    } else if (tag.name == "font") {
        if (const auto* v = tag.attribute("color")) {
            change.color = parseColor(*v);
        }
        if (const auto* v = tag.attribute("size")) {
            change.size = parseSize(*v, b.current().size.value_or(12));
        }
        if (const auto* v = tag.attribute("face")) {
            change.font = *v;
        }
    } else if (tag.name == "p") {
        if (const auto* v = tag.attribute("align")) {
            change.align = parseAlign(*v);
        }
        b.paragraphStart(change);
        return;
    } else if (tag.name == "br") {
        b.lineBreak();
        return;
    } else {
        return;
    }
    b.push(tag.name, change);
}

}  // namespace

StyledText HtmlText::parse(std::string_view html, const TextFormat& base) {
    Builder b(base);
    size_t i = 0;
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            size_t close = html.find('>', i + 1);
            Tag tag;
            if (close != std::string_view::npos && close - i <= kMaxTagLength &&
                parseTag(html.substr(i + 1, close - i - 1), tag)) {
                bool selfClosing = html[close - 1] == '/';
                if (tag.closing) {
                    if (tag.name == "p") {
                        b.paragraphEnd();
                    } else {
                        b.pop(tag.name);
                    }
                } else {
                    openTag(b, tag);
                    if (selfClosing && tag.name != "br" && tag.name != "p") {
                        b.pop(tag.name);
                    }
                }
                i = close + 1;
                continue;
            }
            b.text(U'<');
            ++i;
            continue;
        }
        if (c == '&') {
            if (auto e = entity(html, i)) {
                b.text(e->first);
                i += e->second;
                continue;
            }
            b.text(U'&');
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            b.lineBreak();
            i += (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        // One UTF-8 sequence at a time; a byte that starts none stands for U+FFFD, as in fromUtf8.
        const Utf8::Decoded decoded = Utf8::decode(html, i);
        b.text(decoded.length ? decoded.codePoint : U'\uFFFD');
        i += decoded.length ? decoded.length : 1;
    }
    return b.take();
}

std::string HtmlText::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "<br>";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace platform
