/*
 * Tests the path of a RemotingService call: the arguments are encoded and posted, the reply is
 * decoded, and the outcome comes back as an event. An answer from the service arrives on the call
 * object, as a result or a fault, while a failed exchange arrives on the service as a net status
 * event. A test prepares the reply or the faults first, makes the call, attaches watch() to both
 * objects and only then runs the loop. waitForEvent() stops at the first event.
 */
#include <gtest/gtest.h>

#include "platform/data/RemotingEnvelope.h"
#include "platform/net/RemotingService.h"
#include "platform/storage/FileSystem.h"
#include "tools/contentserver/ContentServer.h"

namespace platform {
namespace {

using tools::ContentServer;

// The local content server plays the gateway: a POST to /gateway is answered with the bytes of
// the file "gateway", which each test writes as the reply it wants, and the server logs the
// request body so the test can decode what was sent.
class RemotingServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = new ContentServer();
        Status started = server->start();
        ASSERT_TRUE(started.ok()) << started.error().describe();
        HttpStream::setExtraCaFile(server->caFile());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        HttpStream::setExtraCaFile("");
    }
    void SetUp() override {
        if (!server || server->port() == 0) {
            GTEST_SKIP() << "the content server did not start";
        }
        ASSERT_TRUE(server->setFaults("{}").ok());
    }

    // Has to run before the call, since the server answers with this file. A failed ASSERT leaves
    // only this helper, and the test goes on.
    void reply(const RemotingReply& answer, const std::string& uri = "/1") {
        auto bytes = RemotingEnvelope::encodeReply(uri, answer);
        ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
        ASSERT_TRUE(FileSystem::writeBytes(server->root() + "/gateway", *bytes).ok());
    }

    // Records what the call and the service send, as short strings.
    void watch(RemotingService& service, RemotingCall& call) {
        service.addEventListener(NetStatusEvent::NET_STATUS, [this](Event& e) {
            auto& status = static_cast<NetStatusEvent&>(e);
            seen.push_back("netStatus:" + status.code + ":" + status.level);
        });
        call.addEventListener(RemotingResultEvent::RESULT, [this](Event& e) {
            result = static_cast<RemotingResultEvent&>(e).result;
            seen.push_back("result");
        });
        call.addEventListener(RemotingFaultEvent::FAULT, [this](Event& e) {
            seen.push_back("fault:" + static_cast<RemotingFaultEvent&>(e).description);
        });
    }
    bool waitForEvent() {
        // Waits up to 500 turns of 20 ms of real time, about 10 seconds. advance(1) moves the
        // virtual clock as well, since work set for a later moment would otherwise not come due.
        for (int i = 0; i < 500 && seen.empty(); ++i) {
            loop.waitForPosted(20);
            loop.advance(1);
        }
        return !seen.empty();
    }

    static inline ContentServer* server = nullptr;
    EventLoop loop{std::make_unique<VirtualClock>()};
    std::vector<std::string> seen;
    Value result;
};

TEST_F(RemotingServiceTest, ACallPostsAnAmfEnvelopeAndReportsTheResult) {
    Value answer = Value::object();
    answer.set("historique", Value::array({1, "deux"}));
    reply(RemotingReply{false, answer, ""});
    RemotingService service(server->url("/gateway"), "qcmService", loop);
    Value message = Value::object();
    message.set("mess", "Bonjour");
    message.set("idDiapoAff", 3);
    auto call = service.call("sendToMoniteur", {message});
    // The listeners are added after call(), which works because nothing is reported until the loop
    // runs.
    watch(service, *call);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(seen, std::vector<std::string>{"result"});
    // The two values were built apart, one here and one by the decoder, so this compares contents
    // and not identity.
    EXPECT_TRUE(result.strictEquals(answer)) << result.debugString();
    EXPECT_FALSE(call->pending());

    auto log = server->requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(R"(["Content-Type", "application/x-amf"])"), std::string::npos);
    std::string body = ContentServer::postedBody(log[0]);
    auto sent = RemotingEnvelope::decodeRequest(
        std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    ASSERT_TRUE(sent.ok()) << sent.error().describe();
    // The procedure sent is the service name and the method name joined by a dot.
    EXPECT_EQ(sent->procedure, "qcmService.sendToMoniteur");
    ASSERT_EQ(sent->arguments.size(), 1u);
    EXPECT_TRUE(sent->arguments[0].strictEquals(message));
}

TEST_F(RemotingServiceTest, AFaultCarriesItsDescription) {
    Value fault = Value::object();
    fault.set("code", "Server.Processing");
    fault.set("description", "session inconnue");
    reply(RemotingReply{true, fault, "session inconnue"});
    RemotingService service(server->url("/gateway"), "qcmService", loop);
    auto call = service.call("getUserStats");
    watch(service, *call);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(seen, std::vector<std::string>{"fault:session inconnue"});
}

// A call that gets no answer from the service is reported by the connection, never as a
// result or a fault.
TEST_F(RemotingServiceTest, AFailedExchangeIsANetStatusEvent) {
    struct Case {
        std::string gateway;
        std::string faults;
        std::string replyBytes;
    };
    const std::string gateway = server->url("/gateway");
    // The cases fail at different points, among them an error status, a refused connection, a
    // missing file, an address that is not http and a reply that never starts. The caller sees the
    // same event for each.
    const Case cases[] = {
        {gateway, R"({"/gateway": {"mode": "status", "status": 500}})", ""},
        {gateway, R"({"/gateway": {"mode": "refuse"}})", ""},
        {gateway, "{}", "\x00\x03\x00\x00\x00\x01garbage"},
        {gateway, "{}", ""},
        {server->url("/absent"), "{}", ""},
        {"ftp://127.0.0.1/gateway", "{}", ""},
        // A gateway that stops answering fails at the service's low-speed limit.
        {gateway, R"({"/gateway": {"mode": "stall", "after": 0}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gateway + " " + c.faults);
        ASSERT_TRUE(server->setFaults(c.faults).ok());
        ASSERT_TRUE(FileSystem::writeText(server->root() + "/gateway", c.replyBytes).ok());
        // waitForEvent() would return at once if an event of the last case were still here.
        seen.clear();
        RemotingService service(c.gateway, "qcmService", loop);
        // Without a short limit the stalled case could outlast the 10 seconds of waitForEvent().
        service.setLowSpeedLimit(100, 1);
        // Even the ftp address, which cannot be sent, must not report before the loop runs, as
        // watch() is only attached afterwards.
        auto call = service.call("getUserStats");
        watch(service, *call);
        ASSERT_TRUE(waitForEvent());
        EXPECT_EQ(seen, std::vector<std::string>{"netStatus:NetConnection.Call.Failed:error"});
    }
}

TEST_F(RemotingServiceTest, CloseAbandonsPendingCalls) {
    // The slow reply keeps the call open until close() is reached.
    ASSERT_TRUE(server->setFaults(R"({"/gateway": {"mode": "slow", "rate": 100}})").ok());
    reply(RemotingReply{false, Value(1), ""});
    RemotingService service(server->url("/gateway"), "qcmService", loop);
    auto call = service.call("refreshSession");
    watch(service, *call);
    loop.waitForPosted(100);
    service.close();
    // Pending ends at once with close(), without an event; the turns of the loop and the virtual
    // second below give a late result the chance to show up.
    EXPECT_FALSE(call->pending());
    for (int i = 0; i < 10; ++i) {
        loop.waitForPosted(20);
    }
    loop.advance(1000);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace platform
