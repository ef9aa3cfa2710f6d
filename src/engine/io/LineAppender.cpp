#include "engine/io/LineAppender.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* error, const std::string& path, const std::string& reason) {
    if (error) *error = "cannot append to " + path + ": " + reason;
    return false;
}

}  // namespace

bool LineAppender::Append(const std::string& path, std::string_view line, std::string* error) {
    if (line.find('\n') != std::string_view::npos) return Fail(error, path, "the line holds a line break");
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line);
    whole.push_back('\n');

    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, path, std::strerror(errno));
    ssize_t written = -1;
    do {
        written = ::write(fd, whole.data(), whole.size());
    } while (written < 0 && errno == EINTR);
    const int writeErrno = errno;
    bool ok = written == static_cast<ssize_t>(whole.size());
    std::string reason;
    if (written < 0) {
        reason = std::strerror(writeErrno);
    } else if (!ok) {
        // A full disk or a size limit cut the line short. Writing the rest separately could land
        // after another appender's line, so the fragment is closed off instead: the lines after
        // it still start at a line start, and a reader skips the one broken line.
        reason = "only " + std::to_string(written) + " of " + std::to_string(whole.size()) + " bytes fitted";
        if (written > 0) {
            ssize_t closed = -1;
            do {
                closed = ::write(fd, "\n", 1);
            } while (closed < 0 && errno == EINTR);
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok) return Fail(error, path, reason);
    return true;
}

}  // namespace engine
