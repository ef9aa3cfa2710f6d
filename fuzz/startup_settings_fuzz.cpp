// libFuzzer target for the settings file (Config/settings.json, shipped or the player's
// override): any file must be applied key by key or refused with a log line, never a crash.
// The reader takes a path, so each input is written to a file in a folder of this process's own.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "game/startup/StartupSettings.h"

namespace {

class InputFile {
public:
    InputFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cubepairs_settings_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_dir = pattern;
    }
    ~InputFile() {
        std::error_code ignored;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
    }
    std::string Write(const std::uint8_t* data, std::size_t size) const {
        const std::string path = (m_dir / "settings.json").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::filesystem::path m_dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    static const InputFile file;
    game::StartupSettings settings;
    game::StartupSettings::ReadFile(file.Write(data, size), settings);
    return 0;
}
