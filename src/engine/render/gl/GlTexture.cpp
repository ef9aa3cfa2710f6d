/*
 * Turns texel bytes into 2D GL textures, and holds the format and sampling rules that texture
 * arrays share. FromTexture checks a picture and hands it to Create, which uploads level 0, has
 * GlUploadMipChain compute the smaller levels on the CPU, and finishes with GlApplySampling.
 * Update and the setters later work from the id and options kept in the object. Create, Update and
 * the setters leave their texture bound on the active unit, so a caller that relies on another
 * binding has to bind again.
 */
#include "engine/render/gl/GlTexture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/GlTextureArray.h"
#include "engine/res/Texture.h"

namespace engine {

// The three one-channel formats share GL_R8 storage; Alpha8 and Coverage8 differ from R8 only in
// the swizzle set by GlApplySampling.
GLenum GlInternalFormat(TextureFormat format) { return format == TextureFormat::Rgba8 ? GL_RGBA8 : GL_R8; }

GLenum GlPixelFormat(TextureFormat format) { return format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED; }

// Has to agree with GlPixelFormat: GL reads this many bytes per texel from the buffers passed with
// it.
int GlBytesPerTexel(TextureFormat format) { return format == TextureFormat::Rgba8 ? 4 : 1; }

int GlUploadMipChain(const std::uint8_t* pixels, int width, int height, int channels,
                     const std::function<void(int level, int width, int height, const std::uint8_t* texels)>& upload) {
    // Built here rather than by the driver: a software rasteriser compiles a whole blit pipeline
    // the first time it is asked to generate mipmaps, which cost more than the rest of the
    // first frame together.
    std::vector<std::uint8_t> level(pixels, pixels + static_cast<size_t>(width) * height * channels);
    int count = 1;
    // Runs until both sides are 1, a side that gets there first staying at 1: 5 x 3 gives 2 x 1 as
    // level 1 and 1 x 1 as level 2, so 3 is returned. A 1 x 1 picture uploads nothing and returns
    // 1.
    for (int w = width, h = height; w > 1 || h > 1; ++count) {
        const int nextW = std::max(1, w / 2), nextH = std::max(1, h / 2);
        level = ResampleTexels(level.data(), w, h, channels, nextW, nextH);
        w = nextW;
        h = nextH;
        upload(count, w, h, level.data());
    }
    return count;
}

// Works on whatever texture is bound to `target`, so the caller binds first.
void GlApplySampling(GLenum target, const GlTextureOptions& options) {
    const bool linear = options.filter == TextureFilter::Linear;
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter makes GL treat the texture as incomplete unless its levels up to the maximum
    // exist, so it is chosen only when the options ask for mipmaps.
    if (options.mipmaps) minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (target == GL_TEXTURE_2D_ARRAY) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // A stored 128 is sampled as (1, 1, 1, 0.502) for Alpha8 and as 0.502 in all four channels for
    // Coverage8. The other formats keep GL's default swizzle.
    if (options.format == TextureFormat::Alpha8) {
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else if (options.format == TextureFormat::Coverage8) {
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
}

std::unique_ptr<GlTexture> GlTexture::FromTexture(const Texture& texture, const GlTextureOptions& options) {
    if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().empty()) {
        Log::Warning("GlTexture: picture " + texture.GetPath() + " is empty");
        return nullptr;
    }
    // The caller's format is overridden because the picture's bytes are uploaded as four channels;
    // filter, wrap and mipmaps are kept.
    GlTextureOptions rgba = options;
    rgba.format = TextureFormat::Rgba8;
    return Create(texture.width(), texture.height(), texture.pixels().data(), rgba);
}

std::unique_ptr<GlTexture> GlTexture::Create(int width, int height, const std::uint8_t* pixels,
                                             const GlTextureOptions& options) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Checked before glGenTextures, so a refused size leaves no GL object behind.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Warning("GlTexture: cannot make a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " (limit " + std::to_string(maxSize) + ")");
        return nullptr;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default expects rows to start at multiples of 4 bytes: a one-channel row 5 texels wide
    // would be read as 8 bytes, skewing the picture and running past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GlInternalFormat(options.format)), width, height, 0,
                 GlPixelFormat(options.format), GL_UNSIGNED_BYTE, pixels);
    // With null pixels there is nothing to shrink, so only level 0 exists until Update generates
    // the rest.
    if (options.mipmaps && pixels) {
        const int levels = GlUploadMipChain(pixels, width, height, GlBytesPerTexel(options.format),
                                            [&](int level, int w, int h, const std::uint8_t* texels) {
                                                glTexImage2D(GL_TEXTURE_2D, level,
                                                             static_cast<GLint>(GlInternalFormat(options.format)), w, h,
                                                             0, GlPixelFormat(options.format), GL_UNSIGNED_BYTE, texels);
                                            });
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    }
    GlApplySampling(GL_TEXTURE_2D, options);
    return std::unique_ptr<GlTexture>(new GlTexture(id, width, height, options));
}

GlTexture::~GlTexture() {
    if (m_id) glDeleteTextures(1, &m_id);
}

void GlTexture::Update(int x, int y, int width, int height, const std::uint8_t* pixels) {
    if (!pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width || y + height > m_height) {
        Log::Warning("GlTexture: update of " + std::to_string(width) + " x " + std::to_string(height) + " at " +
                     std::to_string(x) + ", " + std::to_string(y) + " leaves the texture of " +
                     std::to_string(m_width) + " x " + std::to_string(m_height));
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GlPixelFormat(m_options.format), GL_UNSIGNED_BYTE,
                    pixels);
    // Here the driver rebuilds the whole chain from level 0, however small the rectangle, so many
    // small updates cost more than one large one.
    if (m_options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTexture::SetFilter(TextureFilter filter) {
    m_options.filter = filter;
    // The minification filter depends on both the filter and the mipmap option, so the full
    // sampling state is sent again.
    ApplySampling();
}

void GlTexture::SetWrap(TextureWrap wrap) {
    m_options.wrap = wrap;
    ApplySampling();
}

void GlTexture::ApplySampling() const {
    glBindTexture(GL_TEXTURE_2D, m_id);
    GlApplySampling(GL_TEXTURE_2D, m_options);
}

void GlTexture::Bind(int unit) const {
    // The unit stays active afterwards, so later binds land on it too.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_id);
}

}  // namespace engine
