/*
 * Checks the packets that carry remote calls and their replies: an AMF0 envelope whose values may
 * switch to AMF3. Requests are compared byte for byte with hand-written fixtures, and one is
 * decoded again; replies are read from fixtures in both encodings, then written and read back. A
 * reply is found by its target, the call's response URI followed by /onResult or /onStatus, and
 * the second ending makes it a fault. The last test lists packets that must be refused, with the
 * error code for each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "platform/data/RemotingEnvelope.h"

namespace platform {
namespace {

Value message(const char* text) {
    Value object = Value::object();
    object.set("mess", text);
    return object;
}

TEST(RemotingEnvelope, RequestIsAnAmf0PacketWithAmf3Arguments) {
    RemotingRequest request;
    request.procedure = "qcmService.sendToMoniteur";
    request.arguments = {message("hi"), 5};
    Result<Bytes> bytes = RemotingEnvelope::encodeRequest(request);
    ASSERT_TRUE(bytes.ok());
    // The body length 16 is hexadecimal for 22 bytes: 5 for the strict array header, 14 for the
    // object and 3 for the number. Each argument starts with 11, the AMF0 marker that switches to
    // AMF3 for the value after it.
    EXPECT_EQ(*bytes, hex("00 03 00 00 00 01"  // version 3, no header, one body
                          " 00 19 'qcmService.sendToMoniteur' 00 02 '/1'"
                          " 00 00 00 16"     // body length
                          " 0A 00 00 00 02"  // strict array of two
                          " 11 0A 0B 01 09 'mess' 06 05 'hi' 01"
                          " 11 04 05"));
}

TEST(RemotingEnvelope, ArgumentsOfOneBodyShareTheirReferenceTables) {
    RemotingRequest request;
    request.procedure = "s.m";
    request.arguments = {"hello", "hello"};
    request.headers.push_back(RemotingHeader{"Credentials", true, "hello"});
    Result<Bytes> bytes = RemotingEnvelope::encodeRequest(request);
    ASSERT_TRUE(bytes.ok());
    // The header has tables of its own, so the body writes "hello" out once more, then refers to it.
    EXPECT_EQ(*bytes,
              hex("00 03 00 01 00 0B 'Credentials' 01 00 00 00 08 11 06 0B 'hello'"
                  " 00 01 00 03 's.m' 00 02 '/1' 00 00 00 10 0A 00 00 00 02 11 06 0B 'hello' 11 06 00"));

    Result<RemotingRequest> back = RemotingEnvelope::decodeRequest(*bytes);
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(back->procedure, "s.m");
    // The request left its response URI alone, and the fixture above shows that /1 was written for
    // it.
    EXPECT_EQ(back->responseUri, "/1");
    ASSERT_EQ(back->arguments.size(), 2u);
    // On the wire the second argument is only 06 00 after its marker, so this checks that the
    // decoder keeps one string table across the arguments.
    EXPECT_EQ(back->arguments[1].asString(), "hello");
    ASSERT_EQ(back->headers.size(), 1u);
    EXPECT_TRUE(back->headers[0].mustUnderstand);
    EXPECT_EQ(back->headers[0].value.asString(), "hello");
}

TEST(RemotingEnvelope, ReadsResultsAndFaults) {
    struct Case {
        const char* name;
        const char* bytes;
        bool fault;
        const char* description;
        Value value;
    };
    Value etat = Value::object();
    etat.set("etat", true);
    // A body length of FF FF FF FF means that the length is not known, so the end comes from
    // parsing the value. The AMF0 result gives a real one: 7 is the marker, two length bytes and
    // the four of 'fine'. The fault without a description takes its text from faultString. In the
    // last case the reply to /2 comes first and must be read past to reach the one for /1.
    const Case cases[] = {
        {"AMF3 result",
         "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 11 0A 0B 01 09 'etat' 03 01", false,
         "", etat},
        {"AMF0 result", "00 00 00 00 00 01 00 0B '/1/onResult' 00 04 'null' 00 00 00 07 02 00 04 'fine'",
         false, "", "fine"},
        {"AMF0 fault object",
         "00 03 00 00 00 01 00 0B '/1/onStatus' 00 04 'null' FF FF FF FF"
         " 03 00 04 'code' 02 00 01 'X' 00 0B 'description' 02 00 04 'boom' 00 00 09",
         true, "boom", Value()},
        {"AMF3 fault object",
         "00 03 00 00 00 01 00 0B '/1/onStatus' 00 04 'null' FF FF FF FF 11 0A 0B 01 17 'description' 06 07 "
         "'bad' 01",
         true, "bad", Value()},
        {"fault without description",
         "00 03 00 00 00 01 00 0B '/1/onStatus' 00 04 'null' FF FF FF FF 11 0A 0B 01 17 'faultString' 06 07 "
         "'bad' 01",
         true, "bad", Value()},
        {"reply after a header and another call's body",
         "00 03 00 01 00 02 'AH' 00 FF FF FF FF 01 01"
         " 00 02 00 0B '/2/onResult' 00 04 'null' FF FF FF FF 05"
         " 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 00 40 10 00 00 00 00 00 00",
         false, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<RemotingReply> reply = RemotingEnvelope::decodeReply(hex(c.bytes));
        ASSERT_TRUE(reply.ok()) << reply.error().describe();
        EXPECT_EQ(reply->fault, c.fault);
        EXPECT_EQ(reply->faultDescription, c.description);
        // A fault is judged by its description alone; the value is compared for results only.
        if (!c.fault) {
            EXPECT_TRUE(reply->value.strictEquals(c.value)) << reply->value.debugString();
        }
    }
}

TEST(RemotingEnvelope, GatewayRepliesReadBack) {
    Value historique = Value::object();
    historique.set("historique", Value::array({1, "deux"}));
    Result<Bytes> result = RemotingEnvelope::encodeReply("/3", RemotingReply{false, historique, {}});
    ASSERT_TRUE(result.ok());
    // The URI must match the one given to encodeReply; the fixtures above are read without it and
    // resolve to /1.
    Result<RemotingReply> read = RemotingEnvelope::decodeReply(*result, "/3");
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read->fault);
    EXPECT_TRUE(read->value.strictEquals(historique));

    Result<Bytes> fault = RemotingEnvelope::encodeReply("/3", RemotingReply{true, Value(), "service down"});
    ASSERT_TRUE(fault.ok());
    read = RemotingEnvelope::decodeReply(*fault, "/3");
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->fault);
    EXPECT_EQ(read->faultDescription, "service down");
}

TEST(RemotingEnvelope, RefusesBrokenPackets) {
    std::string deep = "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF";
    // Opens 100 strict arrays of one element each; the 05 added after the loop is the null inside
    // the innermost.
    for (int i = 0; i < 100; ++i) {
        deep += " 0A 00 00 00 01";
    }
    deep += " 05";
    struct Case {
        const char* name;
        std::string bytes;
        const char* code;
    };
    // The packet with a stray byte declares no headers and no bodies, so its seventh byte is left
    // over. 7F FF FF FF claims 2^31 - 1 elements with nothing after it. In the cycle case 07 00 00
    // refers to object 0, the very object whose member 'a' is being read, while 07 00 03 names an
    // object that was never read.
    const Case cases[] = {
        {"empty", "", "truncated"},
        {"unknown version", "00 07 00 00 00 00", "bad-envelope"},
        {"truncated target", "00 03 00 00 00 01 00 0B '/1/on'", "truncated"},
        {"no body for this call", "00 03 00 00 00 01 00 0B '/2/onResult' 00 04 'null' FF FF FF FF 05",
         "no-reply"},
        {"bytes after the last body", "00 03 00 00 00 00 00", "bad-envelope"},
        {"strict array longer than the input",
         "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 0A 7F FF FF FF", "truncated"},
        {"object inside itself",
         "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 03 00 01 'a' 07 00 00 00 00 09",
         "cycle"},
        {"reference to nothing", "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 07 00 03",
         "bad-reference"},
        {"100 levels of nesting", deep, "too-deep"},
        {"invalid UTF-8", "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 02 00 01 FF",
         "invalid-utf8"},
        {"record set", "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 0E", "unsupported"},
        {"externalizable AMF3 object",
         "00 03 00 00 00 01 00 0B '/1/onResult' 00 04 'null' FF FF FF FF 11 0A 07 05 'AB'", "externalizable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<RemotingReply> reply = RemotingEnvelope::decodeReply(hex(c.bytes));
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error().code, c.code) << reply.error().describe();
    }
}

}  // namespace
}  // namespace platform
