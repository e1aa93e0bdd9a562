#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace tools {

// Serves a folder over HTTPS with nginx from the system, the way a plain static web server or a
// CDN serves the packs: byte ranges, If-Range, ETag and Last-Modified as nginx does them by
// default. It runs unprivileged in the foreground as one process, from a configuration in a
// temporary folder (its own throw-away certificate, logs, pid and temp paths there), bound to
// 127.0.0.1 on a free port, and is stopped with the object. The folder is served as it is:
// tests change files in it while the server runs.
class NginxServer {
  public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";
    // "/slow/" + path serves the same file at this rate, so that a test can cut a download
    // part way through.
    static constexpr int kSlowBytesPerSecond = 256 * 1024;

    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Whether nginx is installed (tests skip without it).
    static bool available();

    platform::Status start(const std::string& root);
    void stop();

    int port() const { return _port; }
    // "https://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    const std::string& caFile() const { return _caFile; }
    const std::string& folder() const { return _folder; }

    // One line per request answered so far, in the order nginx finished them: the path, the
    // status, the "Range" and "If-Range" headers in quotes ("-" when absent; a quote inside
    // shows as \x22), then the body bytes sent.
    std::vector<std::string> requests() const;

  private:
    platform::Status launch();

    std::string _folder;
    std::string _root;
    std::string _caFile;
    pid_t _pid = -1;
    int _port = 0;
};

}  // namespace tools
