/*
 * Resamples texels on the CPU and keeps equally sized pictures as layers of one GL array texture.
 * Create allocates every level of every layer, and later calls only fill that storage. SetLayer
 * brings a picture to the array's size with ResampleTexels when needed, uploads it, then fills the
 * smaller levels through GlUploadMipChain, which comes back to ResampleTexels for each halving.
 * CopyLevelsFrom moves finished levels between arrays by way of client memory, so nothing is
 * resampled. These calls leave the array bound on the active unit.
 */
#include "engine/render/gl/GlTextureArray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/res/Texture.h"

namespace engine {

namespace {

// The step of a mip chain (each side halved or, at 1, kept): every output texel is the rounded
// mean of the whole texels it covers, which is what the general filter below computes there,
// in integers and without its taps. A board's pictures all go up in one frame, so this is the
// step that counts.
std::vector<std::uint8_t> HalveTexels(const std::uint8_t* pixels, int width, int channels, int newWidth,
                                      int newHeight, int stepX, int stepY) {
    std::vector<std::uint8_t> out(static_cast<size_t>(newWidth) * newHeight * channels);
    // Steps are 1 or 2, so an output texel covers 1, 2 or 4 source texels.
    const int taps = stepX * stepY;
    for (int y = 0; y < newHeight; ++y) {
        const std::uint8_t* row0 = pixels + static_cast<size_t>(y * stepY) * width * channels;
        // With stepY 1 this is row0 again, so no row past the end is addressed.
        const std::uint8_t* row1 = row0 + static_cast<size_t>(stepY - 1) * width * channels;
        std::uint8_t* to = out.data() + static_cast<size_t>(y) * newWidth * channels;
        for (int x = 0; x < newWidth; ++x) {
            // Byte offsets of the left and right source texels; with stepX 1 they are the same.
            const int a = x * stepX * channels, b = a + (stepX - 1) * channels;
            for (int c = 0; c < channels; ++c) {
                // Traced for stepX 1, stepY 2 and a column of 10 over 13: the sum is 20 + 26 = 46,
                // halved to 23, and (23 + 1) / 2 gives 12, the mean 11.5 rounded up. Four texels
                // of 255 give (1020 + 2) / 4 = 255, so the cast cannot overflow.
                int sum = row0[a + c] + row0[b + c];
                if (stepY == 2) sum += row1[a + c] + row1[b + c];
                if (stepX == 1) sum /= 2;  // one column counted twice
                *to++ = static_cast<std::uint8_t>((sum + taps / 2) / taps);
            }
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> ResampleTexels(const std::uint8_t* pixels, int width, int height, int channels,
                                         int newWidth, int newHeight) {
    // 2 for an exact halving, 1 for an unchanged side, 0 for anything else. A side going from 5 to
    // 2 gives 0, and a single 0 sends the whole picture through the general filter.
    const int stepX = newWidth * 2 == width ? 2 : newWidth == width ? 1 : 0;
    const int stepY = newHeight * 2 == height ? 2 : newHeight == height ? 1 : 0;
    // The size checks matter because a zero side also passes the tests above (0 * 2 == 0).
    if (stepX && stepY && newWidth > 0 && newHeight > 0 && channels > 0)
        return HalveTexels(pixels, width, channels, newWidth, newHeight, stepX, stepY);
    std::vector<std::uint8_t> out(static_cast<size_t>(newWidth) * newHeight * channels);
    // Source texels per output texel: above 1 when shrinking, below 1 when enlarging.
    const float sx = float(width) / float(newWidth);
    const float sy = float(height) / float(newHeight);
    // Each output texel averages the source footprint it covers (at least a 2x2 bilinear tap).
    const int boxX = std::max(1, int(std::floor(sx)));
    // Going from 5 to 2 the scale is 2.5, so two taps are spread over each footprint; enlarging
    // always uses one.
    const int boxY = std::max(1, int(std::floor(sy)));
    // Taps beyond the border repeat the edge texel, which also keeps x0 + 1 and y0 + 1 inside the
    // buffer.
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return float(pixels[(static_cast<size_t>(y) * width + x) * channels + c]);
    };
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                float sum = 0.0f;
                for (int by = 0; by < boxY; ++by) {
                    for (int bx = 0; bx < boxX; ++bx) {
                        // Spaces the taps evenly over the footprint; the - 0.5 is there because
                        // texel centres lie at half positions. For 5 to 2, output 0 taps at 0.25 *
                        // 2.5 - 0.5 = 0.125 and 0.75 * 2.5 - 0.5 = 1.375.
                        const float fx = (x + (bx + 0.5f) / boxX) * sx - 0.5f;
                        const float fy = (y + (by + 0.5f) / boxY) * sy - 0.5f;
                        // Floor rather than a plain cast, as positions can be negative: enlarging
                        // 1 to 2 starts at -0.25, which gives x0 = -1 and tx = 0.75. Truncation
                        // would give a weight of -0.25 and extrapolate.
                        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
                        const float tx = fx - x0, ty = fy - y0;
                        const float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
                        const float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
                        sum += top * (1 - ty) + bottom * ty;
                    }
                }
                const float v = sum / float(boxX * boxY);
                out[(static_cast<size_t>(y) * newWidth + x) * channels + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return out;
}

int GlTextureArray::MaxLayers() {
    GLint layers = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
    return layers;
}

std::unique_ptr<GlTextureArray> GlTextureArray::Create(int width, int height, int layers,
                                                       const GlTextureOptions& options) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int maxLayers = MaxLayers();
    // Refused before any GL object is made, so a failure has nothing to free.
    if (width <= 0 || height <= 0 || layers <= 0 || width > maxSize || height > maxSize || layers > maxLayers) {
        Log::Warning("GlTextureArray: cannot make " + std::to_string(layers) + " layers of " + std::to_string(width) +
                     " x " + std::to_string(height) + " (limits " + std::to_string(maxSize) + ", " +
                     std::to_string(maxLayers) + " layers)");
        return nullptr;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id);
    // Every mip level is allocated up front, so mipmaps can be built later without the driver
    // reallocating the stack. Immutable storage, where the driver has it, is allocated once at
    // its exact size; level by level, a driver may first guess a layout and make another.
    const int levelCount = options.mipmaps ? 1 + int(std::floor(std::log2(double(std::max(width, height))))) : 1;
    // The level count runs down to 1 x 1: for 300 x 200, log2(300) is about 8.2, giving 9 levels.
    const bool immutable = epoxy_has_gl_extension("GL_ARB_texture_storage");
    if (immutable)
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, levelCount, GlInternalFormat(options.format), width, height, layers);
    // Skipped for immutable storage, which GL does not let glTexImage3D redefine. Null texels only
    // reserve memory, so a layer's contents are undefined until it is set or copied into.
    for (int level = 0, w = width, h = height; !immutable && level < levelCount; ++level) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, static_cast<GLint>(GlInternalFormat(options.format)), w, h, layers,
                     0, GlPixelFormat(options.format), GL_UNSIGNED_BYTE, nullptr);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // Keeps sampling within the allocated levels; without mipmaps this is level 0 alone.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
    GlApplySampling(GL_TEXTURE_2D_ARRAY, options);
    return std::unique_ptr<GlTextureArray>(new GlTextureArray(id, width, height, layers, options));
}

GlTextureArray::~GlTextureArray() {
    if (m_id) glDeleteTextures(1, &m_id);
}

bool GlTextureArray::SetLayer(int layer, const Texture& picture) {
    // The picture's bytes are taken as four channels, which a one-channel array would misread.
    if (m_options.format != TextureFormat::Rgba8) {
        Log::Warning("GlTextureArray: a colour picture needs an RGBA array");
        return false;
    }
    if (picture.pixels().empty()) {
        Log::Warning("GlTextureArray: picture " + picture.GetPath() + " is empty");
        return false;
    }
    return SetLayer(layer, picture.pixels().data(), picture.width(), picture.height());
}

bool GlTextureArray::SetLayer(int layer, const std::uint8_t* pixels, int width, int height) {
    if (layer < 0 || layer >= m_layers) {
        Log::Warning("GlTextureArray: layer " + std::to_string(layer) + " is outside 0.." +
                     std::to_string(m_layers - 1));
        return false;
    }
    if (!pixels || width <= 0 || height <= 0) {
        Log::Warning("GlTextureArray: no texels for layer " + std::to_string(layer));
        return false;
    }
    // Declared outside the branch because `pixels` may point into it until the last upload below.
    std::vector<std::uint8_t> resized;
    if (width != m_width || height != m_height) {
        resized = ResampleTexels(pixels, width, height, GlBytesPerTexel(m_options.format), m_width, m_height);
        pixels = resized.data();
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, m_id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The layer is the z offset and the depth is 1, so the other layers are untouched.
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, m_width, m_height, 1, GlPixelFormat(m_options.format),
                    GL_UNSIGNED_BYTE, pixels);
    if (m_options.mipmaps)
        GlUploadMipChain(pixels, m_width, m_height, GlBytesPerTexel(m_options.format),
                         [&](int level, int w, int h, const std::uint8_t* texels) {
                             // Writes into levels Create has already allocated, so it works for
                             // both kinds of storage. The chain starts from the resized texels,
                             // which is why its sizes match.
                             glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, w, h, 1,
                                             GlPixelFormat(m_options.format), GL_UNSIGNED_BYTE, texels);
                         });
    return true;
}

// Must stay the same formula as in Create, since the copy below loops over this many levels.
int GlTextureArray::levelCount() const {
    return m_options.mipmaps ? 1 + int(std::floor(std::log2(double(std::max(m_width, m_height))))) : 1;
}

bool GlTextureArray::CopyLayersFrom(const GlTextureArray& source, int layers) {
    return CopyLevelsFrom(source, 0, layers);
}

bool GlTextureArray::CopyLevelsFrom(const GlTextureArray& source, int firstLevel, int layers) {
    // Source level firstLevel becomes level 0 here, and both chains must end together. From 128 x
    // 128 with 8 levels, firstLevel 1 fits a 64 x 64 array with 7. The range test comes first so
    // that the shifts get a valid count.
    const bool sized = firstLevel >= 0 && firstLevel < source.levelCount() &&
                       std::max(1, source.m_width >> firstLevel) == m_width &&
                       std::max(1, source.m_height >> firstLevel) == m_height &&
                       source.levelCount() - firstLevel == levelCount();
    if (!sized || source.m_options.format != m_options.format || layers < 0 || layers > source.m_layers ||
        layers > m_layers) {
        Log::Warning("GlTextureArray: cannot copy " + std::to_string(layers) + " layers between arrays that differ");
        return false;
    }
    // Copying no layers counts as success, but only after the arrays have been found to match.
    if (layers == 0) return true;
    const int texel = GlBytesPerTexel(m_options.format);
    std::vector<std::uint8_t> texels;
    // The read buffer is sized for tightly packed rows; with GL's default of 4, narrow one-channel
    // rows would be padded and written past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0, w = m_width, h = m_height; level < levelCount(); ++level) {
        // GL 3.3 reads a level of an array whole; the layers wanted come first in it.
        texels.resize(static_cast<std::size_t>(w) * h * source.m_layers * texel);
        // Source and destination share one binding point, so each level binds the source to read
        // and then this array to write. Reading back also makes the CPU wait for the GPU.
        glBindTexture(GL_TEXTURE_2D_ARRAY, source.m_id);
        glGetTexImage(GL_TEXTURE_2D_ARRAY, firstLevel + level, GlPixelFormat(m_options.format), GL_UNSIGNED_BYTE,
                      texels.data());
        glBindTexture(GL_TEXTURE_2D_ARRAY, m_id);
        // Only the first `layers` layers are written; later ones in this array keep their texels.
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, 0, w, h, layers, GlPixelFormat(m_options.format),
                        GL_UNSIGNED_BYTE, texels.data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return true;
}

void GlTextureArray::Bind(int unit) const {
    // Selects the unit before binding, and leaves it active for the calls that follow.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, m_id);
}

}  // namespace engine
