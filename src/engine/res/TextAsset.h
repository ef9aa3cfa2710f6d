#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;

// A data file read whole: its bytes and the same bytes as text (level shapes, tables, binary
// configuration).
class TextAsset final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "TextAsset";
    static constexpr bool ANY_EXTENSION = true;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<TextAsset> LoadFile(Resources& store, const std::string& path,
                                               const std::filesystem::path& file);

    TextAsset(std::string path, std::vector<std::uint8_t> bytes);

    const std::string& text() const { return m_text; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::string m_text;
};

}  // namespace engine
