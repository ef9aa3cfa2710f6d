#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/render/SceneDiff.h"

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
    // The frame's only pass into the scene's own framebuffer: what it drew last frame is still
    // there, so only what changed since is drawn again.
    bool retained = false;
    // Drawn whole all the same (what it drew is still kept for the next frame).
    bool wholeScene = false;
    // Changes when the camera's picture must be drawn again though nothing it shows changed.
    std::uint64_t invalidations = 0;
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
    // Something other than a retained pass drew into the scene's framebuffer (or will): the
    // next retained pass draws whole.
    void ForgetScene();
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
    void FillInstance(const DrawItem& item, std::uint32_t index);
    void DrawInstances(const RenderQueue& queue, const InstanceRun& run, RenderStats& stats);
    void DrawMesh(const DrawItem& item, RenderStats& stats);
    void DrawSprite(const DrawItem& item, RenderStats& stats);
    void DrawBackground(const CameraPass& pass, RenderStats& stats);
    // Clears and draws the pass inside `rect` (x, y, width, height; null: the whole viewport),
    // from the runs given, the single items only where their screen rects touch it.
    void DrawRegion(const RenderQueue& queue, const CameraPass& pass, const glm::ivec4* rect,
                    const std::vector<InstanceRun>& opaqueRuns, const std::vector<InstanceRun>& transparentRuns,
                    RenderStats& stats);
    // Feeds the diff every item as drawn, and keeps what their looks point at alive for a frame
    // so a freed mesh or picture cannot come back at the same address under the same look.
    SceneDiff::Outcome CompareScene(const RenderQueue& queue, const CameraPass& pass);
    std::uint64_t PassKey(const RenderQueue& queue, const CameraPass& pass) const;
    std::uint64_t LookOf(const DrawItem& item) const;
    // Pixels the item can touch, x0, y0, x1, y1, inside the viewport.
    glm::ivec4 ScreenRectOf(const DrawItem& item, const glm::ivec4& viewport) const;
    // The runs cut down to the instances whose screen rects touch each of the diff's rects,
    // their instances written into m_subset.
    void CutRuns();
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
    std::vector<std::uint32_t> m_instanceItems;  // the item of each of m_instances
    std::vector<glm::ivec4> m_itemRects;         // per item: pixels it can touch, x0, y0, x1, y1
    SceneDiff m_diff;
    bool m_sceneHeld = false;  // the scene framebuffer holds what m_diff's last list drew
    std::uint64_t m_targetGeneration = 0;
    std::vector<std::shared_ptr<const void>> m_alive;
    std::vector<std::shared_ptr<const void>> m_aliveNext;
    std::vector<BlockInstance> m_subset;
    // Per rect of the diff, its cut runs.
    std::vector<std::vector<InstanceRun>> m_cutOpaque;
    std::vector<std::vector<InstanceRun>> m_cutTransparent;
    glm::mat4 m_viewProjection{1.0f};
    glm::vec3 m_eye{0.0f};
    glm::vec2 m_viewportSize{0.0f};
    std::uint64_t m_frame = 0;
};

}  // namespace engine
