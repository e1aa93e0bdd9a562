#include "platform/net/RemotingCall.h"

#include "platform/core/TraceLog.h"
#include "platform/data/RemotingEnvelope.h"
#include "platform/net/RemotingService.h"

namespace platform {

RemotingCall::RemotingCall(EventLoop& loop, std::string procedure, std::vector<Value> arguments)
    : _stream(loop), _procedure(std::move(procedure)), _arguments(std::move(arguments)) {
    _stream.addEventListener(HttpStatusEvent::HTTP_RESPONSE_STATUS, this, &RemotingCall::onStatus);
    _stream.addEventListener(ProgressEvent::PROGRESS, this, &RemotingCall::onProgress);
    _stream.addEventListener(Event::COMPLETE, this, &RemotingCall::onComplete);
    _stream.addEventListener(IoErrorEvent::IO_ERROR, this, &RemotingCall::onError);
}

RemotingCall::~RemotingCall() {
    _stream.close();
}

Status RemotingCall::send(const std::string& gateway, const std::string& responseUri,
                          RemotingService* service) {
    _service = service;
    _responseUri = responseUri;
    RemotingRequest request;
    request.procedure = _procedure;
    request.responseUri = responseUri;
    request.arguments = _arguments;
    auto body = RemotingEnvelope::encodeRequest(request);
    if (!body) {
        return body.error();
    }
    HttpRequest post;
    post.url = gateway;
    post.method = "POST";
    post.contentType = "application/x-amf";
    post.body = std::move(*body);
    if (service) {
        post.lowSpeedBytes = service->lowSpeedBytes();
        post.lowSpeedSeconds = service->lowSpeedSeconds();
    }
    Status sent = _stream.load(post);
    _pending = sent.ok();
    return sent;
}

void RemotingCall::cancel() {
    _pending = false;
    _service = nullptr;
    _stream.close();
}

void RemotingCall::onStatus(Event& event) {
    _status = static_cast<HttpStatusEvent&>(event).status;
}

void RemotingCall::onProgress(Event&) {
    Bytes chunk = _stream.readBytes();
    if (_reply.size() + chunk.size() > RemotingService::kMaxReplyBytes) {
        _stream.close();
        fail("the reply is too large");
        return;
    }
    _reply.insert(_reply.end(), chunk.begin(), chunk.end());
}

void RemotingCall::onComplete(Event& event) {
    auto keep = pin();
    onProgress(event);
    if (!_pending) {
        return;
    }
    if (_status != 200) {
        fail("the gateway answered HTTP " + std::to_string(_status));
        return;
    }
    auto reply = RemotingEnvelope::decodeReply(_reply, _responseUri);
    if (!reply) {
        fail("the reply does not decode: " + reply.error().describe());
        return;
    }
    _pending = false;
    RemotingService* service = std::exchange(_service, nullptr);
    if (service) {
        service->callEnded(*this);
    }
    if (reply->fault) {
        RemotingFaultEvent fault(reply->faultDescription, reply->value);
        dispatchEvent(fault);
    } else {
        RemotingResultEvent result(reply->value);
        dispatchEvent(result);
    }
}

void RemotingCall::onError(Event& event) {
    auto keep = pin();
    fail(static_cast<IoErrorEvent&>(event).text);
}

void RemotingCall::fail(const std::string& why) {
    if (!_pending) {
        return;
    }
    _pending = false;
    trace("error: remoting call " + _procedure + " failed: " + why);
    if (RemotingService* service = std::exchange(_service, nullptr)) {
        service->callFailed(*this, why);
    }
}

}  // namespace platform
