// The remoting envelope: arbitrary bytes read as a reply (AMF0 packet, bodies in AMF0 or in AMF3
// behind the avmplus marker) and as a request; a request that reads is written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/data/RemotingEnvelope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)platform::RemotingEnvelope::decodeReply(bytes);
    (void)platform::RemotingEnvelope::decodeReply(bytes, "/2");
    auto request = platform::RemotingEnvelope::decodeRequest(bytes);
    if (!request) {
        return 0;
    }
    auto written = platform::RemotingEnvelope::encodeRequest(*request);
    if (written) {
        // What the writer makes, the reader takes back.
        auto again = platform::RemotingEnvelope::decodeRequest(*written);
        if (!again || again->procedure != request->procedure ||
            again->arguments.size() != request->arguments.size()) {
            std::abort();
        }
    }
    return 0;
}
