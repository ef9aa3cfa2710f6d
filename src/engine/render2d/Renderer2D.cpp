#include "engine/render2d/Renderer2D.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/WordDigest.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render2d/GlBatchSubmitter.h"
#include "engine/render2d/GlInterfaceLayer.h"

namespace engine {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Renderer2D::Renderer2D()
    : m_engine(Engine::Current()), m_text(m_fonts, m_glyphs), m_painter(m_batch, m_textures, m_text, m_glyphs) {
    // Asking for the renderer here makes it older than this service, so it is destroyed after
    // it and the overlay can still be removed.
    if (const char* retained = std::getenv("CUBEPAIRS_UI_RETAINED"))
        m_retained = std::strcmp(retained, "0") != 0;
    if (m_engine && !m_engine->GetBackend().IsHeadless())
        m_overlayId = m_engine->GetService<Renderer>().AddOverlay(OVERLAY_ORDER, [this](int w, int h) { DrawOverlay(w, h); });
}

Renderer2D::~Renderer2D() {
    if (m_overlayId && m_engine)
        if (Renderer* renderer = m_engine->FindService<Renderer>()) renderer->RemoveOverlay(m_overlayId);
}

Renderer2D* Renderer2D::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetService<Renderer2D>() : nullptr;
}

int Renderer2D::AddDrawer(int order, Drawer draw) {
    const int id = m_nextDrawerId++;
    DrawerEntry entry{id, order, std::move(draw)};
    if (m_building)
        m_addedWhileBuilding.push_back(std::move(entry));
    else
        Insert(std::move(entry));
    return id;
}

void Renderer2D::Insert(DrawerEntry entry) {
    auto at = std::upper_bound(m_drawers.begin(), m_drawers.end(), entry.order,
                               [](int o, const DrawerEntry& e) { return o < e.order; });
    m_drawers.insert(at, std::move(entry));
}

void Renderer2D::RemoveDrawer(int id) {
    // Marked rather than erased: a drawer may remove itself (or another) while the list runs,
    // and its function must outlive its own call.
    for (DrawerEntry& entry : m_drawers)
        if (entry.id == id) entry.removed = true;
    for (DrawerEntry& entry : m_addedWhileBuilding)
        if (entry.id == id) entry.removed = true;
}

void Renderer2D::BuildFrame(int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<DrawerEntry> added;
    added.swap(m_addedWhileBuilding);
    for (DrawerEntry& entry : added) Insert(std::move(entry));
    m_drawers.erase(std::remove_if(m_drawers.begin(), m_drawers.end(), [](const DrawerEntry& e) { return e.removed; }),
                    m_drawers.end());
    m_glyphs.BeginFrame();
    m_batch.Begin(width, height);
    m_painter.ResetTransform();
    // While the list runs, additions wait and removals only mark, so it never changes under
    // the drawer that is running.
    m_building = true;
    for (const DrawerEntry& entry : m_drawers)
        if (!entry.removed && entry.draw) entry.draw(m_painter);
    m_building = false;
    if (m_batch.Clip().Depth() > 0)
        Log::Warning("Renderer2D: a drawer left " + std::to_string(m_batch.Clip().Depth()) + " clip(s) pushed");
    m_stats.buildMs = MillisecondsSince(start);
    m_stats.quads = m_batch.Stats().quadsDrawn;
    m_stats.drawCalls = m_batch.Stats().drawCalls;
}

void Renderer2D::OnRender() {
    if (m_overlayId) return;  // the renderer calls DrawOverlay after the cameras
    BuildFrame(Screen::width(), Screen::height());
    m_stats.submitMs = 0.0;
    m_stats.uploads = 0;
    m_stats.retained = false;
    m_stats.skipped = false;
    m_stats.quadsRedrawn = 0;
    m_stats.drawCallsSent = 0;
    m_stats.redrawnPixels = 0;
    m_stats.compositedPixels = 0;
}

void Renderer2D::SetRetained(bool retained) { m_retained = retained; }

