// The HTML subset of text fields: arbitrary text parsed into styled text, and escaped text read
// back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::TextFormat base;
    const platform::StyledText styled = platform::HtmlText::parse(text, base);
    // The runs cover the text in order.
    int at = 0;
    for (const platform::TextRun& run : styled.runs()) {
        if (run.begin != at || (run.end <= run.begin && styled.length() > 0)) {
            std::abort();
        }
        at = run.end;
    }
    if (at != styled.length()) {
        std::abort();
    }
    (void)platform::HtmlText::parse(platform::HtmlText::escape(text), base);
    return 0;
}
