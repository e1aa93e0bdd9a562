#include "tools/contentserver/ContentServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tools {
namespace {

using platform::Status;

int runAndWait(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the "PORT <n>" line the server prints once it listens.
int readPort(int fd, int timeoutMs) {
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return 0;
        }
        seen.append(buffer, static_cast<size_t>(n));
        size_t at = seen.find("PORT ");
        if (at != std::string::npos && seen.find('\n', at) != std::string::npos) {
            return std::atoi(seen.c_str() + at + 5);
        }
    }
    return 0;
}

}  // namespace

ContentServer::ContentServer() = default;

ContentServer::~ContentServer() {
    stop();
}

Status ContentServer::serve(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return Status::failure("not-found", "no folder " + folder + " to serve");
    }
    _served = std::filesystem::absolute(folder, ec).string();
    return start();
}

Status ContentServer::start(const std::string& subjectAltNames) {
    char pattern[] = "/tmp/roadcode-contentserver-XXXXXX";
    if (!mkdtemp(pattern)) {
        return Status::failure("io", "cannot make a temporary folder");
    }
    _folder = pattern;
    _root = _served.empty() ? _folder + "/www" : _served;
    _caFile = _folder + "/ca.pem";
    std::filesystem::create_directories(_root);

    std::string dir = ROADCODE_CONTENTSERVER_DIR;
    std::vector<std::string> cert = {"/bin/sh", dir + "/make-cert.sh", _folder};
    if (!subjectAltNames.empty()) {
        cert.push_back(subjectAltNames);
    }
    if (runAndWait(cert) != 0) {
        return Status::failure("io", "make-cert.sh failed (is openssl installed?)");
    }

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return Status::failure("io", "pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> argv = {ROADCODE_PYTHON3, dir + "/contentserver.py",
                                     "--root",         _root,
                                     "--cert",         _folder + "/server.pem",
                                     "--key",          _folder + "/server.key",
                                     "--faults",       _folder + "/faults.json",
                                     "--log",          _folder + "/requests.jsonl",
                                     "--port",         "0"};
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    int spawned = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        _pid = -1;
        return Status::failure("io", "cannot start " + argv[0]);
    }
    _port = readPort(out[0], 15000);
    close(out[0]);
    if (_port <= 0) {
        stop();
        return Status::failure("io", "the content server did not report its port");
    }
    return Status::success();
}

void ContentServer::stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 40; ++i) {
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }
    if (!_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
        _folder.clear();
    }
    _port = 0;
}

std::string ContentServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

std::string ContentServer::patternBytes(size_t offset, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(((offset + i) * 7 + 3) & 0xFF);
    }
    return bytes;
}

Status ContentServer::makeFile(const std::string& name, size_t size) const {
    std::ofstream f(_root + "/" + name, std::ios::binary | std::ios::trunc);
    const size_t block = 1 << 20;
    for (size_t done = 0; done < size; done += block) {
        std::string bytes = patternBytes(done, std::min(block, size - done));
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return f ? Status::success() : Status::failure("io", "cannot write " + name);
}

Status ContentServer::setFaults(const std::string& json) const {
    // Written aside and renamed, so the server never reads half a table.
    std::string temp = _folder + "/faults.json.new";
    {
        std::ofstream f(temp, std::ios::trunc);
        f << json;
        if (!f) {
            return Status::failure("io", "cannot write the fault table");
        }
    }
    if (std::rename(temp.c_str(), (_folder + "/faults.json").c_str()) != 0) {
        return Status::failure("io", "cannot replace the fault table");
    }
    return Status::success();
}

std::vector<std::string> ContentServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream f(_folder + "/requests.jsonl");
    std::string line;
    while (std::getline(f, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string ContentServer::postedBody(const std::string& requestLine) {
    const std::string key = "\"body_b64\": \"";
    size_t at = requestLine.find(key);
    if (at == std::string::npos) {
        return {};
    }
    at += key.size();
    size_t end = requestLine.find('"', at);
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0;
    unsigned value = 0;
    for (size_t i = at; i < end; ++i) {
        size_t digit = alphabet.find(requestLine[i]);
        if (digit == std::string::npos) {
            break;
        }
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace tools
