/*
 * Reads a regular file line by line through one buffer that is reused across files. Next gives
 * each line without its LF and its CRs. The line is a view into the buffer when it lies whole in
 * it, otherwise a copy in line_; either stays valid only until the next call. Reading ends at the
 * file's end or at a line that starts with byte 26.
 */
#include "data/LineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/Errors.h"
#include "data/ShortText.h"

namespace zelk {
namespace {
constexpr size_t kChunk = 1 << 20;
}

bool LineReader::Open(const std::string& path) {
    Close();
    // Only a regular file is read: a pipe would wait for ever, a device never end.
    const RegularFileOpen opened = OpenRegularFile(file_, path, O_RDONLY);
    if (opened.error != 0) return false;
    path_ = path;
    // One byte more than the file, so that its end shows in the first read.
    const size_t wanted = std::min(kChunk, opened.size + 1);
    if (!buffer_ || capacity_ < wanted) {
        // The buffer only grows: after a 10-byte file it holds 11 bytes until a larger file
        // replaces it.
        buffer_ = std::make_unique_for_overwrite<char[]>(wanted);
        capacity_ = wanted;
    }
    begin_ = end_ = 0;
    eofSeen_ = ended_ = false;
    return true;
}

void LineReader::Close() { file_.Reset(); }

bool LineReader::Fill() {
    if (eofSeen_ || file_.Get() < 0) return false;
    size_t got = 0;
    // Reads until the buffer is full or the file ends, so a short read does not force an early
    // refill in the middle of a line. Once the end has been seen, Fill reads no more.
    while (got < capacity_) {
        const ssize_t n = ::read(file_.Get(), buffer_.get() + got, capacity_ - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ZelkError("Cannot read '" + path_ + "': " + std::strerror(errno));
        }
        if (n == 0) {
            eofSeen_ = true;
            break;
        }
        got += static_cast<size_t>(n);
    }
    begin_ = 0;
    end_ = got;
    return got > 0;
}

bool LineReader::Next(std::string_view& line) {
    if (ended_ || file_.Get() < 0) return false;
    if (begin_ >= end_ && !Fill()) {
        ended_ = true;
        return false;
    }
    // Checked only where a line starts; a byte 26 inside a line is kept.
    if (buffer_[begin_] == 26) {
        ended_ = true;
        return false;
    }
    const char* start = buffer_.get() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    bool assembled = false;
    if (lf) {
        const size_t len = static_cast<size_t>(static_cast<const char*>(lf) - start);
        line = std::string_view(start, len);
        begin_ += len + 1;
    } else {
        // The line runs past the buffer: collect it.
        line_.assign(start, end_ - begin_);
        begin_ = end_;
        while (Fill()) {
            const char* chunk = buffer_.get();
            const void* found = std::memchr(chunk, '\n', end_);
            if (found) {
                const size_t len = static_cast<size_t>(static_cast<const char*>(found) - chunk);
                line_.append(chunk, len);
                begin_ = len + 1;
                break;
            }
            line_.append(chunk, end_);
            begin_ = end_;
        }
        line = line_;
        assembled = true;
    }
    const size_t cr = FindByte(line, '\r');
    // A single CR at the very end is dropped in place; any other CR makes a copy with every CR
    // removed, so "a\rb\r" gives "ab".
    if (cr != std::string_view::npos && cr + 1 == line.size()) {
        line.remove_suffix(1);  // CR LF: the CR is the only one
    } else if (cr != std::string_view::npos) {
        if (!assembled) line_.assign(line.data(), line.size());
        std::erase(line_, '\r');
        line = line_;
    }
    return true;
}

std::string LineReader::NextOrEmpty() {
    std::string_view line;
    return Next(line) ? std::string(line) : std::string();
}

}  // namespace zelk
