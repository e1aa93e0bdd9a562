#include "platform/clip/ClipParser.h"

#include "platform/clip/ClipReader.h"
#include "platform/core/TraceLog.h"

namespace platform::clip {

Result<std::shared_ptr<const ClipDocument>> ClipParser::parse(std::span<const uint8_t> bytes,
                                                              const ClipLimits& limits) {
    try {
        ClipReader parser(limits);
        return std::shared_ptr<const ClipDocument>(parser.run(bytes));
    } catch (const ClipReader::ParseFailure& failure) {
        trace("clip document refused: " + failure.error.describe());
        return failure.error;
    } catch (const std::bad_alloc&) {
        return Error{"too-large", "out of memory while reading a clip document"};
    }
}

Result<std::shared_ptr<const ClipDocument>> ClipParser::parse(std::string_view text,
                                                              const ClipLimits& limits) {
    return parse(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                 limits);
}

}  // namespace platform::clip
