#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;

// An image kept in memory as 8-bit RGBA, rows from the top of the picture down, ready for the
// renderer to upload when a window exists. PNG and JPG (and the other formats stb_image reads)
// decode the same way whether they come from the resource root or from a download.
//
// A file is checked and measured when it loads but decoded the first time its pixels are asked
// for: a game loads every picture a level could show at start-up, and a run without a window
// never needs the pixels at all. The renderer drops the decoded copy again once it is uploaded.
class Texture final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "Texture";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<Texture> LoadFile(Resources& store, const std::string& path,
                                             const std::filesystem::path& file);

    // An encoded image; null, with a log line naming `path`, when it is not one.
    static std::shared_ptr<Texture> Decode(std::string path, const std::uint8_t* data, std::size_t size);
    static std::shared_ptr<Texture> Decode(std::string path, std::vector<std::uint8_t> encoded);
    // `rgba` must hold width * height * 4 bytes; null (logged) otherwise.
    static std::shared_ptr<Texture> Create(std::string path, int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Colour channels the file had (1 grey .. 4 with alpha; a PNG that marks a colour
    // transparent counts its alpha); the pixels are always RGBA. 1 and 3 mean opaque.
    int sourceChannels() const { return m_sourceChannels; }
    // Empty (logged once) when an image whose header was sound fails to decode.
    const std::vector<std::uint8_t>& pixels() const;
    // Drops the decoded copy once the GPU holds its own: the next pixels() call decodes the
    // file again. A picture made from raw pixels has no file to go back to and keeps them.
    void ReleasePixels() const;
    // Whether a decoded copy is in memory now.
    bool HasDecodedPixels() const { return !m_pixels.empty(); }

    Texture(std::string path, int width, int height, int sourceChannels, std::vector<std::uint8_t> rgba);

private:
    struct Encoded {};
    Texture(Encoded, std::string path, int width, int height, int sourceChannels, std::vector<std::uint8_t> encoded);

    int m_width;
    int m_height;
    int m_sourceChannels;
    mutable std::vector<std::uint8_t> m_pixels;
    // Kept beside the decoded copy (a fraction of its size) so that copy can be dropped.
    mutable std::vector<std::uint8_t> m_encoded;
    mutable bool m_decodeFailed = false;
};

}  // namespace engine
