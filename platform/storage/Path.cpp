#include "platform/storage/Path.h"

#include <vector>

#include "platform/storage/FileError.h"

namespace platform {

std::string Path::join(std::string_view a, std::string_view b) {
    if (a.empty()) {
        return normalize(b);
    }
    if (b.empty()) {
        return normalize(a);
    }
    std::string joined(a);
    joined += '/';
    joined += b;
    return normalize(joined);
}

std::string Path::normalize(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    bool absolute = isAbsolute(path);
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += '/';
        }
        out += parts[i];
    }
    if (out.empty()) {
        return ".";
    }
    return out;
}

std::string Path::fileName(std::string_view path) {
    std::string normal = normalize(path);
    if (normal == "/" || normal == ".") {
        return {};
    }
    size_t slash = normal.rfind('/');
    return slash == std::string::npos ? normal : normal.substr(slash + 1);
}

std::string Path::parent(std::string_view path) {
    std::string normal = normalize(path);
    size_t slash = normal.rfind('/');
    if (slash == std::string::npos || normal == "/") {
        return {};
    }
    return slash == 0 ? "/" : normal.substr(0, slash);
}

Status Path::checkName(std::string_view name) {
    if (name.empty()) {
        return Status::failure(FileError::BAD_NAME, "empty file name");
    }
    if (name == "." || name == "..") {
        return Status::failure(FileError::BAD_NAME, "file name is a folder reference: " + std::string(name));
    }
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') {
            return Status::failure(FileError::BAD_NAME,
                                   "file name has a path separator: " + std::string(name));
        }
        if (c < 0x20 || c == 0x7F) {
            return Status::failure(FileError::BAD_NAME, "file name has a control character");
        }
    }
    return Status::success();
}

Result<std::string> Path::childOf(std::string_view folder, std::string_view name) {
    Status checked = checkName(name);
    if (!checked) {
        return checked.error();
    }
    std::string child(folder);
    if (child.empty() || child.back() != '/') {
        child += '/';
    }
    child += name;
    return child;
}

}  // namespace platform
