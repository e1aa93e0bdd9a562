#include "platform/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/text/FontTable.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

constexpr size_t kCacheSize = 128;
constexpr double kGutter = 2;

TextLayout::Stats& counters() {
    static TextLayout::Stats stats;
    return stats;
}

void addBytes(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}

template <class T>
void addField(std::string& key, const std::optional<T>& v) {
    key.push_back(v ? '1' : '0');
    if (v) {
        addBytes(key, &*v, sizeof(T));
    }
}

void addField(std::string& key, const std::optional<std::string>& v) {
    key.push_back(v ? '1' : '0');
    if (v) {
        uint32_t n = static_cast<uint32_t>(v->size());
        addBytes(key, &n, sizeof n);
        key += *v;
    }
}

std::string cacheKey(const StyledText& text, double boxWidth, bool wordWrap) {
    std::string key;
    key.reserve(text.text().size() * 4 + text.runs().size() * 96 + 16);
    key.push_back(wordWrap ? 'w' : 'n');
    double width = wordWrap ? boxWidth : -1;
    addBytes(key, &width, sizeof width);
    addBytes(key, text.text().data(), text.text().size() * sizeof(char32_t));
    for (const TextRun& run : text.runs()) {
        addBytes(key, &run.begin, sizeof run.begin);
        addBytes(key, &run.end, sizeof run.end);
        const TextFormat& f = run.format;
        addField(key, f.font);
        addField(key, f.size);
        addField(key, f.color);
        addField(key, f.bold);
        addField(key, f.italic);
        addField(key, f.underline);
        addField(key, f.align);
        addField(key, f.leading);
        addField(key, f.indent);
        addField(key, f.blockIndent);
        addField(key, f.leftMargin);
        addField(key, f.rightMargin);
    }
    return key;
}

class LayoutCache {
  public:
    std::shared_ptr<const TextLayout> find(const std::string& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            return nullptr;
        }
        _order.splice(_order.begin(), _order, it->second);
        return it->second->second;
    }
    void put(std::string key, std::shared_ptr<const TextLayout> layout) {
        _order.emplace_front(key, std::move(layout));
        _index[std::move(key)] = _order.begin();
        if (_order.size() > kCacheSize) {
            _index.erase(_order.back().first);
            _order.pop_back();
        }
    }
    void clear() {
        _index.clear();
        _order.clear();
    }

  private:
    using Entry = std::pair<std::string, std::shared_ptr<const TextLayout>>;
    std::list<Entry> _order;
    std::unordered_map<std::string, std::list<Entry>::iterator> _index;
};

LayoutCache& cache() {
    static LayoutCache* c = new LayoutCache();
    return *c;
}

guint16 colorChannel(uint32_t rgb, int shift) {
    return static_cast<guint16>(((rgb >> shift) & 0xFF) * 257);
}

void insertAttribute(PangoAttrList* list, PangoAttribute* attr, int begin, int end) {
    attr->start_index = static_cast<guint>(begin);
    attr->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attr);
}

PangoFontDescription* describe(const TextFormat& f) {
    return FontTable::describe(f.font.value_or(""), f.size.value_or(12), f.bold.value_or(false),
                               f.italic.value_or(false));
}

}  // namespace

std::shared_ptr<const TextLayout> TextLayout::make(const StyledText& text, double boxWidth, bool wordWrap) {
    std::string key = cacheKey(text, boxWidth, wordWrap);
    if (auto hit = cache().find(key)) {
        ++counters().hits;
        return hit;
    }
    std::shared_ptr<TextLayout> layout(new TextLayout());
    layout->build(text, boxWidth, wordWrap);
    ++counters().computed;
    cache().put(std::move(key), layout);
    return layout;
}

TextLayout::~TextLayout() {
    for (auto& p : _paragraphs) {
        g_object_unref(p.layout);
    }
}

TextLayout::Stats TextLayout::stats() {
    return counters();
}
void TextLayout::clearCache() {
    cache().clear();
}

void TextLayout::build(const StyledText& text, double boxWidth, bool wordWrap) {
    const std::u32string& s = text.text();
    int begin = 0;
    for (int i = 0; i <= text.length(); ++i) {
        if (i == text.length() || s[static_cast<size_t>(i)] == U'\n') {
            addParagraph(text, begin, i, boxWidth, wordWrap);
            begin = i + 1;
        }
    }
    double top = 0;
    for (TextLine& line : _lines) {
        line.top = top;
        top += line.ascent + line.descent + line.leading;
        _textWidth = std::max(_textWidth, line.offset + line.width);
    }
    _textHeight = std::max(0.0, top - (_lines.empty() ? 0 : _lines.back().leading));
}

