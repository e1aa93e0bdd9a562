#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "platform/core/TraceLog.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"

namespace platform {
namespace {

std::mutex gHookMutex;
AtomicFile::FaultHook gHook;
std::atomic<uint64_t> gTempCounter{0};

int injected(AtomicFile::Step step) {
    std::lock_guard lock(gHookMutex);
    return gHook ? gHook(step) : 0;
}

// Runs one step unless a fault is injected for it; either way returns 0 or an errno value.
template <class F>
int runStep(AtomicFile::Step step, F&& call) {
    if (int fault = injected(step)) {
        return fault;
    }
    return call();
}

int retryOnInterrupt(int (*call)(int), int fd) {
    while (call(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

constexpr std::string_view kTempMark = ".tmp-";

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string tempNameFor(const std::string& path) {
    // Built piece by piece: g++ 12 at -O3 warns falsely about a chain of + on strings.
    std::string name = Path::parent(path);
    if (!name.empty()) {
        name += '/';
    }
    name += '.';
    name += Path::fileName(path);
    name += kTempMark;
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(gTempCounter.fetch_add(1));
    return name;
}

int writeAll(int fd, std::span<const uint8_t> data) {
    const uint8_t* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

int syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace

bool AtomicFile::isTempName(std::string_view name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (name.size() < 2 || name.front() != '.' || mark == std::string_view::npos || mark < 2) {
        return false;
    }
    const std::string_view numbers = name.substr(mark + kTempMark.size());
    const std::size_t dash = numbers.find('-');
    return dash != std::string_view::npos && allDigits(numbers.substr(0, dash)) &&
           allDigits(numbers.substr(dash + 1));
}

Result<int> AtomicFile::removeStaleTemps(const std::string& folder) {
    Result<std::vector<std::string>> names = FileSystem::list(folder);
    if (!names) {
        return names.error();
    }
    std::string ownMark(kTempMark);
    ownMark += std::to_string(::getpid());
    ownMark += '-';
    int removed = 0;
    for (const std::string& name : *names) {
        if (!isTempName(name) || name.find(ownMark) != std::string::npos) {
            continue;
        }
        const std::string path = Path::join(folder, name);
        if (FileSystem::isDirectory(path)) {
            continue;
        }
        if (Status gone = FileSystem::removeFile(path); gone) {
            ++removed;
        } else {
            trace("error: stale temporary file not removed: " + gone.error().describe());
        }
    }
    return removed;
}

void AtomicFile::setFaultHook(FaultHook hook) {
    std::lock_guard lock(gHookMutex);
    gHook = std::move(hook);
}

Status AtomicFile::replaceText(const std::string& path, std::string_view text, Durability durability) {
    return replace(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), durability);
}

Status AtomicFile::replace(const std::string& path, std::span<const uint8_t> data, Durability durability) {
    std::string folder = Path::parent(path);
    Status made = FileSystem::createDirectories(folder);
    if (!made) {
        return made;
    }
    const bool sync = durability == Durability::Sync;
    std::string temp = tempNameFor(path);
    int fd = -1;
    auto fail = [&](std::string_view what, const std::string& target, int err) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        Error error = FileSystem::osError(what, target, err);
        trace("error: record write failed: " + error.describe());
        return Status(error);
    };

    if (int err = runStep(Step::CreateTemp, [&] {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            return fd >= 0 ? 0 : errno;
        })) {
        return fail("create", temp, err);
    }
    if (int err = runStep(Step::Write, [&] { return writeAll(fd, data); })) {
        return fail("write", temp, err);
    }
    if (sync) {
        if (int err = runStep(Step::SyncFile, [&] { return retryOnInterrupt(::fdatasync, fd); })) {
            return fail("sync", temp, err);
        }
    }
    // Linux closes the descriptor even when close() reports an error, so it is never retried.
    int closeFault = injected(Step::CloseTemp);
    int closeResult = ::close(fd);
    fd = -1;
    if (int err = closeFault ? closeFault : (closeResult != 0 && errno != EINTR ? errno : 0)) {
        return fail("close", temp, err);
    }
    if (int err =
            runStep(Step::Rename, [&] { return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno; })) {
        return fail("rename", path, err);
    }
    if (sync) {
        if (int err = runStep(Step::SyncFolder, [&] { return syncFolder(folder); })) {
            // The new content is in place; only its durability is in doubt.
            Error error = FileSystem::osError("sync folder", folder, err);
            trace("error: record write not flushed: " + error.describe());
            return error;
        }
    }
    return Status::success();
}

}  // namespace platform
