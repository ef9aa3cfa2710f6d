/*
 * Keeps one random id per data folder: Get reads the stored file and accepts it if IsUuid does,
 * otherwise it takes a fresh id from NewUuid and writes it for the next run.
 */
#include "engine/io/DeviceId.h"

#include <sys/random.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {
namespace {

std::string NewUuid() {
    std::uint8_t bytes[16];
    // Fewer bytes than asked for count as failure, so a partly filled buffer never becomes an id.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return "";
    // Only the top bits change: 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    // 32 hex digits, 4 dashes and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace

// Checks the 8-4-4-4-12 shape only; either letter case and any version digit pass.
bool DeviceId::IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (text[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string DeviceId::Get(const std::string& dataDir) {
    if (dataDir.empty()) return "";
    const std::string path = (std::filesystem::path(dataDir) / FILE).string();
    if (std::optional<std::string> kept = FileSystem::ReadText(path)) {
        // The file ends in a line break, which would make the text 37 characters long and fail the
        // length test.
        std::string id = *kept;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (IsUuid(id)) return id;
        Log::Warning("the device id in " + path + " is not a UUID; a new one replaces it");
    }
    const std::string id = NewUuid();
    if (id.empty()) {
        Log::Warning("no random bytes for a device id");
        return "";
    }
    const std::string line = id + "\n";
    if (!FileSystem::WriteAtomic(path, line.data(), line.size()))
        Log::Warning("cannot keep the device id in " + path + "; another one will be made next run");
    return id;
}

}  // namespace engine
