#include "platform/storage/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/storage/FileError.h"
#include "platform/storage/Path.h"

namespace platform {
namespace {

std::string codeForErrno(int err) {
    switch (err) {
        case ENOENT:
            return FileError::NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::PERMISSION;
        case EEXIST:
        case ENOTEMPTY:
            return FileError::EXISTS;
        case ENOTDIR:
            return FileError::NOT_DIRECTORY;
        case EISDIR:
            return FileError::IS_DIRECTORY;
        case ENOSPC:
        case EDQUOT:
            return FileError::NO_SPACE;
        default:
            return FileError::IO;
    }
}

Status writeAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileSystem::osError("write", path, errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return Status::success();
}

Result<Bytes> readWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FileSystem::osError("open", path, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileSystem::osError("read", path, EISDIR);
    }
    Bytes data;
    if (st.st_size > 0) {
        data.reserve(static_cast<size_t>(st.st_size));
    }
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            return FileSystem::osError("read", path, err);
        }
        if (n == 0) {
            break;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

}  // namespace

Error FileSystem::osError(std::string_view operation, const std::string& path, int err) {
    return Error{codeForErrno(err), std::string(operation) + " " + path + ": " + std::strerror(err)};
}

bool FileSystem::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool FileSystem::isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<uint64_t> FileSystem::size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return osError("stat", path, errno);
    }
    return static_cast<uint64_t>(st.st_size);
}

Result<int64_t> FileSystem::modificationTimeMs(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return osError("stat", path, errno);
    }
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

Status FileSystem::createDirectories(const std::string& path) {
    std::string normal = Path::normalize(path);
    if (normal.empty() || normal == "." || normal == "/") {
        return Status::success();
    }
    if (isDirectory(normal)) {
        return Status::success();
    }
    Status above = createDirectories(Path::parent(normal));
    if (!above) {
        return above;
    }
    if (::mkdir(normal.c_str(), 0755) != 0) {
        int err = errno;
        if (err == EEXIST && isDirectory(normal)) {
            return Status::success();
        }
        // A file where a folder should be.
        return osError("mkdir", normal, err == EEXIST ? ENOTDIR : err);
    }
    return Status::success();
}

Result<std::vector<std::string>> FileSystem::list(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        return osError("list", path, errno);
    }
    std::vector<std::string> names;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    int err = errno;
    ::closedir(dir);
    if (err != 0) {
        return osError("list", path, err);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Status FileSystem::removeFile(const std::string& path) {
    if (::remove(path.c_str()) != 0) {
        return osError("delete", path, errno);
    }
    return Status::success();
}

Status FileSystem::removeTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) {
        return osError("delete", path, ec.value());
    }
    return Status::success();
}

Status FileSystem::move(const std::string& from, const std::string& to, bool overwrite) {
    if (!exists(from)) {
        return osError("move", from, ENOENT);
    }
    if (!overwrite && exists(to)) {
        return osError("move", to, EEXIST);
    }
    Status parent = createDirectories(Path::parent(to));
    if (!parent) {
        return parent;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return Status::success();
    }
    if (errno != EXDEV) {
        return osError("move", from + " -> " + to, errno);
    }
    // Another file system: copy, then delete the source.
    std::error_code ec;
    std::filesystem::copy(
        from, to,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        return osError("move", from + " -> " + to, ec.value());
    }
    return removeTree(from);
}

Result<Bytes> FileSystem::readBytes(const std::string& path) {
    return readWhole(path);
}

Result<std::string> FileSystem::readText(const std::string& path) {
    auto bytes = readWhole(path);
    if (!bytes) {
        return bytes.error();
    }
    return std::string(bytes->begin(), bytes->end());
}

Status FileSystem::writeBytes(const std::string& path, std::span<const uint8_t> data) {
    Status parent = createDirectories(Path::parent(path));
    if (!parent) {
        return parent;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return osError("open", path, errno);
    }
    Status written = writeAll(fd, data.data(), data.size(), path);
    if (::close(fd) != 0 && written) {
        return osError("close", path, errno);
    }
    return written;
}

Status FileSystem::writeText(const std::string& path, std::string_view text) {
    return writeBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace platform
