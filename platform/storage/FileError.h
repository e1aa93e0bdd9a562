#pragma once

namespace platform {

// The codes of a failed file or folder operation (FileSystem, the file streams, Path's name
// check). Callers compare against these names, so a misspelt code does not compile; the texts
// are what the trace log and the tests read.
class FileError {
  public:
    FileError() = delete;

    static constexpr const char* NOT_FOUND = "not-found";
    static constexpr const char* PERMISSION = "permission";
    static constexpr const char* EXISTS = "exists";
    static constexpr const char* NOT_DIRECTORY = "not-directory";
    static constexpr const char* IS_DIRECTORY = "is-directory";
    static constexpr const char* NO_SPACE = "no-space";
    static constexpr const char* IO = "io";
    // A file name that is empty, a folder reference, or holds a separator or a control character.
    static constexpr const char* BAD_NAME = "bad-name";
};

}  // namespace platform
