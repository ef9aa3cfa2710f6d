#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderStats.h"

namespace engine {

class BlockPictureArrays;
class GlBuffer;
class GpuMesh;
class Material;
class Mesh;
class RenderQueue;
class SceneTarget;
class LazyProgram;
class ShaderProgram;
class Texture;
class TextureCache;
class VertexArray;
struct DrawItem;

// How one camera's pass starts.
struct CameraPass {
    glm::ivec4 viewport{0};  // x, y, width, height in pixels, bottom-left origin
    bool clearColor = true;
    bool clearDepth = true;
    glm::vec4 clearColorValue{0.0f, 0.0f, 0.0f, 1.0f};
    // Drawn over the cleared viewport, behind everything, scaled to cover it.
    std::shared_ptr<Texture> background;
    glm::vec4 backgroundTint{1.0f};
    // Draws the 3D scene, so it needs a depth buffer (the window may have none).
    bool scene = true;
};

// Turns draw lists into GL calls: the GL half of the renderer, made only when a window (a
// current GL 3.3 context) exists. Owns the programs and the GPU copies of meshes and pictures.
class GlSceneRenderer {
public:
    // Null (logged) when a program does not build.
    static std::unique_ptr<GlSceneRenderer> Create();
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Block pictures uploaded now rather than when first drawn.
    void PreparePictures(const std::vector<std::shared_ptr<Texture>>& pictures, float drawn = 0.0f);
    PictureArrayStats pictureStats() const;
    bool HoldsPicture(const std::shared_ptr<Texture>& picture) const;

    void BeginFrame(int drawableWidth, int drawableHeight);
    void DrawCamera(const RenderQueue& queue, const CameraPass& pass, RenderStats& stats);
    // Binds the framebuffer the scene is drawn into before it goes to the window (when the
    // window has no depth buffer of its own); a camera that keeps its own picture copies it
    // there, so it must exist before that camera binds its picture.
    void BeginScene();
    // The state overlays start from: the window's framebuffer holding the scene, whole
    // drawable, no depth test, no culling, no scissor.
    void PrepareOverlay(int drawableWidth, int drawableHeight);
    void EndFrame();
    // The scene drawn so far into the window, once after the last camera.
    void FinishScene();
    // The drawable's pixels as RGBA, rows from the top down.
    static bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);

private:
    // Written straight into the instance buffer: keep it plain floats.
    struct BlockInstance {
        float model[16];
        float color[4];
        float rim[4];     // rim colour, intensity x scale
        float params[4];  // specular power, specular scale, picture layer, rim power
        float hidden;     // faces to skip, as a bit mask
    };
    struct MeshEntry {
        std::weak_ptr<Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
        std::unique_ptr<VertexArray> instanced;
    };
    // A stretch of instances drawn with one call.
    struct InstanceRun {
        int batch;          // -1: a single item drawn on its own
        int firstInstance;
        int count;
        std::uint32_t item;  // the (first) item drawn
    };

    GlSceneRenderer();
    MeshEntry* MeshFor(const std::shared_ptr<Mesh>& mesh);
    void FillInstance(const DrawItem& item);
    void DrawInstances(const RenderQueue& queue, const InstanceRun& run, RenderStats& stats);
    void DrawMesh(const DrawItem& item, RenderStats& stats);
    void DrawSprite(const DrawItem& item, RenderStats& stats);
    void DrawBackground(const CameraPass& pass, RenderStats& stats);
    void SetOpaqueState();
    void SetBlendedState();

    std::unique_ptr<LazyProgram> m_block;
    std::unique_ptr<LazyProgram> m_litTextured;
    std::unique_ptr<LazyProgram> m_unlitTextured;
    std::unique_ptr<LazyProgram> m_unlitColor;
    std::unique_ptr<LazyProgram> m_sprite;
    std::unique_ptr<LazyProgram> m_background;
    std::unique_ptr<BlockPictureArrays> m_pictures;
    // Set when the window has no depth buffer: the cameras draw here, then it is copied over.
    std::unique_ptr<SceneTarget> m_target;
    bool m_sceneBound = false;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<GlBuffer> m_instanceBuffer;
    std::unique_ptr<GlBuffer> m_quadBuffer;
    std::unique_ptr<VertexArray> m_quad;
    std::unique_ptr<VertexArray> m_empty;
    std::unordered_map<const Mesh*, MeshEntry> m_meshes;
    std::vector<BlockInstance> m_instances;
    std::vector<const std::shared_ptr<Texture>*> m_framePictures;
    std::vector<InstanceRun> m_opaqueRuns;
    std::vector<InstanceRun> m_transparentRuns;  // in drawing order, neighbouring blocks merged
    glm::mat4 m_viewProjection{1.0f};
    glm::vec3 m_eye{0.0f};
    glm::vec2 m_viewportSize{0.0f};
    std::uint64_t m_frame = 0;
};

}  // namespace engine
