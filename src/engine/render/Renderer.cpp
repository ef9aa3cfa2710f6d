#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTrim.h"
#include "engine/core/Screen.h"
#include "engine/core/WordDigest.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlSceneRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Renderer::Renderer() {
    if (const char* retained = std::getenv("CUBEPAIRS_SCENE_RETAINED")) m_sceneRetained = std::strcmp(retained, "0") != 0;
}
Renderer::~Renderer() = default;

Renderer* Renderer::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetService<Renderer>() : nullptr;
}

int Renderer::AddOverlay(int order, OverlayDraw draw) {
    const int id = m_nextOverlayId++;
    Overlay overlay{id, order, std::move(draw)};
    if (m_runningOverlays)
        m_addedOverlays.push_back(std::move(overlay));
    else
        InsertOverlay(std::move(overlay));
    return id;
}

void Renderer::InsertOverlay(Overlay overlay) {
    auto at = std::upper_bound(m_overlays.begin(), m_overlays.end(), overlay.order,
                               [](int o, const Overlay& other) { return o < other.order; });
    m_overlays.insert(at, std::move(overlay));
}

void Renderer::RemoveOverlay(int id) {
    if (!m_runningOverlays) {
        m_overlays.erase(std::remove_if(m_overlays.begin(), m_overlays.end(), [id](const Overlay& o) { return o.id == id; }),
                         m_overlays.end());
        return;
    }
    // Marked, not erased: an overlay may remove itself (or another) while overlays run.
    for (Overlay& overlay : m_overlays)
        if (overlay.id == id) {
            overlay.removed = true;
            m_overlaysDirty = true;
        }
    for (Overlay& overlay : m_addedOverlays)
        if (overlay.id == id) overlay.removed = true;
}

void Renderer::RequestCapture(std::filesystem::path png, std::function<void(bool ok)> done) {
    m_captures.push_back({std::move(png), std::move(done)});
}

void Renderer::PrepareBlockPictures(const std::vector<std::shared_ptr<Material>>& materials, float drawn) {
    Engine* engine = Engine::Current();
    if (m_glFailed || !engine || engine->GetBackend().IsHeadless()) return;
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const auto& material : materials)
        if (material && material->mainTexture() && ResolveShaderKind(material->shader()) == ShaderKind::Block)
            pictures.push_back(material->mainTexture());
    if (!m_gl) {
        // Of several boards waiting, the largest side wins; one that cannot tell wins outright.
        const bool first = m_picturesToPrepare.empty();
        const bool known = drawn > 0.0f && (first || m_picturesToPrepareDrawn > 0.0f);
        m_picturesToPrepareDrawn = known ? std::max(first ? 0.0f : m_picturesToPrepareDrawn, drawn) : 0.0f;
        for (auto& picture : pictures) m_picturesToPrepare.push_back(picture);
        return;
    }
    m_gl->PreparePictures(pictures, drawn);
    ReturnFreedMemory();
}

void Renderer::ReturnFreedMemory() { TrimFreedMemory(); }

void Renderer::PrepareBlockPictures(const GameObject& board, float drawn) {
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<const Transform*> open{board.transform()};
    while (!open.empty()) {
        const Transform* at = open.back();
        open.pop_back();
        if (!at) continue;
        for (MeshRenderer* renderer : at->gameObject()->GetComponents<MeshRenderer>())
            if (renderer->sharedMaterial()) materials.push_back(renderer->sharedMaterial());
        for (int i = 0; i < at->childCount(); ++i) open.push_back(at->GetChild(i));
    }
    PrepareBlockPictures(materials, drawn);
}

bool Renderer::HoldsBlockPicture(const std::shared_ptr<Texture>& picture) const {
    return m_gl && m_gl->HoldsPicture(picture);
}

PictureArrayStats Renderer::pictureStats() const { return m_gl ? m_gl->pictureStats() : PictureArrayStats{}; }

const RenderQueue& Renderer::BuildQueue(const Camera& camera) {
    m_queue.Build(RenderView::FromCamera(camera), MeshRenderer::enabledRenderers(), SpriteRenderer::enabledRenderers(),
                  m_options);
    return m_queue;
}

bool Renderer::EnsureGL() {
    if (m_gl) return true;
    if (m_glFailed) return false;
    Engine* engine = Engine::Current();
    if (!engine || engine->GetBackend().IsHeadless()) return false;
    m_gl = GlSceneRenderer::Create();
    m_drawableMultisampled = GlRenderTarget::DrawableIsMultisampled();
    if (!m_gl) {
        m_glFailed = true;
        m_picturesToPrepare.clear();
        Log::Error("Renderer: the GL programs do not build; nothing will be drawn");
        return false;
    }
    if (!m_picturesToPrepare.empty()) {
        std::vector<std::shared_ptr<Texture>> pictures;
        for (auto& waiting : m_picturesToPrepare)
            if (auto picture = waiting.lock()) pictures.push_back(std::move(picture));
        m_picturesToPrepare.clear();
        m_gl->PreparePictures(pictures, m_picturesToPrepareDrawn);
        ReturnFreedMemory();
    }
    return true;
}

