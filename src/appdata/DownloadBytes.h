#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpHeaders.h"
#include "src/appdata/DownloadFailure.h"

namespace platform {
class FileStream;
class HttpStatusEvent;
class HttpStream;
class IoErrorEvent;
class OutputProgressEvent;
class Timer;
}  // namespace platform

namespace appdata {

// Downloads one file over HTTP into a partial file, then moves the finished file onto its
// destination. It resumes with a byte range from what the partial file holds, so it survives
// stalls, network errors and restarts of the application. Every retry is driven by one
// inactivity timer: 6 s without a request, an arrival of data or a reported write. It gives up
// after 10 retries, and from the 9th retry on it asks the fallback URL, starting that file from
// its first byte.
//
// The partial file only ever holds a prefix of one version of the file:
// - a 200 answer to a range request restarts the partial file from byte 0;
// - where the server gave a validator (a strong ETag, else Last-Modified), a resume sends it
//   in "If-Range", so that a file changed on the server comes whole instead of being spliced;
//   the validator is kept beside the partial file (partial file + ".validator") so that it
//   survives a restart; a 206 answer whose validator differs from the one sent, or that
//   carries none, comes from a server that ignored "If-Range": the partial file is emptied
//   and the whole file asked for at once;
// - a 206 answer that does not start where the partial file ends is not used;
// - nothing beyond the announced total is ever written.
// The destination is written only by the final move. The object knows nothing of packs:
// URL, partial file and destination are its arguments.
//
// Bytes go to the disk one write at a time, each taking all that waits once more than
// kWriteThreshold bytes do: at an arrival of data, and when the disk reports a write while
// bytes wait (a full stream takes no more data, so no arrival would come to write them).
// ON_ERROR carries the last cause of trouble seen, which the final trace line names too.
class DownloadBytes : public platform::EventDispatcher {
  public:
    // Plain events without payload; the owner reads currentBytePos, bytesInStream, bytesTot.
    static constexpr const char* ON_PROGRESS = "ON_DL_PROGRESS";
    static constexpr const char* ON_COMPLETE = "ON_DL_COMPLETE";
    // A DownloadErrorEvent with the last cause seen (also lastFailure()).
    static constexpr const char* ON_ERROR = "ON_DL_ERROR";

    static constexpr int64_t inactivityTimeBeforeRetry = 6000;
    static constexpr int retryLimit = 10;
    // The retry from which the fallback URL is asked.
    static constexpr int kFallbackRetry = 9;
    // Waiting bytes are handed to the disk only above this count, or at the end.
    static constexpr uint64_t kWriteThreshold = 51200;
    static constexpr uint64_t kDefaultMaxBytesTot = uint64_t{1} << 30;
    static constexpr size_t kMaxValidatorLength = 256;
    static constexpr const char* kValidatorSuffix = ".validator";

    // Request variables, sent as a URL-encoded form: in the query of a GET, as the body of a POST.
    using UrlVariables = std::vector<std::pair<std::string, std::string>>;

    // The end stage: downloading; the answer has ended and the end check waits for the disk;
    // the last bytes are being written and the file is moved when they are.
    enum class EndStage { Write, WriteEnd, RenameClose };
    // Where the object is in its life: Running from ini() to ON_COMPLETE (Completed) or
    // ON_ERROR (Failed); Closed once close() ran, whatever came before.
    enum class Phase { Idle, Running, Completed, Failed, Closed };
    // The answer to the present request: no status yet; a status that is not used (its bytes
    // never reach the file), or a transfer that ended without one; a used answer whose body
    // is arriving; a used answer whose body is over.
    enum class Answer { Waiting, Unused, Receiving, Ended };
    // The file stream: Busy while a write is handed over (and until the connection opens),
    // Ready for the next write, Failed once a write failed, until the file is opened again.
    enum class Disk { Busy, Ready, Failed };
    // What the next retry asks for: the rest of the partial file, or the whole file after the
    // partial file was emptied for a refused range.
    enum class NextRequest { Resume, WholeFile };

    // The whole state of a download. Each request starts a new answer (the answer, the end
    // stage, the total, where the body starts and the validator sent); the phase, the disk and
    // the next request outlive it.
    struct State {
        Phase phase = Phase::Idle;
        Answer answer = Answer::Waiting;
        Disk disk = Disk::Busy;
        EndStage stage = EndStage::Write;
        NextRequest next = NextRequest::Resume;
        // The whole file's size as the present answer gives it, once known.
        std::optional<uint64_t> total;
        // Where the body of the present answer starts in the file.
        uint64_t bodyStart = 0;
        // The validator the present request sent in "If-Range"; empty when it sent none.
        std::string sentValidator;
    };

    // "bytes first-last/total", any part of which may be "*" (left unset here).
    struct ContentRange {
        std::optional<uint64_t> first;
        std::optional<uint64_t> last;
        std::optional<uint64_t> total;
    };

