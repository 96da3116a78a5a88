/*
 * Opens a path without waiting, so a pipe cannot block the open, and checks the opened descriptor
 * itself with fstat: only a regular file stays in `file`, and its size is returned.
 */
#include "data/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zelk {

RegularFileOpen OpenRegularFile(FileHandle& file, const std::string& path, int flags) {
    file.Reset(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.Get() < 0) return {errno};
    struct stat info {};
    int error = 0;
    if (::fstat(file.Get(), &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = kNotRegularFile;
    if (error != 0) {
        file.Reset();
        return {error};
    }
    return {0, static_cast<size_t>(info.st_size)};
}

}  // namespace zelk
