#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Texture;

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };
// Rgba8: colour pictures. R8: one channel as stored. Alpha8: one channel stored, sampled as
// (1, 1, 1, value), so glyph coverage reads like a white picture with alpha. Coverage8: one
// channel stored, sampled as (value, value, value, value): glyph coverage as premultiplied white,
// a quarter of the memory of the same texels spelt out in RGBA.
enum class TextureFormat { Rgba8, R8, Alpha8, Coverage8 };

struct GlTextureOptions {
    bool mipmaps = true;  // trilinear minification; pictures seen small stay readable
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    TextureFormat format = TextureFormat::Rgba8;
};

// A 2D texture on the GPU. Pixel rows are uploaded as engine::Texture keeps them, top row
// first, so texture coordinate v = 0 is the TOP edge of the picture and a sprite's pixel rect
// (measured from the top-left) maps to (x / width, y / height) directly.
// Needs a current GL context for its whole life.
class GlTexture {
public:
    // Null (logged) for an empty picture.
    static std::unique_ptr<GlTexture> FromTexture(const Texture& texture, const GlTextureOptions& options = {});
    // `pixels` holds width * height texels of the format (4 bytes each for Rgba8, 1 otherwise),
    // rows tightly packed, top row first; null pixels leave the storage undefined (to be
    // filled by Update). Null (logged) for a size of zero or beyond the driver's limit.
    static std::unique_ptr<GlTexture> Create(int width, int height, const std::uint8_t* pixels,
                                             const GlTextureOptions& options = {});
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Replaces a rectangle (x, y from the top-left) with tightly packed texels of the format;
    // mipmaps are rebuilt when the texture has them. Out-of-range rectangles are refused (logged).
    void Update(int x, int y, int width, int height, const std::uint8_t* pixels);
    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);

    // Binds to texture unit `unit` (0-based).
    void Bind(int unit = 0) const;

    GLuint id() const { return m_id; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const GlTextureOptions& options() const { return m_options; }

private:
    GlTexture(GLuint id, int width, int height, const GlTextureOptions& options)
        : m_id(id), m_width(width), m_height(height), m_options(options) {}
    void ApplySampling() const;

    GLuint m_id = 0;
    int m_width = 0;
    int m_height = 0;
    GlTextureOptions m_options;
};

// GL enums for the options, shared with texture arrays.
GLenum GlInternalFormat(TextureFormat format);
GLenum GlPixelFormat(TextureFormat format);
int GlBytesPerTexel(TextureFormat format);
// Halves tightly packed texels level by level down to 1 x 1 and hands each level (1 up) to
// `upload`; returns the number of levels including level 0.
int GlUploadMipChain(const std::uint8_t* pixels, int width, int height, int channels,
                     const std::function<void(int level, int width, int height, const std::uint8_t* texels)>& upload);
void GlApplySampling(GLenum target, const GlTextureOptions& options);

}  // namespace engine