void Renderer::RunOverlays(int width, int height) {
    m_runningOverlays = true;
    for (const Overlay& overlay : m_overlays) {
        if (overlay.removed || !overlay.draw) continue;
        m_gl->PrepareOverlay(width, height);
        overlay.draw(width, height);
    }
    m_runningOverlays = false;
    if (m_overlaysDirty) {
        m_overlays.erase(std::remove_if(m_overlays.begin(), m_overlays.end(), [](const Overlay& o) { return o.removed; }),
                         m_overlays.end());
        m_overlaysDirty = false;
    }
    // Overlays added meanwhile draw from the next frame on.
    for (Overlay& overlay : m_addedOverlays)
        if (!overlay.removed) InsertOverlay(std::move(overlay));
    m_addedOverlays.clear();
}

void Renderer::DrawFrame(SceneRedraw redraw) {
    const auto start = std::chrono::steady_clock::now();
    m_stats = {};
    const int width = Screen::width(), height = Screen::height();
    m_gl->BeginFrame(width, height);
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) {
        // Nothing looks at the scene (a menu with the 3D view hidden): show the background
        // picture, or black, rather than whatever the buffer held.
        CameraPass pass;
        pass.viewport = {0, 0, width, height};
        pass.scene = false;
        if (m_background) {
            pass.background = m_background;
            pass.backgroundTint = m_backgroundTint;
        }
        m_queue.Build(RenderView{}, {}, {}, m_options);
        m_gl->DrawCamera(m_queue, pass, m_stats);
    }
    // A second camera draws over the first one's picture, and a camera that keeps a picture of
    // its own copies it in: only a lone camera drawing straight leaves a picture to keep.
    const bool retained = m_sceneRetained && cameras.size() == 1 && !CanKeepPicture(*cameras.front());
    if (!retained) m_gl->ForgetScene();
    for (const Camera* camera : cameras) {
        const glm::vec4 rect = camera->pixelRect();
        CameraPass pass;
        const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
        pass.viewport = {x0, y0, static_cast<int>(std::lround(rect.x + rect.z)) - x0,
                         static_cast<int>(std::lround(rect.y + rect.w)) - y0};
        const auto flags = camera->clearFlags();
        pass.clearColor = flags == Camera::CameraClearFlags::SolidColor;
        pass.clearDepth = flags != Camera::CameraClearFlags::Nothing;
        pass.clearColorValue = camera->backgroundColor();
        if (pass.clearColor && m_background) {
            pass.background = m_background;
            pass.backgroundTint = m_backgroundTint;
        }
        pass.retained = retained;
        pass.wholeScene = redraw == SceneRedraw::Whole;
        pass.invalidations = camera->invalidations();
        BuildQueue(*camera);
        m_stats.culled += m_queue.culled();
        m_stats.enclosed += m_queue.enclosed();
        if (CanKeepPicture(*camera))
            DrawKept(*camera, pass);
        else
            m_gl->DrawCamera(m_queue, pass, m_stats);
    }
    DropUnusedPictures();
    RunOverlays(width, height);
    m_gl->EndFrame();
    m_stats.cpuMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Renderer::CanKeepPicture(const Camera& camera) const {
    // A picture of its own cannot hold what earlier cameras drew under a camera that keeps
    // their colour, and a single-sampled copy would lose a multisampled window's edges.
    return camera.keepsPicture() && camera.clearFlags() == Camera::CameraClearFlags::SolidColor &&
           !m_drawableMultisampled;
}

