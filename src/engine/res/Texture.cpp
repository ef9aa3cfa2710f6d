/*
 * Makes textures from encoded images or raw RGBA and puts off decoding until the pixels are
 * wanted. Decode reads just the size and channel count and stores the encoded bytes. pixels()
 * turns them into RGBA on first use, and ReleasePixels drops that result so that a later call
 * decodes again. Textures from Create have no encoded bytes to return to, so their pixels stay.
 */
#include "engine/res/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/MemoryTrim.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

// A grey or RGB PNG may still mark one colour transparent with a tRNS chunk, which the header
// alone (all stb_image reads when measuring) does not show. Chunks come before the pixel data.
bool PngHasTransparencyChunk(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first, so the comparison cannot read past a short file.
    if (bytes.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return false;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        // The length is stored with its highest byte first: 0, 0, 1, 2 means 258.
        const std::size_t length = (std::size_t(bytes[at]) << 24) | (std::size_t(bytes[at + 1]) << 16) |
                                   (std::size_t(bytes[at + 2]) << 8) | std::size_t(bytes[at + 3]);
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (type == "tRNS") return true;
        if (type == "IDAT" || type == "IEND") return false;
        // Stops at a length the file cannot hold before it is added to `at`, where a huge value
        // could wrap a 32-bit size.
        if (length > bytes.size()) return false;
        // Skips the data plus 12 bytes for length, type and checksum. The first chunk, IHDR, has
        // 13 bytes of data, so `at` goes from 8 to 33.
        at += 12 + length;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& Texture::Extensions() {
    static const std::vector<std::string> extensions{".png", ".jpg", ".jpeg", ".tga", ".bmp"};
    return extensions;
}

std::shared_ptr<Texture> Texture::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::optional<std::vector<std::uint8_t>> bytes = store.ReadFile(file);
    if (!bytes) {
        Log::Warning("Resources: cannot read " + file.string());
        return nullptr;
    }
    return Decode(path, std::move(*bytes));
}

std::shared_ptr<Texture> Texture::Decode(std::string path, const std::uint8_t* data, std::size_t size) {
    // Copies the caller's bytes; null data becomes an empty vector, which the other overload logs
    // and refuses.
    return Decode(std::move(path), data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>());
}

std::shared_ptr<Texture> Texture::Decode(std::string path, std::vector<std::uint8_t> encoded) {
    // stb_image takes the length as an int, so a larger size would not survive the casts below.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::Warning("Texture " + path + ": no image data");
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0) {
        Log::Warning("Texture " + path + ": cannot decode image: " + stbi_failure_reason());
        return nullptr;
    }
    // Grey becomes 2 and RGB becomes 4, so that 1 and 3 go on meaning opaque.
    if ((channels == 1 || channels == 3) && PngHasTransparencyChunk(encoded)) ++channels;
    // This constructor is private, which std::make_shared cannot reach.
    return std::shared_ptr<Texture>(new Texture(Encoded{}, std::move(path), width, height, channels, std::move(encoded)));
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    // Returns at once when the pixels are already there, when there is nothing to decode, or when
    // decoding failed before.
    if (!m_pixels.empty() || m_encoded.empty() || m_decodeFailed) return m_pixels;
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(m_encoded.data(), static_cast<int>(m_encoded.size()), &width, &height, &channels, 4);
    if (!decoded || width != m_width || height != m_height) {
        Log::Warning("Texture " + GetPath() + ": cannot decode image: " +
                     (decoded ? std::string("its size changed") : std::string(stbi_failure_reason())));
        if (decoded) stbi_image_free(decoded);
        // Makes the failure final: the encoded bytes are freed, and later calls return the empty
        // vector without another log line.
        m_decodeFailed = true;
        std::vector<std::uint8_t>().swap(m_encoded);
        return m_pixels;
    }
    // The cast comes first so that the product is not worked out as an int: 30000 x 30000 x 4 is
    // 3.6 billion, beyond a 32-bit int.
    m_pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return m_pixels;
}

// Empties the very vector that pixels() returns by reference, so a caller must be done with that
// reference first.
void Texture::ReleasePixels() const {
    if (m_encoded.empty() || m_pixels.empty()) return;
    // Swapping with an empty vector gives the storage back; clear() would keep its capacity.
    std::vector<std::uint8_t>().swap(m_pixels);
    NoteMemoryFreed();
}

std::shared_ptr<Texture> Texture::Create(std::string path, int width, int height, std::vector<std::uint8_t> rgba) {
    // The size must match exactly: a 2 x 2 picture needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Warning("Texture " + path + ": " + std::to_string(width) + " x " + std::to_string(height) +
                     " does not match " + std::to_string(rgba.size()) + " bytes of RGBA");
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(path), width, height, 4, std::move(rgba));
}

Texture::Texture(std::string path, int width, int height, int sourceChannels, std::vector<std::uint8_t> rgba)
    : Asset(std::move(path)),
      m_width(width),
      m_height(height),
      m_sourceChannels(sourceChannels),
      m_pixels(std::move(rgba)) {}

// The empty Encoded tag tells this constructor from the public one, whose other parameters have
// the same types. m_pixels starts empty, which makes pixels() decode later.
Texture::Texture(Encoded, std::string path, int width, int height, int sourceChannels, std::vector<std::uint8_t> encoded)
    : Asset(std::move(path)),
      m_width(width),
      m_height(height),
      m_sourceChannels(sourceChannels),
      m_encoded(std::move(encoded)) {}

}  // namespace engine
