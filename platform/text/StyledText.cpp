#include "platform/text/StyledText.h"

#include <algorithm>

namespace platform {

StyledText::StyledText(std::u32string text, const TextFormat& format) : _text(std::move(text)) {
    if (!_text.empty()) {
        _runs.push_back({0, length(), format});
    }
}

StyledText::StyledText(std::u32string text, std::vector<TextRun> runs)
    : _text(std::move(text)), _runs(std::move(runs)) {
    normalise();
}

void StyledText::splitAt(int index) {
    for (size_t i = 0; i < _runs.size(); ++i) {
        TextRun& r = _runs[i];
        if (r.begin < index && index < r.end) {
            TextRun tail{index, r.end, r.format};
            r.end = index;
            _runs.insert(_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return;
        }
    }
}

void StyledText::normalise() {
    std::vector<TextRun> merged;
    for (auto& run : _runs) {
        if (run.end <= run.begin) {
            continue;
        }
        if (!merged.empty() && merged.back().format == run.format && merged.back().end == run.begin) {
            merged.back().end = run.end;
        } else {
            merged.push_back(std::move(run));
        }
    }
    _runs = std::move(merged);
}

void StyledText::setFormat(const TextFormat& format, int begin, int end) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end) {
        return;
    }
    splitAt(begin);
    splitAt(end);
    for (auto& run : _runs) {
        if (run.begin >= begin && run.end <= end) {
            run.format.apply(format);
        }
    }
    normalise();
}

TextFormat StyledText::formatOf(int begin, int end) const {
    if (_runs.empty()) {
        return {};
    }
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end) {
        int at = std::max(0, std::min(begin - 1, length() - 1));
        for (const auto& run : _runs) {
            if (run.begin <= at && at < run.end) {
                return run.format;
            }
        }
        return _runs.back().format;
    }
    bool first = true;
    TextFormat common;
    for (const auto& run : _runs) {
        if (run.end <= begin || run.begin >= end) {
            continue;
        }
        if (first) {
            common = run.format;
            first = false;
        } else {
            common.intersect(run.format);
        }
    }
    return common;
}

void StyledText::replace(int begin, int end, std::u32string_view with, const TextFormat& format) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    splitAt(begin);
    splitAt(end);
    int removed = end - begin;
    int added = static_cast<int>(with.size());
    std::vector<TextRun> runs;
    for (auto& run : _runs) {
        if (run.end <= begin) {
            runs.push_back(run);
        } else if (run.begin >= end) {
            if (added > 0 && (runs.empty() || runs.back().end <= begin)) {
                runs.push_back({begin, begin + added, format});
            }
            runs.push_back({run.begin - removed + added, run.end - removed + added, run.format});
        }
    }
    if (added > 0 && (runs.empty() || runs.back().end <= begin)) {
        runs.push_back({begin, begin + added, format});
    }
    _text.replace(static_cast<size_t>(begin), static_cast<size_t>(removed), with);
    _runs = std::move(runs);
    normalise();
}

}  // namespace platform