void Renderer::DrawKept(const Camera& camera, const CameraPass& pass) {
    const glm::ivec4 viewport = pass.viewport;
    if (viewport.z <= 0 || viewport.w <= 0) return;
    auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const KeptPicture& k) { return k.camera == &camera; });
    if (kept == m_kept.end()) {
        KeptPicture fresh;
        fresh.camera = &camera;
        m_kept.push_back(std::move(fresh));
        kept = std::prev(m_kept.end());
    }
    kept->drawnThisFrame = true;
    // Everything the pass adds to what the list draws: its size, its clear, the picture behind.
    WordDigest passDigest;
    passDigest.Word(m_queue.Digest());
    passDigest.Word((std::uint64_t(std::uint32_t(viewport.z)) << 32) | std::uint32_t(viewport.w));
    for (int c = 0; c < 4; ++c) passDigest.Word(std::uint64_t(std::lround(pass.clearColorValue[c] * 65535.0f)));
    passDigest.Pointer(pass.background.get());
    for (int c = 0; c < 4; ++c) passDigest.Word(std::uint64_t(std::lround(pass.backgroundTint[c] * 65535.0f)));
    passDigest.Word(camera.invalidations());
    const std::uint64_t digest = passDigest.value;

    if (kept->target && (kept->target->width() != viewport.z || kept->target->height() != viewport.w)) {
        kept->target.reset();
        kept->pictureCurrent = false;
    }
    const bool changed = digest != kept->digest;
    if (pass.scene) m_gl->BeginScene();
    if (!changed && kept->pictureCurrent) {
        kept->target->CopyToDrawable(viewport);
        kept->changedLastFrame = false;
        ++m_stats.picturesKept;
        ++kept->counts.copied;
        return;
    }
    ++m_stats.picturesRedrawn;
    ++kept->counts.redrawn;
    const bool steadilyChanging = changed && kept->changedLastFrame;
    kept->digest = digest;
    kept->changedLastFrame = changed;
    if (!kept->target && !steadilyChanging) {
        const glm::ivec2 size(viewport.z, viewport.w);
        if (kept->refusedSize != size) kept->target = GlRenderTarget::Create(size.x, size.y);
        // Asked once a size: a driver that refuses draws the camera straight onto the screen.
        if (!kept->target) kept->refusedSize = size;
    }
    if (steadilyChanging || !kept->target) {
        // Under a drag every frame differs: a picture would only add a copy. It is kept again
        // on the first frame that stands still.
        kept->pictureCurrent = false;
        m_gl->DrawCamera(m_queue, pass, m_stats);
        return;
    }
    CameraPass own = pass;
    own.viewport = {0, 0, viewport.z, viewport.w};
    kept->target->Bind();
    m_gl->DrawCamera(m_queue, own, m_stats);
    kept->target->CopyToDrawable(viewport);
    kept->pictureCurrent = true;
}

KeptPictureCounts Renderer::keptPicture(const Camera& camera) const {
    for (const KeptPicture& kept : m_kept)
        if (kept.camera == &camera) return kept.counts;
    return {};
}

void Renderer::DropUnusedPictures() {
    // A camera disabled, destroyed or no longer keeping its picture gives its texture back.
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [](const KeptPicture& k) { return !k.drawnThisFrame; }),
                 m_kept.end());
    for (KeptPicture& kept : m_kept) kept.drawnThisFrame = false;
}

void Renderer::OnRender() {
    if (!EnsureGL()) {
        // No window: nothing is drawn and nothing can be captured.
        for (Capture& capture : m_captures) {
            Log::Warning("Renderer: no window, cannot capture " + capture.file.string());
            if (capture.done) capture.done(false);
        }
        m_captures.clear();
        return;
    }
    DrawFrame(SceneRedraw::AsChanged);
    // Pictures uploaded this frame (the 2D layer's too) dropped their decoded copies.
    ReturnFreedMemory();
    if (m_captures.empty()) return;
    std::vector<Capture> captures;
    captures.swap(m_captures);
    const int width = Screen::width(), height = Screen::height();
    const bool read = GlSceneRenderer::ReadPixels(width, height, m_pixels);
    for (Capture& capture : captures) {
        const bool ok = read && WritePng(capture.file, width, height, m_pixels);
        if (ok) Log::Info("Renderer: captured " + capture.file.string());
        if (capture.done) capture.done(ok);
    }
}

bool Renderer::WarmUp() {
    Engine* engine = Engine::Current();
    if (!engine || engine->InFrame() || !EnsureGL()) return false;
    // A screen with no camera never copies a 3D scene into the window, and llvmpipe builds that
    // copy's code the first time it runs (tens of milliseconds): one empty scene pass builds it
    // here. The frame drawn next covers it.
    const int width = Screen::width(), height = Screen::height();
    m_gl->BeginFrame(width, height);
    CameraPass pass;
    pass.viewport = {0, 0, width, height};
    m_queue.Build(RenderView{}, {}, {}, m_options);
    RenderStats unseen;
    m_gl->DrawCamera(m_queue, pass, unseen);
    m_gl->PrepareOverlay(width, height);
    m_gl->EndFrame();
    DrawFrame(SceneRedraw::Whole);
    ReturnFreedMemory();
    // Mesa's software rasteriser makes a draw's machine code when it first runs the draw, not
    // when it is issued.
    engine->GetBackend().FinishDrawing();
    return true;
}

bool Renderer::CaptureRgba(std::vector<std::uint8_t>& rgba, int& width, int& height, SceneRedraw redraw) {
    if (!EnsureGL()) return false;
    DrawFrame(redraw);
    width = Screen::width();
    height = Screen::height();
    return GlSceneRenderer::ReadPixels(width, height, rgba);
}

}  // namespace engine