    explicit DownloadBytes(platform::EventLoop& loop = platform::mainLoop());
    ~DownloadBytes() override;
    DownloadBytes(const DownloadBytes&) = delete;
    DownloadBytes& operator=(const DownloadBytes&) = delete;

    // Starts the download at once; one object serves one download.
    void ini(const std::string& formUrl, const std::string& toFileTmp, const std::string& toFileDest,
             const UrlVariables& pVar = {}, const std::string& pMethod = "POST",
             const std::string& pUrlFallBack = "");
    // Detaches every handler, stops the timer, closes the file and the HTTP stream. Nothing is
    // sent after it. The partial file stays for a later resume.
    void close();
    // Writes the partial file's present size to the trace log.
    void test() const;

    // Bytes of the file handed to the disk so far, counted from the start of the file.
    uint64_t currentBytePos() const { return _currentBytePos; }
    // Bytes received and not yet written, at the last arrival of data.
    uint64_t bytesInStream() const { return _bytesInStream; }
    // The whole file's size as the response headers give it; 0 until known.
    uint64_t bytesTot() const { return _state.total.value_or(0); }

    const std::string& url() const { return _url; }
    const std::string& urlFallBack() const { return _urlFallBack; }
    int retryCount() const { return _retryCount; }
    EndStage onProgressDoWhat() const { return _state.stage; }
    const State& state() const { return _state; }
    // The last cause of trouble seen so far; the cause of ON_ERROR once it was sent.
    const DownloadFailure& lastFailure() const { return _lastFailure; }
    // Requests sent so far, the first one included.
    int requestCount() const { return _requestCount; }

    // A total above this is refused with ON_ERROR; set it before ini().
    void setMaxBytesTot(uint64_t bytes) { _maxBytesTot = bytes; }

    // A header's decimal count: digits only, no sign, no overflow.
    static std::optional<uint64_t> parseByteCount(std::string_view text);
    // A "Content-Range" value in bytes; nothing when malformed or inconsistent.
    static std::optional<ContentRange> parseContentRange(std::string_view text);
    // The validator of a response to resume it with: a strong ETag, else Last-Modified; empty
    // when there is none that can be sent back safely.
    static std::string validatorOf(const platform::HttpHeaders& headers);

  private:
    void sendRequest(bool withRange);
    void restartTimer();
    void onOpen(platform::Event& event);
    void onStatus(platform::HttpStatusEvent& event);
    void onData(platform::Event& event);
    void onResponseEnd(platform::Event& event);
    void onNetworkError(platform::IoErrorEvent& event);
    void onFileProgress(platform::OutputProgressEvent& event);
    void onFileError(platform::IoErrorEvent& event);
    void onRetry(platform::Event& event);

    void onRangeRefused(const platform::HttpHeaders& headers);
    // Drops the partial file and asks for the whole file at once.
    void restartFromZero(const std::string& why);
    // Reads the totals of a 200 or 206 answer; false when the answer cannot be used.
    bool readTotals(int status, const platform::HttpHeaders& headers);
    void writeStep(bool atEnd);
    void endCheck();
    void finish();
    using Cause = DownloadFailure::Cause;
    // Remembers a cause of trouble that a retry may still overcome.
    void noteFailure(DownloadFailure why);
    // Ends the download with ON_ERROR for that cause.
    void fail(DownloadFailure why);
    void sendError(const std::string& line, DownloadFailure why);
    // Closes, deletes and reopens the partial file empty; false when it could not be emptied.
    bool emptyPartialFile();
    void closeHttp();
    void closeFile();
    uint64_t partialSize() const;
    std::string validatorPath() const { return _file + kValidatorSuffix; }
    std::string storedValidator() const;
    void storeValidator(const std::string& validator);
    void dropValidator();
    bool sendEvent(const char* type);
    // Neither closed nor ended by ON_COMPLETE or ON_ERROR.
    bool active() const { return _state.phase == Phase::Running; }
    // Whether the answer's bytes may be written.
    bool answerUsed() const { return _state.answer == Answer::Receiving || _state.answer == Answer::Ended; }
    // The answer is over: a used one has ended, any other is not used.
    void endAnswer();

    platform::EventLoop& _loop;
    std::shared_ptr<platform::HttpStream> _stream;
    std::shared_ptr<platform::FileStream> _fileStream;
    std::shared_ptr<platform::Timer> _retryTimer;

    std::string _url;
    std::string _urlFallBack;
    std::string _file;
    std::string _fileDest;
    UrlVariables _urlVar;
    std::string _urlRqtMethod = "POST";

    int _retryCount = 0;
    int _requestCount = 0;
    uint64_t _currentBytePos = 0;
    uint64_t _bytesInStream = 0;
    uint64_t _maxBytesTot = kDefaultMaxBytesTot;
    State _state;
    DownloadFailure _lastFailure;
};

}  // namespace appdata
