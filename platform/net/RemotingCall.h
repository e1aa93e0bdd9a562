#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpStream.h"
#include "platform/net/NetStatusEvent.h"
#include "platform/net/RemotingFaultEvent.h"
#include "platform/net/RemotingResultEvent.h"

namespace platform {

class RemotingService;

// One call in flight. It sends "result" or "fault" once the service has answered; a call that
// got no answer (the gateway unreachable, an HTTP error, a reply that does not decode) sends
// nothing itself: its service reports it with a "netStatus" event instead.
class RemotingCall : public EventDispatcher {
  public:
    RemotingCall(EventLoop& loop, std::string procedure, std::vector<Value> arguments);
    ~RemotingCall() override;

    const std::string& procedure() const { return _procedure; }
    const std::vector<Value>& arguments() const { return _arguments; }
    bool pending() const { return _pending; }
    // Abandons the call: nothing is sent afterwards.
    void cancel();

  private:
    friend class RemotingService;

    Status send(const std::string& gateway, const std::string& responseUri, RemotingService* service);
    void onStatus(Event& event);
    void onProgress(Event& event);
    void onComplete(Event& event);
    void onError(Event& event);
    void fail(const std::string& why);

    HttpStream _stream;
    std::string _procedure;
    std::vector<Value> _arguments;
    std::string _responseUri;
    RemotingService* _service = nullptr;
    Bytes _reply;
    int _status = 0;
    bool _pending = false;
};

}  // namespace platform
