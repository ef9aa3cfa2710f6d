/*
 * Wraps libzip for two separate jobs: reading entries of an existing archive under size limits,
 * and writing a new one with fixed times and attributes. Open is the sole way to get an object, so
 * m_zip is set whenever a caller can use one. Names, Has and Read then share that one handle until
 * the destructor discards it. WriteDeterministic is static and works on a handle of its own.
 */
#include "engine/io/ZipArchive.h"

#include <zip.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {

namespace {

zip_t* Zip(void* handle) { return static_cast<zip_t*>(handle); }

// 2020-01-01 00:00 UTC: any fixed moment serves, as long as it never changes.
constexpr time_t kFixedTime = 1577836800;

}  // namespace

ZipArchive::~ZipArchive() {
    if (m_zip) zip_discard(Zip(m_zip));
}

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::string& path, ZipLimits limits) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        zip_error_t why;
        // A failed zip_open leaves no handle to ask, so the message is built from the error code.
        zip_error_init_with_code(&why, error);
        Log::Error("zip: cannot open " + path + ": " + zip_error_strerror(&why));
        zip_error_fini(&why);
        return nullptr;
    }
    if (static_cast<std::uint64_t>(zip_get_num_entries(zip, 0)) > limits.maxEntries) {
        Log::Error("zip: " + path + " holds more entries than allowed");
        zip_discard(zip);
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->m_zip = zip;
    archive->m_path = path;
    archive->m_limits = limits;
    return archive;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(Zip(m_zip), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(Zip(m_zip), static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
    return names;
}

bool ZipArchive::Has(const std::string& name) const { return zip_name_locate(Zip(m_zip), name.c_str(), 0) >= 0; }

std::optional<std::vector<std::uint8_t>> ZipArchive::Read(const std::string& name) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(Zip(m_zip), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        Log::Error("zip: " + m_path + " has no entry " + name);
        return std::nullopt;
    }
    // The size is what the archive states, so it is held against the limit before a buffer of that
    // size is allocated.
    if (stat.size > m_limits.maxEntryBytes) {
        Log::Error("zip: entry " + name + " of " + m_path + " is larger than allowed (" + std::to_string(stat.size) +
                   " bytes)");
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(Zip(m_zip), name.c_str(), 0);
    if (!file) {
        Log::Error("zip: cannot read " + name + " of " + m_path + ": " + zip_strerror(Zip(m_zip)));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(stat.size);
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    // Reading to the end makes libzip check the entry's CRC.
    std::uint8_t extra = 0;
    zip_int64_t more = zip_fread(file, &extra, 1);
    // For a stated size of 100, the first read must give 100 and the extra one 0; a short read, a
    // longer entry (1) or an error (-1) all count as damage.
    bool ok = got == static_cast<zip_int64_t>(bytes.size()) && more == 0;
    if (!ok) Log::Error("zip: entry " + name + " of " + m_path + " is damaged: " + zip_file_strerror(file));
    zip_fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

bool ZipArchive::WriteDeterministic(const std::string& path,
                                    const std::map<std::string, std::vector<std::uint8_t>>& entries) {
    // The old file goes first, so a failure further down does not leave its contents in place.
    std::remove(path.c_str());
    if (entries.empty()) {
        // libzip writes no file for an archive without entries; an empty archive is just its
        // end-of-directory record.
        const std::uint8_t empty[22] = {'P', 'K', 5, 6};
        return FileSystem::WriteAtomic(path, empty, sizeof empty);
    }
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        Log::Error("zip: cannot create " + path);
        return false;
    }
    for (const auto& [name, bytes] : entries) {
        // The 0 means libzip does not take over the buffer. It reads the bytes during zip_close,
        // so `entries` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds.
            if (source) zip_source_free(source);
            Log::Error("zip: cannot add " + name + " to " + path + ": " + zip_strerror(zip));
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kFixedTime, 0);
        // The upper 16 bits hold the Unix mode: a regular file that its owner may write and others
        // may read.
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    if (zip_close(zip) != 0) {
        Log::Error("zip: cannot write " + path + ": " + zip_strerror(zip));
        // A failed zip_close leaves the handle open, so it still has to be discarded.
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace engine
