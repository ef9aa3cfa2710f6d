/*
 * Reads a whole file into memory, checking type and size on the open descriptor before allocating
 * a buffer of that size.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

void Say(std::string* why, const std::string& text) {
    if (why) *why = text;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> RegularFile::Read(const std::string& path, std::size_t maxBytes,
                                                           std::string* why) {
    if (path.empty()) {
        Say(why, "no path");
        return std::nullopt;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Say(why, path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        Say(why, path + ": not a regular file");
        return std::nullopt;
    }
    // A file of exactly maxBytes still passes.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        Say(why, path + ": larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so reading goes on from `got` until the
    // buffer is full or the file ends.
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    // A file that shrank after fstat gives fewer bytes: with 100 announced and 60 read, the result
    // holds 60.
    bytes.resize(got);
    return bytes;
}

}  // namespace engine
