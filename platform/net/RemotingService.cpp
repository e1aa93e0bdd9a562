#include "platform/net/RemotingService.h"

#include <algorithm>

namespace platform {

RemotingService::RemotingService(std::string gateway, std::string serviceName, EventLoop& loop)
    : _loop(loop), _gateway(std::move(gateway)), _serviceName(std::move(serviceName)) {}

RemotingService::~RemotingService() {
    close();
}

std::shared_ptr<RemotingCall> RemotingService::call(const std::string& method, std::vector<Value> arguments) {
    auto call = std::make_shared<RemotingCall>(_loop, _serviceName + "." + method, std::move(arguments));
    Status sent = call->send(_gateway, "/" + std::to_string(_nextResponse++), this);
    if (sent) {
        _pending.push_back(call);
    } else {
        // Reported like any other failed call: as an event, never from inside call().
        std::string why = sent.error().describe();
        _loop.callLater(
            0,
            [this, why] {
                NetStatusEvent status(NetStatusEvent::CALL_FAILED, "error", why);
                dispatchEvent(status);
            },
            lifeToken());
    }
    return call;
}

void RemotingService::close() {
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& call : pending) {
        call->cancel();
    }
}

void RemotingService::callEnded(RemotingCall& call) {
    std::erase_if(_pending, [&](const auto& p) { return p.get() == &call; });
}

void RemotingService::callFailed(RemotingCall& call, const std::string& why) {
    auto keep = pin();
    callEnded(call);
    NetStatusEvent status(NetStatusEvent::CALL_FAILED, "error", why);
    dispatchEvent(status);
}

}  // namespace platform
