/*
 * Exercises the remote calls of DataEchange against a local HTTP server, from the encoded request
 * to the event that reports the outcome. A test writes the reply file, builds a client whose
 * events are gathered in seen, makes a call and then pumps the loop, because nothing is reported
 * before the loop runs. The server and its request log are shared by the whole suite, so tests
 * compare request counts taken before and after. Time is virtual, which keeps the retry delays
 * from slowing the tests.
 */
#include <gtest/gtest.h>

#include "platform/data/RemotingEnvelope.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/FileSystem.h"
#include "src/qcmdata/DataEchange.h"
#include "tools/contentserver/ContentServer.h"

namespace qcmdata {
namespace {

using platform::Value;
using tools::ContentServer;

// The local content server plays the remote quiz service: a POST to /gateway is answered with the
// bytes of its file "gateway", and the server logs every request.
class DataEchangeTest : public ::testing::Test {
  protected:
    // The server starts once for all the tests. Its certificate file is given to HttpStream, a
    // process-wide setting that the tear-down empties again.
    static void SetUpTestSuite() {
        server = new ContentServer();
        platform::Status started = server->start();
        ASSERT_TRUE(started.ok()) << started.error().describe();
        platform::HttpStream::setExtraCaFile(server->caFile());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        platform::HttpStream::setExtraCaFile("");
    }
    void SetUp() override {
        if (!server || server->port() == 0) {
            GTEST_SKIP() << "the content server did not start";
        }
        // Faults stay on the shared server until replaced, so each test begins by clearing what an
        // earlier one may have set.
        ASSERT_TRUE(server->setFaults("{}").ok());
    }

    // Writes the file the server answers with, so it must be called before the request goes out.
    // The reply stays in place for further requests, which is how each retry gets the same answer.
    void reply(const platform::RemotingReply& pAnswer) {
        auto bytes = platform::RemotingEnvelope::encodeReply("/1", pAnswer);
        ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
        ASSERT_TRUE(platform::FileSystem::writeBytes(server->root() + "/gateway", *bytes).ok());
    }
    std::unique_ptr<DataEchange> client(const std::string& pGateway) {
        auto made = std::make_unique<DataEchange>(pGateway, "qcmService", loop);
        // Maps the names used in the code to the remote ones: sendToMoniteur goes out as
        // "qcmService.envoiMoniteur".
        made->_methodesRef = {{"sendToMoniteur", "envoiMoniteur"}, {"getUserStats", "historique"}};
        for (const char* type : {DataEchangeEvent::ON_RETOURMONIT, DataEchangeEvent::ON_ERROR,
                                 DataEchangeEvent::ON_GETHISTORIQUE}) {
            made->addEventListener(type, [this](platform::Event& e) {
                // The cast relies on these three types being sent only as DataEchangeEvent. Each
                // event is kept as "type:value", so one comparison covers both.
                auto& event = static_cast<DataEchangeEvent&>(e);
                seen.push_back(event.type() + ":" + event.value().asString());
            });
        }
        return made;
    }
    // Lets the exchanges land, moving the virtual clock by whole seconds while nothing comes,
    // until pEvents events have come or pSeconds have passed.
    void pump(std::size_t pEvents, int pSeconds) {
        // The loop makes up to pSeconds + 1 passes, so pump(1, 2) can advance three seconds.
        // Asking for one event more than expected uses up all the time, which is how the tests
        // show that nothing else arrives.
        for (int second = 0; second <= pSeconds && seen.size() < pEvents; ++second) {
            (void)loop.settle(5000);
            if (seen.size() < pEvents) {
                loop.advance(1000);
            }
        }
    }