std::uint64_t Renderer2D::CameraDigest() const {
    WordDigest digest;
    for (const Camera* camera : Camera::allCameras()) {
        digest.Pointer(camera);
        const glm::vec4 rect = camera->pixelRect();
        digest.Floats(&rect.x, 4);
    }
    return digest.value;
}

bool Renderer2D::DrawRetained(int width, int height, const std::vector<TextureChange2D>& changes) {
    if (m_pictureFailed) return false;
    if (!m_picture) {
        m_picture = GlInterfaceLayer::Create();
        if (!m_picture) {
            m_pictureFailed = true;
            return false;
        }
    }
    GLint drawable = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawable);
    bool fresh = false;
    if (!m_picture->Bind(width, height, fresh)) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawable));
        return false;
    }
    const std::uint64_t cameras = CameraDigest();
    if (fresh || cameras != m_cameras) m_pictureCurrent = false;
    m_cameras = cameras;
    m_diff.Compare(m_batch, changes, m_changes);
    // Most of the screen changing (an opening screen, everything scrolling): redrawn into the
    // picture, it would cost what drawing straight costs and the pass over the scene besides,
    // and the driver would have to finish the picture before that pass could read it. Such
    // frames are drawn straight; the picture is made again on the first frame that changes less
    // (or not at all).
    bool whole = false;
    if (!m_pictureCurrent) {
        whole = !m_changes.full;
    } else if (m_changes.full) {
        m_pictureCurrent = false;
    }
    if (!m_pictureCurrent && !whole) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawable));
        DrawStraight(width, height);
        return true;
    }
    if (whole) {
        m_changes.full = true;
        m_changes.rects.assign(1, glm::ivec4(0, 0, width, height));
    }
    m_stats.retained = true;
    m_stats.skipped = m_changes.Unchanged();
    if (!m_stats.skipped) {
        for (const glm::ivec4& rect : m_changes.rects) {
            GlInterfaceLayer::Clear(rect);
            m_stats.quadsRedrawn += m_submitter->Draw(m_batch, width, height, m_changes.full ? nullptr : &rect);
            m_stats.redrawnPixels += std::int64_t(rect.z) * rect.w;
        }
        m_coverage.Compute(m_batch);
    }
    m_pictureCurrent = true;
    m_picture->Composite(GLuint(drawable), m_coverage.Opaque(), m_coverage.Blended());
    m_stats.compositedPixels = m_coverage.Pixels();
    return true;
}

void Renderer2D::DrawStraight(int width, int height) {
    m_stats.quadsRedrawn = m_submitter->Draw(m_batch, width, height);
    m_stats.redrawnPixels = std::int64_t(width) * height;
}

void Renderer2D::DrawOverlay(int width, int height) {
    BuildFrame(width, height);
    if (m_glFailed) return;
    const auto start = std::chrono::steady_clock::now();
    if (!m_submitter) {
        m_submitter = GlBatchSubmitter::Create();
        if (!m_submitter) {
            m_glFailed = true;
            Log::Error("Renderer2D: no GL program; the interface will not show");
            return;
        }
    }
    const int uploadsBefore = m_submitter->Uploads();
    // Texels changed on frames drawn straight with the picture turned off count when it is
    // next used: the picture still holds them as they were.
    const std::vector<TextureChange2D> uploaded = m_submitter->PrepareTextures(m_batch, m_textures);
    m_textureChanges.insert(m_textureChanges.end(), uploaded.begin(), uploaded.end());
    m_stats.retained = false;
    m_stats.skipped = false;
    m_stats.quadsRedrawn = 0;
    m_stats.redrawnPixels = 0;
    m_stats.compositedPixels = 0;
    if (m_retained && DrawRetained(width, height, m_textureChanges)) {
        m_textureChanges.clear();
    } else {
        // Long drawn straight, the picture is not worth keeping books for: it is drawn whole
        // when next used.
        if (m_textureChanges.size() > 64) {
            m_textureChanges.clear();
            m_pictureCurrent = false;
        }
        DrawStraight(width, height);
    }
    m_stats.uploads = m_submitter->Uploads() - uploadsBefore;
    m_stats.drawCallsSent = m_submitter->DrawCalls();
    m_stats.submitMs = MillisecondsSince(start);
}

}  // namespace engine
