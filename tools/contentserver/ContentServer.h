#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace tools {

// Starts the local HTTPS content server on a free loopback port, with a fresh certificate
// authority and a server certificate for 127.0.0.1 and localhost, in a temporary folder that
// is removed when the server stops. Tests put files in root(), trust caFile() and set faults
// per path as a JSON object (see contentserver.py for the modes).
class ContentServer {
  public:
    ContentServer();
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // subjectAltNames overrides the names the certificate is made for, for tests of a
    // certificate that does not match the host.
    platform::Status start(const std::string& subjectAltNames = "");
    // Serves an existing folder instead of a fresh empty one (a headless script's "serve").
    platform::Status serve(const std::string& folder);
    void stop();

    int port() const { return _port; }
    // "https://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    const std::string& caFile() const { return _caFile; }
    const std::string& root() const { return _root; }
    const std::string& folder() const { return _folder; }

    // Writes a served file of the given size with a fixed byte pattern (byte i is i * 7 + 3).
    platform::Status makeFile(const std::string& name, size_t size) const;
    static std::string patternBytes(size_t offset, size_t size);

    // Replaces the fault table, e.g. R"({"/s1.db": {"mode": "stall", "after": 100}})".
    platform::Status setFaults(const std::string& json) const;
    // One raw JSON line per request received so far, oldest first.
    std::vector<std::string> requests() const;
    // The body of the POST logged on that line.
    static std::string postedBody(const std::string& requestLine);

  private:
    std::string _folder;
    std::string _root;
    std::string _served;
    std::string _caFile;
    pid_t _pid = -1;
    int _port = 0;
};

}  // namespace tools
