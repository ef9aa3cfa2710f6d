#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/GlTexture.h"

namespace engine {

class Texture;

// A stack of same-sized 2D layers sampled with (u, v, layer): many pictures behind one binding,
// so blocks with different pictures still go out in one instanced draw. Rows are stored top row
// first, as in GlTexture (v = 0 is the picture's top edge). Needs a current GL context for its
// whole life.
class GlTextureArray {
public:
    // Null (logged) for a size or layer count of zero or beyond the driver's limits.
    static std::unique_ptr<GlTextureArray> Create(int width, int height, int layers,
                                                  const GlTextureOptions& options = {});
    ~GlTextureArray();
    GlTextureArray(const GlTextureArray&) = delete;
    GlTextureArray& operator=(const GlTextureArray&) = delete;

    // Copies a picture into a layer, resampled to the array's size when it differs, with the
    // layer's mip levels. False (logged) for a layer out of range or an empty picture.
    bool SetLayer(int layer, const Texture& picture);
    // The same from tightly packed texels of the array's format, rows top first.
    bool SetLayer(int layer, const std::uint8_t* pixels, int width, int height);

    // Copies the first `layers` layers of an array of the same size and options, every mip
    // level as it stands, through the driver: no picture needs its pixels in memory and no mip
    // level is made again. False (logged) when the arrays do not match.
    bool CopyLayersFrom(const GlTextureArray& source, int layers);
    // The same from an array as many halvings larger as `firstLevel` (its sides, halved that
    // often, are this array's): this array's mip levels are the source's from `firstLevel` on,
    // texel for texel, so the layers draw as they did wherever they are seen at most this
    // array's size. False (logged) when the arrays do not match so.
    bool CopyLevelsFrom(const GlTextureArray& source, int firstLevel, int layers);

    void Bind(int unit = 0) const;

    GLuint id() const { return m_id; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int layers() const { return m_layers; }
    const GlTextureOptions& options() const { return m_options; }

    // The driver's largest layer count (at least 256 on GL 3.3).
    static int MaxLayers();
    // Mip levels an array of this size holds (1 without mipmaps).
    int levelCount() const;

private:
    GlTextureArray(GLuint id, int width, int height, int layers, const GlTextureOptions& options)
        : m_id(id), m_width(width), m_height(height), m_layers(layers), m_options(options) {}

    GLuint m_id = 0;
    int m_width = 0;
    int m_height = 0;
    int m_layers = 0;
    GlTextureOptions m_options;
};

// Bilinear resampling of tightly packed texels (`channels` bytes each) to another size;
// shrinking by more than two averages boxes of source texels first so detail does not alias.
std::vector<std::uint8_t> ResampleTexels(const std::uint8_t* pixels, int width, int height, int channels,
                                         int newWidth, int newHeight);

}  // namespace engine
