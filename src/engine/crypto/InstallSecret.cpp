/*
 * Makes or reads the secret file of an install. Load first tries to create the file; if that works
 * it fills it with random bytes and returns them, and if the file is already there it hands the
 * open descriptor to ReadSecret, which checks mode and size.
 */
#include "engine/crypto/InstallSecret.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<std::vector<std::uint8_t>> ReadSecret(int fd, const std::string& path) {
    struct stat info {};
    // Asks about the open descriptor, not the path, so the mode belongs to the very file that is
    // read.
    if (fstat(fd, &info) != 0) return std::nullopt;
    if ((info.st_mode & 077) != 0) {
        Log::Warning("InstallSecret: " + path + " was readable by others; narrowed to the owner");
        fchmod(fd, 0600);
    }
    // One byte extra exposes a file that is too long: a 40-byte file stops at 33, which is not 32.
    std::vector<std::uint8_t> secret(InstallSecret::BYTES + 1);
    std::size_t got = 0;
    while (got < secret.size()) {
        const ssize_t n = read(fd, secret.data() + got, secret.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != InstallSecret::BYTES) {
        Log::Error("InstallSecret: " + path + " holds " + std::to_string(got) + " bytes, not " +
                   std::to_string(InstallSecret::BYTES) + "; not used");
        return std::nullopt;
    }
    secret.resize(InstallSecret::BYTES);
    return secret;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> InstallSecret::Load(const std::string& path) {
    // O_EXCL: two processes starting at once make one secret, and the loser reads the winner's.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::vector<std::uint8_t> secret(BYTES);
        bool ok = RAND_bytes(secret.data(), static_cast<int>(BYTES)) == 1;
        std::size_t put = 0;
        while (ok && put < BYTES) {
            const ssize_t n = write(fd, secret.data() + put, BYTES - put);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else put += static_cast<std::size_t>(n);
        }
        // The secret is handed out only once it is on disk; losing it later would make data sealed
        // under it unreadable.
        ok = ok && fsync(fd) == 0;
        close(fd);
        if (!ok) {
            Log::Error("InstallSecret: cannot write " + path);
            // A partly written file left here would be refused for its size on every later start.
            unlink(path.c_str());
            return std::nullopt;
        }
        Log::Info("InstallSecret: made a new install secret in " + path);
        return secret;
    }
    if (errno != EEXIST) {
        Log::Error("InstallSecret: cannot make " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // O_NOFOLLOW makes a symbolic link at this path an error instead of reading its target.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        Log::Error("InstallSecret: cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> secret = ReadSecret(fd, path);
    close(fd);
    return secret;
}

}  // namespace engine
