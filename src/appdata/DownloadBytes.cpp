#include "src/appdata/DownloadBytes.h"

#include <charconv>

#include "platform/core/TraceLog.h"
#include "platform/events/IoErrorEvent.h"
#include "platform/events/Timer.h"
#include "platform/events/TimerEvent.h"
#include "platform/net/HttpStatusEvent.h"
#include "platform/net/HttpStream.h"
#include "platform/net/NetError.h"
#include "platform/net/ProgressEvent.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/OutputProgressEvent.h"
#include "src/appdata/DownloadErrorEvent.h"

namespace appdata {

using platform::Event;
using platform::FileSystem;
using platform::HttpHeaders;
using platform::trace;

namespace {

std::string_view trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool isPrintable(std::string_view text, unsigned char lowest) {
    for (unsigned char c : text) {
        if (c < lowest || c > 0x7E) {
            return false;
        }
    }
    return true;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string formEncoded(const DownloadBytes::UrlVariables& variables) {
    std::string out;
    for (const auto& [name, value] : variables) {
        if (!out.empty()) {
            out += '&';
        }
        out += percentEncoded(name) + "=" + percentEncoded(value);
    }
    return out;
}

// The cause of a failed transfer, from the code the HTTP stream gives it.
DownloadFailure::Cause causeOf(const std::string& code) {
    using Cause = DownloadFailure::Cause;
    if (code == platform::NetError::TLS) {
        return Cause::Tls;
    }
    if (code == platform::NetError::CONNECT) {
        return Cause::Refused;
    }
    if (code == platform::NetError::PARTIAL) {
        return Cause::ShortBody;
    }
    if (code == platform::NetError::STALLED) {
        return Cause::Stalled;
    }
    return Cause::Network;
}

}  // namespace

DownloadBytes::DownloadBytes(platform::EventLoop& loop)
    : _loop(loop),
      _stream(std::make_shared<platform::HttpStream>(loop)),
      _fileStream(std::make_shared<platform::FileStream>(loop)),
      _retryTimer(
          std::make_shared<platform::Timer>(loop, static_cast<double>(inactivityTimeBeforeRetry), 1)) {
    _stream->addEventListener(Event::OPEN, this, &DownloadBytes::onOpen);
    _stream->addEventListener(platform::HttpStatusEvent::HTTP_RESPONSE_STATUS, this,
                              &DownloadBytes::onStatus);
    _stream->addEventListener(platform::ProgressEvent::PROGRESS, this, &DownloadBytes::onData);
    _stream->addEventListener(Event::COMPLETE, this, &DownloadBytes::onResponseEnd);
    _stream->addEventListener(platform::IoErrorEvent::IO_ERROR, this, &DownloadBytes::onNetworkError);
    _fileStream->addEventListener(platform::OutputProgressEvent::OUTPUT_PROGRESS, this,
                                  &DownloadBytes::onFileProgress);
    _fileStream->addEventListener(platform::IoErrorEvent::IO_ERROR, this, &DownloadBytes::onFileError);
    _retryTimer->addEventListener(platform::TimerEvent::TIMER, this, &DownloadBytes::onRetry);
}

DownloadBytes::~DownloadBytes() {
    close();
}

void DownloadBytes::ini(const std::string& formUrl, const std::string& toFileTmp,
                        const std::string& toFileDest, const UrlVariables& pVar, const std::string& pMethod,
                        const std::string& pUrlFallBack) {
    if (_state.phase != Phase::Idle) {
        trace("error: a download object serves one download; ini() was called again");
        return;
    }
    _state.phase = Phase::Running;
    _url = formUrl;
    _file = toFileTmp;
    _fileDest = toFileDest;
    _urlVar = pVar;
    _urlRqtMethod = pMethod;
    _urlFallBack = pUrlFallBack;
    const bool existed = FileSystem::exists(_file) && !FileSystem::isDirectory(_file);
    if (!existed) {
        // A validator without its partial file belongs to nothing.
        dropValidator();
    }
    _fileStream->openAsync(_file);
    sendRequest(existed);
}

void DownloadBytes::close() {
    if (_state.phase == Phase::Closed) {
        return;
    }
    _state.phase = Phase::Closed;
    _stream->removeEventListenersOf(this);
    _fileStream->removeEventListenersOf(this);
    _retryTimer->removeEventListenersOf(this);
    _retryTimer->stop();
    _fileStream->close();
    _stream->close();
}

void DownloadBytes::test() const {
    trace("download: the partial file " + _file + " holds " + std::to_string(partialSize()) + " bytes");
}

void DownloadBytes::sendRequest(bool withRange) {
    _state.stage = EndStage::Write;
    _state.answer = Answer::Waiting;
    _state.total.reset();
    _state.sentValidator.clear();
    _bytesInStream = 0;
    // The range must start where the bytes on disk end: a write still queued from the last
    // answer is let through (close waits for it) before the file's size is read.
    if (!_fileStream->isOpen() || _state.disk == Disk::Failed || _fileStream->bytesPending() > 0) {
        _fileStream->close();
        if (_state.disk == Disk::Failed) {
            _state.disk = Disk::Busy;
        }
        _fileStream->openAsync(_file);
    }
    platform::HttpRequest request;
    request.url = _url;
    request.method = _urlRqtMethod;
    if (!_urlVar.empty()) {
        if (_urlRqtMethod == "GET") {
            request.url += (request.url.find('?') == std::string::npos ? "?" : "&") + formEncoded(_urlVar);
        } else {
            std::string body = formEncoded(_urlVar);
            request.body.assign(body.begin(), body.end());
            request.contentType = "application/x-www-form-urlencoded";
        }
    }
    if (withRange) {
        _currentBytePos = partialSize();
        request.headers.add("Range", "bytes=" + std::to_string(_currentBytePos) + "-");
        if (std::string validator = storedValidator(); _currentBytePos > 0 && !validator.empty()) {
            request.headers.add("If-Range", validator);
            _state.sentValidator = validator;
        }
    } else {
        // A whole-file answer is written from byte 0, so the partial file must be empty.
        if (partialSize() > 0 && !emptyPartialFile()) {
            fail({Cause::File, 0, "the partial file " + _file + " could not be emptied"});
            return;
        }
        _currentBytePos = 0;
    }
    _state.bodyStart = _currentBytePos;
    ++_requestCount;
    trace("download: " + request.method + " " + request.url +
          (withRange ? " from byte " + std::to_string(_currentBytePos) : std::string()));
    if (platform::Status sent = _stream->load(request); !sent) {
        trace("error: download: " + sent.error().describe());
    }
    restartTimer();
}

void DownloadBytes::restartTimer() {
    _retryTimer->reset();
    _retryTimer->start();
}

void DownloadBytes::onOpen(Event&) {
    if (!active()) {
        return;
    }
    if (_state.disk != Disk::Failed) {
        _state.disk = Disk::Ready;
    }
}

void DownloadBytes::onStatus(platform::HttpStatusEvent& event) {
    if (!active()) {
        return;
    }
    auto keep = pin();
    if (event.status == 416) {
        onRangeRefused(event.headers);
        return;
    }
    if (event.status != 200 && event.status != 206) {
        trace("error: download of " + _url + ": status " + std::to_string(event.status));
        noteFailure({Cause::HttpStatus, event.status, {}});
        _state.answer = Answer::Unused;
        closeHttp();
        return;
    }
    readTotals(event.status, event.headers);
}

bool DownloadBytes::readTotals(int status, const HttpHeaders& headers) {
    uint64_t total = 0;
    bool known = false;
    std::optional<ContentRange> range;
    // The total of "Content-Range" wins whatever the order of the two fields.
    for (const auto& [name, value] : headers) {
        if (HttpHeaders::sameName(name, "Content-Length")) {
            std::optional<uint64_t> length = parseByteCount(value);
            known = length.has_value();
            total = length.value_or(0);
        } else if (HttpHeaders::sameName(name, "Content-Range")) {
            range = parseContentRange(value);
            known = range && range->total;
            total = known ? *range->total : 0;
            break;
        }
    }
    if (status == 206 && !_state.sentValidator.empty() && validatorOf(headers) != _state.sentValidator) {
        // A server that ignores If-Range sends the rest of another version of the file; joined to
        // the bytes already here it would match neither version.
        const std::string now = validatorOf(headers);
        restartFromZero("the file changed on the server (" + _state.sentValidator + ", now " +
                        (now.empty() ? std::string("no validator") : now) + ")");
        return false;
    }
    if (status == 206 && (!range || !range->first || *range->first != _state.bodyStart || !known)) {
        trace("error: download of " + _url +
              ": a partial answer that does not continue the partial file at byte " +
              std::to_string(_state.bodyStart) + " is not used");
        noteFailure({Cause::BadAnswer, status, "the range does not continue the partial file"});
        _state.answer = Answer::Unused;
        closeHttp();
        return false;
    }
    if (status == 200 && _state.bodyStart > 0) {
        // The whole file came instead of the range asked for (or the file changed on the
        // server): it is written from byte 0, never after the bytes already there.
        trace("download of " + _url + ": the whole file came back; the partial file starts again");
        if (!emptyPartialFile()) {
            fail({Cause::File, 0, "the partial file " + _file + " could not be emptied"});
            return false;
        }
        _state.bodyStart = 0;
    }
    if (known) {
        _state.total = total;
    }
    _state.answer = Answer::Receiving;
    if (std::string validator = validatorOf(headers); !validator.empty()) {
        storeValidator(validator);
    }
    if (known && total > _maxBytesTot) {
        fail({Cause::TooLarge, 0,
              "the file announces " + std::to_string(total) + " bytes, more than the " +
                  std::to_string(_maxBytesTot) + " allowed"});
        return false;
    }
    if (known && _currentBytePos > total) {
        closeHttp();
        closeFile();
        if (platform::Status removed = FileSystem::removeFile(_file); !removed) {
            trace("error: " + removed.error().describe());
        }
        dropValidator();
        fail({Cause::PartialTooLong, 0,
              std::to_string(_currentBytePos) + " bytes, the file " + std::to_string(total)});
        return false;
    }
    return true;
}

void DownloadBytes::restartFromZero(const std::string& why) {
    trace("download of " + _url + ": " + why + "; the partial file starts again from byte 0");
    closeHttp();
    if (!emptyPartialFile()) {
        fail({Cause::File, 0, "the partial file " + _file + " could not be emptied"});
        return;
    }
    sendRequest(false);
}

void DownloadBytes::onRangeRefused(const HttpHeaders& headers) {
    _state.answer = Answer::Unused;
    closeHttp();
    std::optional<ContentRange> range;
    if (const std::string* value = headers.find("Content-Range")) {
        range = parseContentRange(*value);
    }
    const uint64_t size = partialSize();
    if (range && range->total && *range->total == size && size > 0 && size <= _maxBytesTot) {
        // The range starts at the end of the file: the partial file is the whole file, left by
        // an interrupted finish.
        trace("download of " + _url + ": the partial file is already complete");
        _state.total = size;
        _currentBytePos = size;
        _retryTimer->stop();
        finish();
        return;
    }
    trace("download of " + _url + ": range refused; the next retry loads the whole file");
    noteFailure({Cause::RangeRefused, 416, {}});
    if (!emptyPartialFile()) {
        fail({Cause::File, 0, "the partial file " + _file + " could not be emptied"});
        return;
    }
    _state.next = NextRequest::WholeFile;
}

void DownloadBytes::onData(Event&) {
    if (!active()) {
        return;
    }
    auto keep = pin();
    _bytesInStream = _stream->bytesAvailable();
    restartTimer();
    if (!sendEvent(ON_PROGRESS)) {
        return;
    }
    if (_state.disk == Disk::Ready) {
        writeStep(false);
    }
}

void DownloadBytes::writeStep(bool atEnd) {
    // Bytes of an answer whose status was not accepted never reach the file.
    if (!answerUsed()) {
        return;
    }
    const uint64_t waiting = _stream->bytesAvailable();
    if (!(waiting > kWriteThreshold || (atEnd && waiting > 0))) {
        return;
    }
    uint64_t take = waiting;
    bool excess = false;
    if (_state.total) {
        const uint64_t room = *_state.total > _currentBytePos ? *_state.total - _currentBytePos : 0;
        excess = take > room;
        take = std::min(take, room);
    } else if (_currentBytePos + take > _maxBytesTot) {
        fail({Cause::TooLarge, 0,
              "the file grows past the " + std::to_string(_maxBytesTot) + " bytes allowed"});
        return;
    }
    if (take > 0) {
        platform::Bytes data = _stream->readBytes(static_cast<size_t>(take));
        _currentBytePos += data.size();
        _state.disk = Disk::Busy;
        _fileStream->writeBytes(std::move(data));
    }
    if (!excess) {
        return;
    }
    // Bytes past the announced total belong to no version of the file: they are dropped and
    // the answer counts as ended.
    trace("error: download of " + _url + ": the answer is longer than announced; the bytes past " +
          std::to_string(bytesTot()) + " are dropped");
    _stream->readBytes();
    closeHttp();
    _bytesInStream = 0;
    endAnswer();
    _state.stage = EndStage::WriteEnd;
    if (_state.disk == Disk::Ready) {
        endCheck();
    }
}

void DownloadBytes::onResponseEnd(Event&) {
    if (!active()) {
        return;
    }
    auto keep = pin();
    endAnswer();
    if (_state.disk == Disk::Ready) {
        endCheck();
    } else {
        _state.stage = EndStage::WriteEnd;
    }
}

void DownloadBytes::onNetworkError(platform::IoErrorEvent& event) {
    if (!active()) {
        return;
    }
    auto keep = pin();
    trace("download of " + _url + " interrupted: " + event.text);
    noteFailure({causeOf(event.code), 0, event.text});
    closeHttp();
    // What arrived before the failure is a good continuation of the file: the end check writes
    // it, and the retry resumes after it.
    endAnswer();
    if (_state.disk == Disk::Ready) {
        endCheck();
    } else {
        _state.stage = EndStage::WriteEnd;
    }
}

void DownloadBytes::onFileProgress(platform::OutputProgressEvent& event) {
    if (!active()) {
        return;
    }
    auto keep = pin();
    restartTimer();
    if (_state.disk != Disk::Failed) {
        _state.disk = Disk::Ready;
    }
    if (event.bytesPending != 0) {
        return;
    }
    if (_state.stage == EndStage::WriteEnd) {
        endCheck();
    } else if (_state.stage == EndStage::RenameClose) {
        finish();
    } else if (_state.disk == Disk::Ready) {
        // The bytes that came while the disk was busy are written now: the stream stops taking
        // data once enough waits unread, so no arrival of data may come to write them.
        writeStep(false);
    }
}

void DownloadBytes::onFileError(platform::IoErrorEvent& event) {
    if (!active()) {
        return;
    }
    // The writes after a failed one are dropped: the answer is abandoned, and the retry opens
    // the file again and resumes from what reached the disk.
    trace("error: download into " + _file + ": " + event.text);
    noteFailure({Cause::File, 0, event.text});
    _state.disk = Disk::Failed;
    closeHttp();
}

void DownloadBytes::endCheck() {
    const uint64_t size = partialSize();
    const uint64_t waiting = _stream->bytesAvailable();
    if (_state.total && size + waiting == *_state.total) {
        _retryTimer->stop();
        if (waiting > 0) {
            writeStep(true);
            _state.stage = EndStage::RenameClose;
        } else {
            finish();
        }
        return;
    }
    _state.stage = EndStage::WriteEnd;
    if (_state.answer == Answer::Ended) {
        noteFailure(_state.total ? DownloadFailure{Cause::ShortBody, 0,
                                                   std::to_string(size + waiting) + " of " +
                                                       std::to_string(*_state.total) + " bytes"}
                                 : DownloadFailure{Cause::BadAnswer, 0, "the answer gives no length"});
    }
    if (_state.answer == Answer::Ended && waiting > 0 && _state.disk == Disk::Ready) {
        // The answer ended short: what it brought is kept, and the retry resumes after it.
        writeStep(true);
    }
}

void DownloadBytes::finish() {
    _retryTimer->stop();
    closeHttp();
    closeFile();
    if (const uint64_t size = partialSize(); size != bytesTot()) {
        trace("error: download of " + _url + ": the partial file holds " + std::to_string(size) +
              " bytes, not " + std::to_string(bytesTot()));
        _fileStream->openAsync(_file);
        _state.stage = EndStage::WriteEnd;
        restartTimer();
        return;
    }
    if (platform::Status moved = FileSystem::move(_file, _fileDest, true); !moved) {
        fail({Cause::File, 0, "the finished file could not be moved: " + moved.error().describe()});
        return;
    }
    dropValidator();
    _state.phase = Phase::Completed;
    trace("download of " + _url + " complete: " + std::to_string(bytesTot()) + " bytes in " + _fileDest);
    sendEvent(ON_COMPLETE);
}

void DownloadBytes::onRetry(Event&) {
    if (!active()) {
        return;
    }
    auto keep = pin();
    closeHttp();
    if (_state.answer == Answer::Waiting || _state.answer == Answer::Receiving) {
        noteFailure({Cause::Stalled, 0,
                     "nothing for " + std::to_string(inactivityTimeBeforeRetry / 1000) + " s after byte " +
                         std::to_string(_currentBytePos)});
    }
    if (_retryCount >= retryLimit) {
        const std::string line = "gave up after " + std::to_string(retryLimit) +
                                 " retries; the last cause: " + _lastFailure.describe();
        sendError(line, _lastFailure);
        return;
    }
    ++_retryCount;
    trace("download: retry " + std::to_string(_retryCount) + " of " + _url);
    const bool toFallback = _retryCount >= kFallbackRetry && !_urlFallBack.empty();
    const bool wholeFile = _state.next == NextRequest::WholeFile;
    _state.next = NextRequest::Resume;
    if (!toFallback && !wholeFile && _state.disk == Disk::Ready && _stream->bytesAvailable() > 0) {
        // What arrived before the stall continues the file: it is kept, and the range starts
        // after it.
        writeStep(true);
        if (!active()) {
            return;
        }
    }
    if (toFallback) {
        _url = _urlFallBack;
        _urlFallBack.clear();
        // Another server's file is never spliced onto this one's bytes.
        if (!emptyPartialFile()) {
            fail({Cause::File, 0, "the partial file " + _file + " could not be emptied"});
            return;
        }
        sendRequest(false);
    } else if (wholeFile) {
        sendRequest(false);
    } else {
        sendRequest(true);
    }
}

void DownloadBytes::noteFailure(DownloadFailure why) {
    _lastFailure = std::move(why);
}

void DownloadBytes::fail(DownloadFailure why) {
    std::string line = why.describe();
    sendError(line, std::move(why));
}

void DownloadBytes::sendError(const std::string& line, DownloadFailure why) {
    trace("error: download of " + _url + ": " + line);
    _lastFailure = std::move(why);
    _state.phase = Phase::Failed;
    _retryTimer->stop();
    closeHttp();
    // Writes still queued finish, but nothing follows them: the owner closes the object.
    _fileStream->removeEventListenersOf(this);
    auto keep = pin();
    DownloadErrorEvent event(ON_ERROR, _lastFailure);
    dispatchEvent(event);
}

bool DownloadBytes::emptyPartialFile() {
    closeFile();
    if (FileSystem::exists(_file)) {
        if (platform::Status removed = FileSystem::removeFile(_file); !removed) {
            trace("error: " + removed.error().describe());
            return false;
        }
    }
    dropValidator();
    _fileStream->openAsync(_file);
    if (_state.disk == Disk::Failed) {
        _state.disk = Disk::Busy;
    }
    _currentBytePos = 0;
    return true;
}

void DownloadBytes::closeHttp() {
    _stream->close();
}

void DownloadBytes::closeFile() {
    _fileStream->close();
}

uint64_t DownloadBytes::partialSize() const {
    return FileSystem::size(_file).valueOr(0);
}

std::string DownloadBytes::storedValidator() const {
    platform::Result<std::string> text = FileSystem::readText(validatorPath());
    if (!text || text->empty() || text->size() > kMaxValidatorLength || !isPrintable(*text, 0x20)) {
        return {};
    }
    return *text;
}

void DownloadBytes::storeValidator(const std::string& validator) {
    if (storedValidator() == validator) {
        return;
    }
    if (platform::Status written = FileSystem::writeText(validatorPath(), validator); !written) {
        trace("error: " + written.error().describe());
    }
}

void DownloadBytes::dropValidator() {
    if (_file.empty() || !FileSystem::exists(validatorPath())) {
        return;
    }
    if (platform::Status removed = FileSystem::removeFile(validatorPath()); !removed) {
        trace("error: " + removed.error().describe());
    }
}

bool DownloadBytes::sendEvent(const char* type) {
    auto keep = pin();
    dispatchEvent(Event(type));
    return _state.phase != Phase::Closed;
}

void DownloadBytes::endAnswer() {
    _state.answer = answerUsed() ? Answer::Ended : Answer::Unused;
}

std::optional<uint64_t> DownloadBytes::parseByteCount(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<DownloadBytes::ContentRange> DownloadBytes::parseContentRange(std::string_view text) {
    text = trimmed(text);
    if (text.size() < 6 || !HttpHeaders::sameName(text.substr(0, 5), "bytes") ||
        (text[5] != ' ' && text[5] != '\t')) {
        return std::nullopt;
    }
    text = trimmed(text.substr(6));
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view span = text.substr(0, slash);
    const std::string_view size = text.substr(slash + 1);
    ContentRange range;
    if (size != "*") {
        range.total = parseByteCount(size);
        if (!range.total) {
            return std::nullopt;
        }
    }
    if (span != "*") {
        const size_t dash = span.find('-');
        if (dash == std::string_view::npos) {
            return std::nullopt;
        }
        range.first = parseByteCount(span.substr(0, dash));
        range.last = parseByteCount(span.substr(dash + 1));
        if (!range.first || !range.last || *range.first > *range.last ||
            (range.total && *range.last >= *range.total)) {
            return std::nullopt;
        }
    } else if (!range.total) {
        return std::nullopt;
    }
    return range;
}

std::string DownloadBytes::validatorOf(const HttpHeaders& headers) {
    if (const std::string* tag = headers.find("ETag")) {
        std::string_view value = trimmed(*tag);
        // Only a strong entity tag may go into If-Range.
        if (value.size() >= 2 && value.size() <= kMaxValidatorLength && value.front() == '"' &&
            value.back() == '"' && isPrintable(value, 0x21) &&
            value.substr(1, value.size() - 2).find('"') == std::string_view::npos) {
            return std::string(value);
        }
    }
    if (const std::string* date = headers.find("Last-Modified")) {
        std::string_view value = trimmed(*date);
        if (!value.empty() && value.size() <= 64 && isPrintable(value, 0x20)) {
            return std::string(value);
        }
    }
    return {};
}

}  // namespace appdata
