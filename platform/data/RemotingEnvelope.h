#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/Value.h"

namespace platform {

struct RemotingHeader {
    std::string name;
    bool mustUnderstand = false;
    Value value;
};

// One remote call: "service.method" with its arguments, answered under responseUri.
struct RemotingRequest {
    std::string procedure;
    std::string responseUri = "/1";
    std::vector<Value> arguments;
    std::vector<RemotingHeader> headers;
};

// The answer to one call: a result, or a fault with its description.
struct RemotingReply {
    bool fault = false;
    Value value;
    std::string faultDescription;
};

// The AMF0 envelope of AMF remoting over HTTP: a packet of version 3 with headers and message
// bodies. A request body is a strict array whose elements are each written in AMF3 behind the
// avmplus marker; a reply body is one value, in AMF0 or in AMF3 behind the marker. Each header
// and each body has reference tables of its own. Only the bytes: sending them is the HTTP
// client's business.
//
// Error codes: those of Amf3Reader, "bad-envelope" for a packet that does not hold together and
// "no-reply" when no body answers the call.
class RemotingEnvelope {
  public:
    static constexpr std::uint16_t kVersion = 3;

    static Result<std::vector<std::uint8_t>> encodeRequest(const RemotingRequest& request);
    // The reply to the call whose response URI is responseUri: a body whose target is that URI
    // followed by "/onResult", or by "/onStatus" for a fault. A fault's description is the
    // `description` of the fault object (else its `faultString`, or the fault itself when it is
    // a text).
    static Result<RemotingReply> decodeReply(std::span<const std::uint8_t> bytes,
                                             std::string_view responseUri = "/1", Amf3Limits limits = {});

    // The other side of the exchange, for a gateway: the first body of a request, and a reply.
    static Result<RemotingRequest> decodeRequest(std::span<const std::uint8_t> bytes, Amf3Limits limits = {});
    static Result<std::vector<std::uint8_t>> encodeReply(std::string_view responseUri,
                                                         const RemotingReply& reply);
};

}  // namespace platform
