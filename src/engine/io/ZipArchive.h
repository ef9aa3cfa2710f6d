#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Limits on what a zip archive from outside may make us allocate.
struct ZipLimits {
    std::uint64_t maxEntryBytes = 256ull * 1024 * 1024;
    std::uint64_t maxEntries = 100000;
};

// A standard zip archive opened for reading (libzip). Entries are found by their exact name.
// Every size is checked against the limits before anything is allocated, and an entry whose
// bytes do not match its checksum is refused.
class ZipArchive {
public:
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Null (logged with the path and why) when the file is missing or is no zip archive.
    static std::unique_ptr<ZipArchive> Open(const std::string& path, ZipLimits limits = {});

    const std::string& Path() const { return m_path; }
    std::vector<std::string> Names() const;
    bool Has(const std::string& name) const;
    // The entry's bytes; nothing (logged) when absent, too large or damaged.
    std::optional<std::vector<std::uint8_t>> Read(const std::string& name) const;

    // Writes `entries` (name -> bytes) as a new archive at `path`, entries in name order with
    // fixed times and attributes, so the same entries always give the same bytes.
    static bool WriteDeterministic(const std::string& path, const std::map<std::string, std::vector<std::uint8_t>>& entries);

private:
    ZipArchive() = default;
    void* m_zip = nullptr;
    std::string m_path;
    ZipLimits m_limits;
};

}  // namespace engine
