#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "src/qcmdata/DataEchangeEvent.h"

namespace platform {
class Event;
class RemotingCall;
class RemotingService;
}  // namespace platform

namespace qcmdata {

// The client of the remote quiz service, over AMF remoting: it fetches a configuration, a series
// or the learner's history, sends a run's statistics or a message to an instructor, and keeps a
// session alive. Results and errors come back as DataEchangeEvent events on the client.
//
// One call is followed at a time, the last one made: a new call replaces it. A result carrying an
// `error` member ends the call with "onErrorReceived" and the value. A fault, or a failure of the
// exchange itself ("netStatus" of the connection), issues the call again, at most kMaxRetries
// times, kRetryDelayMs apart; when the last attempt fails too, "onErrorReceived" is sent once,
// with the fault's description or what failed. With no gateway (an empty address) nothing leaves
// the device: every call fails at once, without retrying, with "onErrorReceived" on the next turn
// of the loop. Nothing is ever sent from inside a call.
class DataEchange : public platform::EventDispatcher {
  public:
    static constexpr int kMaxRetries = 3;
    static constexpr int64_t kRetryDelayMs = 1000;
    static constexpr const char* kNoGateway = "no remote quiz service is configured";

    DataEchange(std::string pGateway, std::string pServiceName,
                platform::EventLoop& pLoop = platform::mainLoop());
    ~DataEchange() override;

    // The gateway address given to the last client made.
    static inline std::string _gateway;
    // The last series text received by getSerie.
    static inline std::string _xmlSerie;
    // Never set or read.
    static inline std::string _urlbasemedias;

    // The remote method names, by the keys getSerie, sendToMoniteur, sendUserStats,
    // getUserStats and refreshSession; the host fills them from the configuration.
    std::map<std::string, std::string> _methodesRef;

    // "getConf", whatever _methodesRef says; "onConfReceived" with the result's conf.
    void getConf();
    // "onSerieReceived" with the result's serie, kept in _xmlSerie.
    void getSerie();
    // "onDataSended" with the whole result.
    void sendAndLoadStats(platform::Value pData);
    // "onRetourMonit" with the result's etat.
    void sendMessMoniteur(platform::Value pData);
    // "onFistoReceived" with the result's historique.
    void getUserStats();
    // Nobody listens to its answer, and it is not followed or retried.
    void refreshSession();

    // Attempts made for the call followed now, the first one included (tests and traces).
    int attempts() const { return _attempts; }

  private:
    enum class Operation { GetConf, GetSerie, SendStats, SendMess, GetUserStats };

    void start(Operation pOperation, std::optional<platform::Value> pArgument);
    void issue();
    std::string methodOf(Operation pOperation) const;
    void onResult(platform::Event& pEvent);
    void onFault(platform::Event& pEvent);
    void onNetStatus(platform::Event& pEvent);
    void failed(const std::string& pWhy);
    void sendError(platform::Value pWhy);
    void dropCall();

    platform::EventLoop& _loop;
    std::unique_ptr<platform::RemotingService> _service;
    std::shared_ptr<platform::RemotingCall> _call;
    std::optional<Operation> _lastCall;
    std::optional<platform::Value> _lastArgument;
    int _attempts = 0;
    platform::CallHandle _retry = 0;
};

}  // namespace qcmdata
