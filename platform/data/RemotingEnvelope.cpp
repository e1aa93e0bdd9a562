#include "platform/data/RemotingEnvelope.h"

#include <limits>

#include "platform/core/TraceLog.h"
#include "platform/data/Amf0Reader.h"
#include "platform/data/Amf0Writer.h"

namespace platform {

namespace {

constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;

struct Body {
    std::string target;
    std::string response;
    Value value;
};

struct Packet {
    std::vector<RemotingHeader> headers;
    std::vector<Body> bodies;
};

// Writes a header or body value with its 32-bit length in front, in tables of its own.
Status writeSized(Amf0Writer& writer, const Value& value, bool asArguments) {
    Amf0Writer part;
    Status status = asArguments ? part.writeAmf3Arguments(value.elements()) : part.writeAmf3(value);
    if (!status) {
        return status;
    }
    const std::vector<std::uint8_t>& bytes = part.bytes();
    if (bytes.size() >= kUnknownLength) {
        return Status::failure("too-long", "a message body of " + std::to_string(bytes.size()) + " bytes");
    }
    writer.writeU32(static_cast<std::uint32_t>(bytes.size()));
    writer.bytes().insert(writer.bytes().end(), bytes.begin(), bytes.end());
    return Status::success();
}

Result<std::vector<std::uint8_t>> writePacket(const Packet& packet, bool bodiesAreArguments) {
    Amf0Writer writer;
    if (packet.headers.size() > std::numeric_limits<std::uint16_t>::max() ||
        packet.bodies.size() > std::numeric_limits<std::uint16_t>::max()) {
        return Error{"too-long", "too many headers or bodies"};
    }
    writer.writeU16(RemotingEnvelope::kVersion);
    writer.writeU16(static_cast<std::uint16_t>(packet.headers.size()));
    for (const RemotingHeader& header : packet.headers) {
        Status status = writer.writeShortText(header.name);
        if (status) {
            writer.writeU8(header.mustUnderstand ? 1 : 0);
            status = writeSized(writer, header.value, false);
        }
        if (!status) {
            return status.error();
        }
    }
    writer.writeU16(static_cast<std::uint16_t>(packet.bodies.size()));
    for (const Body& body : packet.bodies) {
        Status status = writer.writeShortText(body.target);
        if (status) {
            status = writer.writeShortText(body.response);
        }
        if (status) {
            status = writeSized(writer, body.value, bodiesAreArguments);
        }
        if (!status) {
            return status.error();
        }
    }
    return std::move(writer.bytes());
}

Result<Packet> readPacket(std::span<const std::uint8_t> bytes, Amf3Limits limits) {
    Amf0Reader reader(bytes, limits);
    Packet packet;
    std::uint16_t version = 0;
    std::uint16_t headerCount = 0;
    if (!reader.readU16(version) || !reader.readU16(headerCount)) {
        return reader.error();
    }
    if (version != 0 && version != 3) {
        return Error{"bad-envelope", "unknown packet version " + std::to_string(version)};
    }
    for (std::uint16_t i = 0; i < headerCount; ++i) {
        RemotingHeader header;
        std::uint8_t mustUnderstand = 0;
        std::uint32_t length = 0;
        reader.resetTables();
        if (!reader.readShortText(header.name) || !reader.readU8(mustUnderstand) || !reader.readU32(length) ||
            !reader.readValue(header.value)) {
            return reader.error();
        }
        header.mustUnderstand = mustUnderstand != 0;
        packet.headers.push_back(std::move(header));
    }
    std::uint16_t bodyCount = 0;
    if (!reader.readU16(bodyCount)) {
        return reader.error();
    }
    for (std::uint16_t i = 0; i < bodyCount; ++i) {
        Body body;
        std::uint32_t length = 0;
        reader.resetTables();
        // The length is often unknown (all ones); the value's own encoding tells where it ends.
        if (!reader.readShortText(body.target) || !reader.readShortText(body.response) ||
            !reader.readU32(length) || !reader.readValue(body.value)) {
            return reader.error();
        }
        packet.bodies.push_back(std::move(body));
    }
    if (reader.left() != 0) {
        return Error{"bad-envelope", std::to_string(reader.left()) + " bytes follow the last body"};
    }
    return packet;
}

std::string faultDescription(const Value& fault) {
    if (fault.isString()) {
        return fault.text();
    }
    if (fault.has("description")) {
        return fault.get("description").asString();
    }
    return fault.get("faultString").asString();
}

template <class T>
Result<T> traced(Result<T> result, std::string_view what) {
    if (!result.ok()) {
        trace("remoting: " + std::string(what) + ": " + result.error().describe());
    }
    return result;
}

}  // namespace

Result<std::vector<std::uint8_t>> RemotingEnvelope::encodeRequest(const RemotingRequest& request) {
    Packet packet;
    packet.headers = request.headers;
    packet.bodies.push_back(Body{request.procedure, request.responseUri, Value::array(request.arguments)});
    return traced(writePacket(packet, true), "cannot encode the request");
}

Result<RemotingReply> RemotingEnvelope::decodeReply(std::span<const std::uint8_t> bytes,
                                                    std::string_view responseUri, Amf3Limits limits) {
    Result<Packet> packet = readPacket(bytes, limits);
    if (!packet.ok()) {
        return traced(Result<RemotingReply>(packet.error()), "cannot decode the reply");
    }
    const std::string result = std::string(responseUri) + "/onResult";
    const std::string status = std::string(responseUri) + "/onStatus";
    for (Body& body : packet->bodies) {
        if (body.target == result) {
            return RemotingReply{false, std::move(body.value), {}};
        }
        if (body.target == status) {
            std::string description = faultDescription(body.value);
            return RemotingReply{true, std::move(body.value), std::move(description)};
        }
    }
    return traced(Result<RemotingReply>(Error{"no-reply", "no body answers " + std::string(responseUri)}),
                  "cannot decode the reply");
}

Result<RemotingRequest> RemotingEnvelope::decodeRequest(std::span<const std::uint8_t> bytes,
                                                        Amf3Limits limits) {
    Result<Packet> packet = readPacket(bytes, limits);
    if (!packet.ok()) {
        return traced(Result<RemotingRequest>(packet.error()), "cannot decode the request");
    }
    if (packet->bodies.empty()) {
        return traced(Result<RemotingRequest>(Error{"bad-envelope", "a request without a body"}),
                      "cannot decode the request");
    }
    Body& body = packet->bodies.front();
    RemotingRequest request;
    request.procedure = std::move(body.target);
    request.responseUri = std::move(body.response);
    request.headers = std::move(packet->headers);
    // Arguments come as a strict array; a lone value is taken as the one argument.
    if (body.value.isArray() && body.value.members().empty()) {
        request.arguments = body.value.elements();
    } else {
        request.arguments.push_back(std::move(body.value));
    }
    return request;
}

Result<std::vector<std::uint8_t>> RemotingEnvelope::encodeReply(std::string_view responseUri,
                                                                const RemotingReply& reply) {
    Packet packet;
    Value value = reply.value;
    if (reply.fault && value.isUndefined()) {
        value = Value::object();
        value.set("description", reply.faultDescription);
    }
    const std::string target = std::string(responseUri) + (reply.fault ? "/onStatus" : "/onResult");
    packet.bodies.push_back(Body{target, "null", std::move(value)});
    return traced(writePacket(packet, false), "cannot encode the reply");
}

}  // namespace platform