void TextLayout::addParagraph(const StyledText& text, int begin, int end, double boxWidth, bool wordWrap) {
    // An empty paragraph takes the format of its line break.
    TextFormat format = text.length() == 0 ? TextFormat::defaults()
                                           : text.formatOf(std::min(begin, text.length() - 1),
                                                           std::min(begin, text.length() - 1) + 1);
    std::u32string_view chars =
        std::u32string_view(text.text()).substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
    Paragraph p;
    p.start = begin;
    std::string utf8;
    utf8.reserve(chars.size() + 8);
    for (char32_t c : chars) {
        p.byteOffsets.push_back(static_cast<int>(utf8.size()));
        appendUtf8(utf8, c);
    }
    p.byteOffsets.push_back(static_cast<int>(utf8.size()));

    p.layout = pango_layout_new(FontTable::context());
    PangoFontDescription* base = describe(format);
    pango_layout_set_font_description(p.layout, base);
    pango_font_description_free(base);
    pango_layout_set_text(p.layout, utf8.data(), static_cast<int>(utf8.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    for (const TextRun& run : text.runs()) {
        int from = std::max(run.begin, begin), to = std::min(run.end, end);
        if (from >= to) {
            continue;
        }
        int b0 = p.byteOffsets[static_cast<size_t>(from - begin)],
            b1 = p.byteOffsets[static_cast<size_t>(to - begin)];
        const TextFormat& f = run.format;
        PangoFontDescription* desc = describe(f);
        insertAttribute(attrs, pango_attr_font_desc_new(desc), b0, b1);
        pango_font_description_free(desc);
        uint32_t color = f.color.value_or(0);
        insertAttribute(attrs,
                        pango_attr_foreground_new(colorChannel(color, 16), colorChannel(color, 8),
                                                  colorChannel(color, 0)),
                        b0, b1);
        if (f.underline.value_or(false)) {
            insertAttribute(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b0, b1);
        }
    }
    pango_layout_set_attributes(p.layout, attrs);
    pango_attr_list_unref(attrs);

    double leftInset = format.leftMargin.value_or(0) + format.blockIndent.value_or(0);
    double rightInset = format.rightMargin.value_or(0);
    TextFormatAlign align = format.align.value_or(TextFormatAlign::Left);
    if (wordWrap) {
        double available = std::max(1.0, boxWidth - 2 * kGutter - leftInset - rightInset);
        pango_layout_set_width(p.layout, static_cast<int>(available * PANGO_SCALE));
        pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_justify(p.layout, align == TextFormatAlign::Justify);
    }
    pango_layout_set_indent(p.layout, static_cast<int>(format.indent.value_or(0) * PANGO_SCALE));

    PangoLayoutIter* it = pango_layout_get_iter(p.layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical, own;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        pango_layout_line_get_extents(line, nullptr, &own);
        double baseline = pango_layout_iter_get_baseline(it);
        TextLine t;
        t.line = line;
        auto toChar = [&](int byte) {
            auto found = std::lower_bound(p.byteOffsets.begin(), p.byteOffsets.end(), byte);
            return static_cast<int>(found - p.byteOffsets.begin());
        };
        t.start = begin + toChar(line->start_index);
        t.length = begin + toChar(line->start_index + line->length) - t.start;
        t.offset = static_cast<double>(logical.x - own.x) / PANGO_SCALE;
        t.width = static_cast<double>(logical.width) / PANGO_SCALE;
        t.ascent = (baseline - logical.y) / PANGO_SCALE;
        t.descent = (logical.y + logical.height - baseline) / PANGO_SCALE;
        t.leading = format.leading.value_or(0);
        t.align = align == TextFormatAlign::Justify ? TextFormatAlign::Left : align;
        t.leftInset = leftInset;
        t.rightInset = rightInset;
        t.paragraph = static_cast<int>(_paragraphs.size());
        _lines.push_back(t);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    _paragraphs.push_back(std::move(p));
}

double TextLayout::caretOffset(const TextLine& line, int index) const {
    const Paragraph& p = _paragraphs[static_cast<size_t>(line.paragraph)];
    int local = std::clamp(index - p.start, 0, static_cast<int>(p.byteOffsets.size()) - 1);
    int x = 0;
    pango_layout_line_index_to_x(line.line, p.byteOffsets[static_cast<size_t>(local)], FALSE, &x);
    return static_cast<double>(x) / PANGO_SCALE;
}

}  // namespace platform
