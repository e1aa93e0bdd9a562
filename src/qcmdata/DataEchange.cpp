#include "src/qcmdata/DataEchange.h"

#include "platform/core/TraceLog.h"
#include "platform/net/NetStatusEvent.h"
#include "platform/net/RemotingCall.h"
#include "platform/net/RemotingFaultEvent.h"
#include "platform/net/RemotingResultEvent.h"
#include "platform/net/RemotingService.h"

namespace qcmdata {

using platform::Event;
using platform::Value;

DataEchange::DataEchange(std::string pGateway, std::string pServiceName, platform::EventLoop& pLoop)
    : _loop(pLoop) {
    _gateway = pGateway;
    if (!pGateway.empty()) {
        _service =
            std::make_unique<platform::RemotingService>(std::move(pGateway), std::move(pServiceName), pLoop);
        _service->addEventListener(platform::NetStatusEvent::NET_STATUS, this, &DataEchange::onNetStatus);
    }
}

DataEchange::~DataEchange() {
    // The retry is tied to this object's life token, so the loop drops it by itself; the loop
    // itself may already be gone when a host dies after it.
    dropCall();
}

void DataEchange::getConf() {
    start(Operation::GetConf, std::nullopt);
}

void DataEchange::getSerie() {
    start(Operation::GetSerie, std::nullopt);
}

void DataEchange::sendAndLoadStats(Value pData) {
    start(Operation::SendStats, std::move(pData));
}

void DataEchange::sendMessMoniteur(Value pData) {
    start(Operation::SendMess, std::move(pData));
}

void DataEchange::getUserStats() {
    start(Operation::GetUserStats, std::nullopt);
}

void DataEchange::refreshSession() {
    if (!_service) {
        return;
    }
    auto found = _methodesRef.find("refreshSession");
    if (found != _methodesRef.end()) {
        _service->call(found->second);
    }
}

std::string DataEchange::methodOf(Operation pOperation) const {
    const char* key = nullptr;
    switch (pOperation) {
        case Operation::GetConf:
            return "getConf";
        case Operation::GetSerie:
            key = "getSerie";
            break;
        case Operation::SendStats:
            key = "sendUserStats";
            break;
        case Operation::SendMess:
            key = "sendToMoniteur";
            break;
        case Operation::GetUserStats:
            key = "getUserStats";
            break;
    }
    auto found = _methodesRef.find(key);
    return found == _methodesRef.end() ? std::string() : found->second;
}

void DataEchange::start(Operation pOperation, std::optional<Value> pArgument) {
    _loop.cancel(_retry);
    dropCall();
    _lastCall = pOperation;
    _lastArgument = std::move(pArgument);
    _attempts = 0;
    if (!_service) {
        // Nothing may leave the device: the call fails at once, and is not tried again.
        _retry = _loop.callLater(
            0, [this] { sendError(Value(kNoGateway)); }, lifeToken());
        return;
    }
    issue();
}

void DataEchange::issue() {
    ++_attempts;
    std::vector<Value> arguments;
    if (_lastArgument) {
        arguments.push_back(*_lastArgument);
    }
    _call = _service->call(methodOf(*_lastCall), std::move(arguments));
    _call->addEventListener(platform::RemotingResultEvent::RESULT, this, &DataEchange::onResult);
    _call->addEventListener(platform::RemotingFaultEvent::FAULT, this, &DataEchange::onFault);
}

void DataEchange::dropCall() {
    if (_call) {
        _call->removeEventListenersOf(this);
        _call->cancel();
        _call.reset();
    }
}

void DataEchange::onResult(Event& pEvent) {
    auto& answer = static_cast<platform::RemotingResultEvent&>(pEvent);
    const Value result = answer.result;
    dropCall();
    if (result.has("error")) {
        platform::trace("Erreur retournee par le serveur: " + result.get("error").asString());
        sendError(result.get("error"));
        return;
    }
    const char* type = nullptr;
    Value data;
    switch (*_lastCall) {
        case Operation::GetConf:
            type = DataEchangeEvent::ON_GETCONF;
            data = result.get("conf");
            break;
        case Operation::GetSerie:
            type = DataEchangeEvent::ON_GETSERIE;
            data = result.get("serie");
            _xmlSerie = data.asString();
            break;
        case Operation::SendStats:
            type = DataEchangeEvent::ON_DATATSENDED;
            data = result;
            break;
        case Operation::SendMess:
            type = DataEchangeEvent::ON_RETOURMONIT;
            data = result.get("etat");
            break;
        case Operation::GetUserStats:
            type = DataEchangeEvent::ON_GETHISTORIQUE;
            data = result.get("historique");
            break;
    }
    DataEchangeEvent event(type, std::move(data));
    dispatchEvent(event);
}

void DataEchange::onFault(Event& pEvent) {
    failed(static_cast<platform::RemotingFaultEvent&>(pEvent).description);
}

void DataEchange::onNetStatus(Event& pEvent) {
    // The connection reports any call's failure; only the one followed, ended without an answer,
    // is tried again (a failed session refresh leaves it alone).
    if (!_call || _call->pending()) {
        return;
    }
    failed(static_cast<platform::NetStatusEvent&>(pEvent).description);
}

void DataEchange::failed(const std::string& pWhy) {
    dropCall();
    if (_attempts > kMaxRetries) {
        sendError(Value(pWhy));
        return;
    }
    platform::trace("remote quiz service: attempt " + std::to_string(_attempts) + " failed (" + pWhy +
                    "); trying again");
    _retry = _loop.callLater(
        kRetryDelayMs, [this] { issue(); }, lifeToken());
}

void DataEchange::sendError(Value pWhy) {
    DataEchangeEvent event(DataEchangeEvent::ON_ERROR, std::move(pWhy));
    dispatchEvent(event);
}

}  // namespace qcmdata
