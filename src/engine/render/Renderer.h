#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class GameObject;
struct CameraPass;
class GlRenderTarget;
class GlSceneRenderer;
class Material;
class Texture;

// Draws the scene each frame (an EngineService, stepped at OnRender):
//   for each enabled camera in depth order: its viewport, its clear, the background picture,
//   opaque renderers front to back (blocks in instanced batches), then blended renderers and
//   sprites back to front (a camera that keeps its picture does this into its own texture,
//   only when the digest of what it shows changed, and copies the texture otherwise); then
//   the overlays (the 2D layer) in ascending order; then pending
//   captures. A lone camera drawing straight draws again only what changed (SetSceneRetained).
// On a headless backend it makes no GL call at all; the draw list each camera would draw is
// still available through BuildQueue.
class Renderer final : public EngineService {
public:
    using OverlayDraw = std::function<void(int drawableWidth, int drawableHeight)>;

    Renderer();
    ~Renderer() override;

    // The renderer of the current engine (made on first use); null without an engine.
    static Renderer* Current();

    void OnRender() override;

    // The picture behind everything, scaled to cover each clearing camera's viewport (cut
    // evenly where the aspects differ); null for none. The tint multiplies it (alpha fades it).
    void SetBackground(std::shared_ptr<Texture> picture) { m_background = std::move(picture); }
    const std::shared_ptr<Texture>& background() const { return m_background; }
    void SetBackgroundTint(const glm::vec4& tint) { m_backgroundTint = tint; }
    glm::vec4 backgroundTint() const { return m_backgroundTint; }

    // Drawn after all cameras in ascending order (equal orders in the order added), each with
    // the viewport on the whole drawable, depth test and face culling off; an overlay sets its
    // own blending. Returns an id for RemoveOverlay; removing during a frame is safe.
    int AddOverlay(int order, OverlayDraw draw);
    void RemoveOverlay(int id);

    // At the end of the next drawn frame (after the overlays) the frame is written to `png`;
    // `done` gets whether that worked. Without a window the request fails at the next frame.
    void RequestCapture(std::filesystem::path png, std::function<void(bool ok)> done = {});
    // How a frame draws the scene into the picture it kept from the last frame.
    enum class SceneRedraw : std::uint8_t {
        Whole,      // all of it, as if nothing were kept
        AsChanged,  // only what changed, when that can be told (as every frame shown does)
    };
    // Draws the current scene (cameras and overlays) once more, without presenting it, and reads
    // it back: RGBA rows from the top down. False without a window.
    bool CaptureRgba(std::vector<std::uint8_t>& rgba, int& width, int& height, SceneRedraw redraw = SceneRedraw::Whole);

    // A frame whose scene is one camera drawing into the scene's own framebuffer keeps that
    // picture and draws again only the screen rects of what changed since the last frame
    // (each item's bounds before and after), or nothing when nothing did: the result is the
    // same pixels a whole redraw gives. Off (CUBEPAIRS_SCENE_RETAINED=0, or here), every frame
    // draws the scene whole. A window with depth of its own (multisampled) always does.
    void SetSceneRetained(bool retained) { m_sceneRetained = retained; }
    bool sceneRetained() const { return m_sceneRetained; }

    // The pictures of a board's blocks (the main textures of the block-shader materials among
    // these), uploaded now, all at once and each once, so blocks uncovered during play find
    // their layers waiting instead of the picture array growing in the middle of a level.
    // Without GL yet they wait for the first drawn frame; headless it does nothing. `drawn` is
    // the largest side, in pixels, the blocks will be drawn at (0 when not known): pictures
    // new to the GPU go up at the size that side needs rather than their own.
    void PrepareBlockPictures(const std::vector<std::shared_ptr<Material>>& materials, float drawn = 0.0f);
    // The same for the materials of every mesh renderer under `board`, active or not.
    void PrepareBlockPictures(const GameObject& board, float drawn = 0.0f);
    PictureArrayStats pictureStats() const;
    // Whether a block picture is on the GPU already (false without GL).
    bool HoldsBlockPicture(const std::shared_ptr<Texture>& picture) const;

    // What a camera that keeps its picture did (zeros for one that does not, or not yet).
    KeptPictureCounts keptPicture(const Camera& camera) const;

    // Draws the current scene once where nobody sees it (nothing is presented) and waits for
    // the driver to finish: the programs it draws with are built, its pictures decoded and
    // uploaded and the driver's own variants of its draws made, so the first frame shown does
    // none of that. Outside a frame only (a frame's own drawing is left alone). False, doing
    // nothing, without a window.
    bool WarmUp();

    // True once the GL side is up (a window exists and the programs built).
    bool HasGL() const { return m_gl != nullptr; }
    const RenderStats& stats() const { return m_stats; }

    RenderQueue::Options& options() { return m_options; }
    // The draw list of a camera as the next frame would draw it; needs no GL.
    const RenderQueue& BuildQueue(const Camera& camera);

private:
    struct Overlay {
        int id;
        int order;
        OverlayDraw draw;
        bool removed = false;
    };
    // The picture of a camera that keeps it, and what it showed.
    struct KeptPicture {
        const Camera* camera = nullptr;
        std::unique_ptr<GlRenderTarget> target;
        std::uint64_t digest = 0;       // of what the camera showed last frame
        bool pictureCurrent = false;    // the picture holds that
        bool changedLastFrame = false;
        glm::ivec2 refusedSize{0};  // a size the driver would not make a picture of
        KeptPictureCounts counts;
        bool drawnThisFrame = false;
    };
    struct Capture {
        std::filesystem::path file;
        std::function<void(bool)> done;
    };

    bool EnsureGL();
    static void ReturnFreedMemory();
    void DrawFrame(SceneRedraw redraw);
    void RunOverlays(int width, int height);
    bool CanKeepPicture(const Camera& camera) const;
    void DrawKept(const Camera& camera, const CameraPass& pass);
    void DropUnusedPictures();

    std::unique_ptr<GlSceneRenderer> m_gl;
    bool m_glFailed = false;
    RenderQueue m_queue;
    RenderQueue::Options m_options;
    RenderStats m_stats;
    std::shared_ptr<Texture> m_background;
    glm::vec4 m_backgroundTint{1.0f};
    void InsertOverlay(Overlay overlay);

    std::vector<Overlay> m_overlays;
    // Added while the overlays run (the list must not move under a running overlay).
    std::vector<Overlay> m_addedOverlays;
    bool m_runningOverlays = false;
    bool m_overlaysDirty = false;
    int m_nextOverlayId = 1;
    std::vector<KeptPicture> m_kept;
    bool m_drawableMultisampled = false;
    bool m_sceneRetained = true;
    std::vector<Capture> m_captures;
    std::vector<std::weak_ptr<Texture>> m_picturesToPrepare;
    float m_picturesToPrepareDrawn = 0.0f;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace engine
