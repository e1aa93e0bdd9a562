/*
 * Runs one nginx process for a test, from a temporary folder holding its certificate,
 * configuration and logs. Starting creates the folder, has a shell script make the certificates,
 * then tries up to five launches, each on a newly picked port with a rewritten configuration. A
 * launch counts as done once the port accepts a TCP connection. The process id, the folder and the
 * port are the shared state: stopping ends the process first, removes the folder next and resets
 * all three, so stopping again does nothing.
 */
#include "tools/contentserver/NginxServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

// The environment is passed on to posix_spawn explicitly; POSIX leaves declaring this variable to
// the program.
extern char** environ;

namespace tools {
namespace {

using platform::Status;

// Starts argv[0], which must be a full path because posix_spawn does not search PATH. The pointers
// borrow from argv and the list must end in a null pointer. The caller has to wait for the
// returned child; -1 means that it was not started.
pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

// Gives the command's exit code, or -1 when it could not be started or was ended by a signal. The
// wait is repeated when a signal interrupts it.
int runAndWait(const std::vector<std::string>& argv) {
    pid_t pid = spawn(argv);
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A loopback port that nothing listens on at the moment it is asked.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return 0;
    }
    // The port stays 0 in the zeroed address, which asks the kernel to pick one; getsockname then
    // reads back its choice. A result of 0 means failure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// Only the TCP handshake is tried, with no TLS, so true says that something listens on the port,
// not that a request would succeed.
bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Every occurrence of key in text replaced by value.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the key is not
    // replaced again and the loop ends.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// One process in the foreground, everything it writes in @FOLDER@, the folder @ROOT@ served at
// "/" and again, at a limited rate, at "/slow/".
constexpr const char* kConfig = R"(daemon off;
master_process off;
worker_processes 1;
pid @FOLDER@/nginx.pid;
error_log @FOLDER@/error.log warn;
events { worker_connections 64; }
http {
    log_format requests '$uri $status "$http_range" "$http_if_range" $body_bytes_sent';
    access_log @FOLDER@/access.log requests;
    client_body_temp_path @FOLDER@/temp/body;
    proxy_temp_path @FOLDER@/temp/proxy;
    fastcgi_temp_path @FOLDER@/temp/fastcgi;
    uwsgi_temp_path @FOLDER@/temp/uwsgi;
    scgi_temp_path @FOLDER@/temp/scgi;
    default_type application/octet-stream;
    sendfile on;
    server {
        listen 127.0.0.1:@PORT@ ssl;
        ssl_certificate @FOLDER@/server.pem;
        ssl_certificate_key @FOLDER@/server.key;
        root @ROOT@;
        location / { }
        location /slow/ {
            alias @ROOT@/;
            limit_rate @RATE@;
        }
    }
}
)";

std::string config(const std::string& folder, const std::string& root, int port) {
    std::string text = replaced(kConfig, "@FOLDER@", folder);
    text = replaced(text, "@ROOT@", root);
    text = replaced(text, "@PORT@", std::to_string(port));
    // A plain number is bytes per second to nginx: 256 * 1024 becomes "limit_rate 262144".
    return replaced(text, "@RATE@", std::to_string(NginxServer::kSlowBytesPerSecond));
}

}  // namespace

NginxServer::NginxServer() = default;

NginxServer::~NginxServer() {
    stop();
}

bool NginxServer::available() {
    return ::access(kBinary, X_OK) == 0;
}

Status NginxServer::start(const std::string& root) {
    if (!available()) {
        return Status::failure("not-found", std::string(kBinary) + " is not installed");
    }
    // mkdtemp overwrites the six X characters in place, hence a writable array and not a string
    // literal.
    char pattern[] = "/tmp/roadcode-nginx-XXXXXX";
    if (!mkdtemp(pattern)) {
        return Status::failure("io", "cannot make a temporary folder");
    }
    _folder = pattern;
    // nginx would resolve a relative root against its prefix, which is the temporary folder, and
    // not against the caller's working directory.
    _root = std::filesystem::absolute(root).string();
    _caFile = _folder + "/ca.pem";
    // nginx creates the last level of its temp paths, such as temp/body, but not the parent.
    std::filesystem::create_directories(_folder + "/temp");
    if (runAndWait({"/bin/sh", std::string(ROADCODE_CONTENTSERVER_DIR) + "/make-cert.sh", _folder}) != 0) {
        return Status::failure("io", "make-cert.sh failed (is openssl installed?)");
    }
    // The port is free when asked, but another process may take it before nginx binds it.
    Status launched = Status::failure("io", "nginx did not start");
    for (int attempt = 0; attempt < 5 && !launched; ++attempt) {
        launched = launch();
    }
    if (!launched) {
        stop();
    }
    return launched;
}

Status NginxServer::launch() {
    _port = freePort();
    if (_port == 0) {
        return Status::failure("io", "no free loopback port");
    }
    {
        // The inner block closes the file, and so flushes it, before nginx is started to read it.
        std::ofstream f(_folder + "/nginx.conf", std::ios::trunc);
        f << config(_folder, _root, _port);
        if (!f) {
            return Status::failure("io", "cannot write the nginx configuration");
        }
    }
    // "-e" covers messages logged before the configuration is read, which would otherwise go to
    // the built-in log path.
    _pid = spawn({kBinary, "-p", _folder, "-c", _folder + "/nginx.conf", "-e", _folder + "/error.log"});
    if (_pid < 0) {
        return Status::failure("io", std::string("cannot start ") + kBinary);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // An early exit, for instance because the port was taken, is noticed here without waiting
        // for the deadline. The child is now reaped, so the id is cleared to keep stop() from
        // signalling an unrelated process that reuses it.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return Status::failure("io", "nginx exited at start; see " + _folder + "/error.log");
        }
        if (accepts(_port)) {
            return Status::success();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Status::failure("io", "nginx did not listen within 10 s");
}

void NginxServer::stop() {
    // The check also matters because kill() with -1 would signal every process the user may
    // signal.
    if (_pid > 0) {
        // SIGTERM is nginx's fast shutdown.
        kill(_pid, SIGTERM);
        int status = 0;
        // Allows about 2 s (100 polls of 20 ms) for a normal exit before SIGKILL, after which the
        // wait can block.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }
    // Removed only after the process has ended, since nginx writes its logs and temp files there.
    // The error code overload keeps a failed removal from throwing in the destructor.
    if (!_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
        _folder.clear();
    }
    _port = 0;
}

std::string NginxServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

// A log that cannot be opened gives an empty list.
std::vector<std::string> NginxServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream f(_folder + "/access.log");
    std::string line;
    while (std::getline(f, line)) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tools
