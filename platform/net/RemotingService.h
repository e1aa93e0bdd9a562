#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetStatusEvent.h"
#include "platform/net/RemotingCall.h"

namespace platform {

// A remote service reached over AMF remoting: each call is an HTTP POST to the gateway of an
// AMF0 packet whose one body names "service.method" and carries the arguments as AMF3 values.
// The call object reports the result or the fault; failures of the exchange itself arrive here
// as "netStatus" events. Nothing is retried: the caller decides.
class RemotingService : public EventDispatcher {
  public:
    // Replies larger than this are refused.
    static constexpr size_t kMaxReplyBytes = 16 * 1024 * 1024;

    RemotingService(std::string gateway, std::string serviceName, EventLoop& loop = mainLoop());
    ~RemotingService() override;

    // Calls serviceName + "." + method. The call is sent at once; a request that cannot be
    // sent (a gateway that is not an http or https URL, arguments that cannot be encoded) is
    // reported as a "netStatus" event on the next turn of the loop.
    std::shared_ptr<RemotingCall> call(const std::string& method, std::vector<Value> arguments = {});
    // Abandons every pending call; nothing is sent afterwards.
    void close();
    // The low-speed limit of the calls sent from now on (HttpRequest): a call whose reply
    // arrives slower fails as a "netStatus" event. 0 seconds for no limit.
    void setLowSpeedLimit(std::uint64_t bytesPerSecond, int seconds) {
        _lowSpeedBytes = bytesPerSecond;
        _lowSpeedSeconds = seconds;
    }
    std::uint64_t lowSpeedBytes() const { return _lowSpeedBytes; }
    int lowSpeedSeconds() const { return _lowSpeedSeconds; }

    const std::string& gateway() const { return _gateway; }
    const std::string& serviceName() const { return _serviceName; }

  private:
    friend class RemotingCall;
    void callFailed(RemotingCall& call, const std::string& why);
    void callEnded(RemotingCall& call);

    EventLoop& _loop;
    std::string _gateway;
    std::string _serviceName;
    std::uint64_t _lowSpeedBytes = HttpRequest().lowSpeedBytes;
    int _lowSpeedSeconds = HttpRequest().lowSpeedSeconds;
    std::vector<std::shared_ptr<RemotingCall>> _pending;
    int _nextResponse = 1;
};

}  // namespace platform