    static inline ContentServer* server = nullptr;
    // Clients refer to this loop; they are locals of the test bodies, so they are destroyed before
    // it.
    platform::EventLoop loop{std::make_unique<platform::VirtualClock>()};
    std::vector<std::string> seen;
};

TEST_F(DataEchangeTest, AnInstructorMessageIsSentAndItsAnswerReported) {
    Value answer = Value::object();
    answer.set("etat", true);
    reply({false, answer, ""});
    auto echange = client(server->url("/gateway"));
    EXPECT_EQ(DataEchange::_gateway, server->url("/gateway"));
    Value message = Value::object();
    message.set("mess", "Pourquoi ?");
    message.set("idDiapoAff", 4);
    echange->sendMessMoniteur(message);
    EXPECT_TRUE(seen.empty());
    pump(1, 2);
    EXPECT_EQ(seen, std::vector<std::string>{"onRetourMonit:true"});
    auto log = server->requests();
    ASSERT_FALSE(log.empty());
    std::string body = ContentServer::postedBody(log.back());
    // The span only points into body, which must stay alive while the request is decoded.
    auto sent = platform::RemotingEnvelope::decodeRequest(
        std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    ASSERT_TRUE(sent.ok()) << sent.error().describe();
    EXPECT_EQ(sent->procedure, "qcmService.envoiMoniteur");
    ASSERT_EQ(sent->arguments.size(), 1u);
    EXPECT_TRUE(sent->arguments[0].strictEquals(message));
}

TEST_F(DataEchangeTest, AServerErrorEndsTheCallWithoutRetrying) {
    Value answer = Value::object();
    // The exchange itself succeeds and the reply is not marked as a fault; it is the "error" entry
    // in the answer that makes it an error, and that kind is final.
    answer.set("error", "session inconnue");
    reply({false, answer, ""});
    const std::size_t before = server->requests().size();
    auto echange = client(server->url("/gateway"));
    echange->getUserStats();
    pump(1, 2);
    pump(2, 5);
    EXPECT_EQ(seen, std::vector<std::string>{"onErrorReceived:session inconnue"});
    EXPECT_EQ(server->requests().size() - before, 1u);
}

// A failing call is tried again at most three times, a second apart, and its error is reported
// once, whether the service answers with a fault or the exchange itself fails.
TEST_F(DataEchangeTest, FailuresAreRetriedThreeTimesThenReportedOnce) {
    struct Case {
        const char* name;
        std::string faults;
        bool faultReply;
    };
    // In the first case the server delivers a reply marked as a fault; in the second it answers
    // with status 500 whatever the reply file holds.
    const Case cases[] = {
        {"fault", "{}", true},
        {"HTTP 500", R"({"/gateway": {"mode": "status", "status": 500}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server->setFaults(c.faults).ok());
        Value fault = Value::object();
        fault.set("description", "indisponible");
        reply({c.faultReply, fault, "indisponible"});
        seen.clear();
        const std::size_t before = server->requests().size();
        auto echange = client(server->url("/gateway"));
        const int64_t start = loop.nowMs();
        echange->getUserStats();
        pump(1, 10);
        ASSERT_EQ(seen.size(), 1u);
        // Only the start is compared, as the text after the colon may differ between the two
        // cases.
        EXPECT_EQ(seen[0].rfind("onErrorReceived:", 0), 0u) << seen[0];
        // One first try and three retries make 4 requests, with three delays between them.
        EXPECT_EQ(server->requests().size() - before, 4u);
        EXPECT_EQ(echange->attempts(), 4);
        EXPECT_GE(loop.nowMs() - start, 3 * DataEchange::kRetryDelayMs);
        // Nothing more comes.
        pump(2, 5);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(server->requests().size() - before, 4u);
    }
}

TEST_F(DataEchangeTest, WithoutAGatewayNothingLeavesTheDevice) {
    const std::size_t before = server->requests().size();
    auto echange = client("");
    echange->sendMessMoniteur(Value::object());
    EXPECT_TRUE(seen.empty());
    // The error is not sent from inside the call but on the next turn of the loop, with no time
    // needing to pass, so a caller can finish its own work first.
    loop.advance(0);
    EXPECT_EQ(seen, std::vector<std::string>{std::string("onErrorReceived:") + DataEchange::kNoGateway});
    // Ten seconds would cover all three retries, so a count still at 1 shows that a missing
    // gateway is not retried.
    loop.advance(10000);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(server->requests().size(), before);
}

}  // namespace
}  // namespace qcmdata
