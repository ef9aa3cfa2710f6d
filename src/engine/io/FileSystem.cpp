/*
 * Wraps file access so that failures come back as false, an empty optional or an empty list. Reads
 * go through ReadText, which ReadBytes copies from, and writes go through WriteAtomic. The
 * std::filesystem calls are given an error code to fill, which replaces the exception.
 */
#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

bool FileSystem::Exists(const std::string& path) {
    // A path that cannot be checked reads as not there.
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // No log line here: a missing file is a normal answer, as for DeviceId::Get on a first run.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Warning("cannot read " + path);
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadBytes(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool FileSystem::WriteAtomic(const std::string& path, const void* data, std::size_t size) {
    // It lies in the target's folder because rename cannot cross file systems; the process id
    // keeps two processes from sharing one temporary file.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        // A signal came before any byte was written, so the same call is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Warning("cannot write " + path + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // write may take less than asked: of 10 bytes it may take 6, and the next round sends the
        // other 4.
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, or a power cut could leave the target's name on incomplete data.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Warning("cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FileSystem::WriteText(const std::string& path, const std::string& text) {
    return WriteAtomic(path, text.data(), text.size());
}

// A path that does not exist gives false without a warning. A folder is removed only when empty.
bool FileSystem::Delete(const std::string& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    if (ec) Log::Warning("cannot delete " + path + ": " + ec.message());
    return removed;
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    // The result is ignored because it is false for a folder that already exists, which counts as
    // success here.
    fs::create_directories(path, ec);
    if (ec) {
        Log::Warning("cannot create folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> FileSystem::List(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) out.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting gives callers the same order each time.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
