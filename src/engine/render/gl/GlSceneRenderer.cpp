/*
 * Draws camera passes from a render queue with OpenGL: blocks as instanced runs, other meshes and
 * sprites one at a time. BeginFrame sets the common state, DrawCamera follows for each pass, and
 * PrepareOverlay or EndFrame moves the scene to the window. DrawCamera packs block instances into
 * m_instances, with m_instanceItems naming the queue item behind each one, and describes them as
 * runs. If the scene has its own framebuffer, a retained pass is compared with the previous one
 * and is skipped, redrawn in a few rectangles or redrawn whole. The draw methods share
 * m_viewProjection and m_eye, so these are set before anything else is worked out.
 */
#include "engine/render/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/WordDigest.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/BlockPictureArrays.h"
#include "engine/render/gl/GlBuffer.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/LazyProgram.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/VertexArray.h"
#include "engine/res/Material.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"

namespace engine {
namespace {

// The tile body where a picture is transparent: a warm ivory.
const glm::vec3 BODY_COLOR(0.94f, 0.91f, 0.83f);
// How often (frames) GPU copies of pictures and meshes nobody uses are freed.
constexpr std::uint64_t SWEEP_INTERVAL = 300;

// Rects as x0, y0, x1, y1 (the far edges excluded) share a pixel.
bool Touches(const glm::ivec4& a, const glm::ivec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// glm keeps the four columns one after another, which is the layout the per-instance model
// attributes read back.
void CopyMat4(float* out, const glm::mat4& m) { std::memcpy(out, &m[0][0], sizeof(float) * 16); }

void CopyVec4(float* out, const glm::vec4& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

// The longest of a unit block's edges on screen, in pixels, measured through its centre: more
// than a picture on one of its faces is drawn at, since the picture takes only the flat part of
// the face, and that spare covers the near side of a block seen in perspective.
float ProjectedSide(const glm::mat4& modelViewProjection, glm::vec2 viewport) {
    // Column 3 is where the matrix sends the origin, the block's centre. Columns 0 to 2 are its
    // unit edges, so half a column either way from the centre reaches two opposite faces.
    const glm::vec4 centre = modelViewProjection[3];
    float side = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec4 half = modelViewProjection[axis] * 0.5f;
        const glm::vec4 a = centre - half, b = centre + half;
        if (a.w <= 0.0f || b.w <= 0.0f) continue;
        // Clip space is two units wide, hence the half. With w at 1 and ends at x = -0.1 and 0.1,
        // a viewport 1000 pixels wide gives 0.2 * 1000 * 0.5 = 100 pixels. An axis with an end at
        // or behind the eye is skipped, and if that happens to all three the result is 0.
        const glm::vec2 extent = (glm::vec2(b) / b.w - glm::vec2(a) / a.w) * viewport * 0.5f;
        side = std::max(side, glm::length(extent));
    }
    return side;
}

}  // namespace

GlSceneRenderer::GlSceneRenderer() = default;
GlSceneRenderer::~GlSceneRenderer() = default;

// Needs a current GL context, because it queries the window's framebuffer and creates buffers and
// vertex arrays straight away.
std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create() {
    using namespace shader_sources;
    std::unique_ptr<GlSceneRenderer> r(new GlSceneRenderer());
    // Points a sampler at texture unit 0, the unit the draw methods bind their pictures to. The
    // closure keeps the bare pointer, so the name must outlive it, as a string literal does.
    auto sampler = [](const char* name) { return [name](ShaderProgram& p) { p.SetInt(name, 0); }; };
    r->m_block = std::make_unique<LazyProgram>("Block", BlockVertex, BlockFragment, [](ShaderProgram& p) {
        p.SetInt("uPictures", 0);
        p.SetVec3("uBody", BODY_COLOR);
    });
    r->m_litTextured = std::make_unique<LazyProgram>(
        "Standard", MeshVertex, [] { return MeshFragment(true, true); }, sampler("uTexture"));
    r->m_unlitTextured = std::make_unique<LazyProgram>(
        "Unlit/Texture", MeshVertex, [] { return MeshFragment(false, true); }, sampler("uTexture"));
    r->m_unlitColor = std::make_unique<LazyProgram>("Unlit/Color", MeshVertex, [] { return MeshFragment(false, false); });
    r->m_sprite = std::make_unique<LazyProgram>("Sprites/Default", SpriteVertex, SpriteFragment, sampler("uTexture"));
    r->m_background =
        std::make_unique<LazyProgram>("Background", BackgroundVertex, BackgroundFragment, sampler("uTexture"));

    r->m_pictures = std::make_unique<BlockPictureArrays>();
    // A window without a depth buffer cannot sort the scene by depth, so the scene then gets a
    // framebuffer of its own. Otherwise m_target stays null, BeginScene does nothing, and passes
    // are drawn whole straight into the window. The count starts at 0, so a query that fails also
    // leads to the separate framebuffer.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    if (depthBits == 0) r->m_target = std::make_unique<SceneTarget>();
    r->m_textures = std::make_unique<TextureCache>();
    r->m_instanceBuffer = GlBuffer::Create(BufferKind::Vertex, BufferUsage::Stream);
    r->m_quadBuffer = GlBuffer::Create(BufferKind::Vertex, BufferUsage::Static);
    // The unit square in triangle strip order: (0,0), (1,0), (0,1), (1,1). DrawSprite draws these
    // four vertices as two triangles.
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    r->m_quadBuffer->SetData(corners, sizeof(corners));
    r->m_quad = VertexArray::Create();
    r->m_quad->SetAttribute(POSITION, *r->m_quadBuffer, 2, GL_FLOAT, false, sizeof(float) * 2, 0);
    // Holds no attributes. A core profile context refuses to draw without a vertex array bound,
    // and DrawBackground has no vertex data to offer.
    r->m_empty = VertexArray::Create();
    VertexArray::Unbind();
    return r;
}

// Finds or builds the GPU copy of a mesh and uploads it again when the mesh's version has moved
// on. Returns null when creating or uploading failed, and the callers then skip the draw.
GlSceneRenderer::MeshEntry* GlSceneRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    MeshEntry& entry = m_meshes[mesh.get()];
    // The map is keyed by address, and a new mesh can be given the address of one that has died.
    // Comparing owners tells them apart even after the old one has expired. A fresh entry has no
    // owner, so it counts as different and is filled in the same way.
    const bool same = !entry.mesh.owner_before(mesh) && !mesh.owner_before(entry.mesh);
    if (!same) {
        entry = MeshEntry{};
        entry.mesh = mesh;
        entry.gpu = GpuMesh::Create(*mesh);
    } else if (entry.gpu && entry.gpu->version() != mesh->version()) {
        if (!entry.gpu->Upload(*mesh)) entry.gpu.reset();
    }
    return entry.gpu ? &entry : nullptr;
}

void GlSceneRenderer::PreparePictures(const std::vector<std::shared_ptr<Texture>>& pictures, float drawn) {
    m_pictures->Prepare(pictures, drawn);
}

bool GlSceneRenderer::HoldsPicture(const std::shared_ptr<Texture>& picture) const {
    return m_pictures->Holds(picture);
}

PictureArrayStats GlSceneRenderer::pictureStats() const {
    PictureArrayStats stats;
    stats.uploads = m_pictures->uploads();
    stats.arraysMade = m_pictures->arraysMade();
    stats.layers = m_pictures->layerCount();
    stats.layerSide = m_pictures->largestLayerSide();
    return stats;
}

// Comes before the frame's DrawCamera calls: it records the drawable's size for BeginScene and
// resets state that other users of the context may have changed. The colour and depth masks matter
// to clears as well as draws, since glClear leaves masked channels untouched.
void GlSceneRenderer::BeginFrame(int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_sceneBound = false;
    m_drawableWidth = drawableWidth;
    m_drawableHeight = drawableHeight;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The camera's view matrix mirrors the world (it looks along +z), so faces wound
    // counter-clockwise seen from outside arrive clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
}

// Sets all four switches instead of relying on what came before, because DrawBackground leaves
// depth testing and culling off.
void GlSceneRenderer::SetOpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Transparent items are tested against the opaque depth but write none, so they do not hide one
// another and depend on the queue's order.
void GlSceneRenderer::SetBlendedState() {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target keeps its coverage: alpha 0.5 drawn over 1
    // gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would fall to 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

// Appends one entry to m_instanceItems and one to m_instances, so position k in both means the
// same block. CompareScene and CutRuns look items up through that pairing, so neither list may
// grow without the other.
void GlSceneRenderer::FillInstance(const DrawItem& item, std::uint32_t index) {
    m_instanceItems.push_back(index);
    const Material& m = *item.material;
    BlockInstance& out = m_instances.emplace_back();
    CopyMat4(out.model, item.model);
    CopyVec4(out.color, m.color());
    const glm::vec4 fresnel = m.GetColor("_FresenlColor", glm::vec4(1.0f));
    // The rim colour travels in xyz and its strength in w. A material without _RimIntensity falls
    // back to 0 * _RimScale, which is no rim strength at all.
    const float rimStrength = m.GetFloat("_RimIntensity", 0.0f) * m.GetFloat("_RimScale", 1.0f);
    CopyVec4(out.rim, glm::vec4(glm::vec3(fresnel), rimStrength));
    // A negative layer means the picture has no place in the arrays, and its size on screen is
    // then not reported. The index is sent as a float because the instance inputs are float
    // attributes.
    const float layer = static_cast<float>(m_pictures->LayerOf(m.mainTexture()));
    if (layer >= 0.0f) m_pictures->NoteDrawn(ProjectedSide(m_viewProjection * item.model, m_viewportSize));
    CopyVec4(out.params, {m.GetFloat("_SpeuclarPower", 1.0f), m.GetFloat("_SpecularScale", 0.6f), layer,
                          m.GetFloat("_RimPower", 1.0f)});
    out.hidden = static_cast<float>(item.hiddenFaces);
}

// Draws one camera's pass: it reserves pictures, packs instances, decides how much must be redrawn
// and then draws that much. An empty viewport returns at once, which also keeps DrawBackground
// from dividing by a height of zero.
void GlSceneRenderer::DrawCamera(const RenderQueue& queue, const CameraPass& pass, RenderStats& stats) {
    const glm::ivec4 vp = pass.viewport;
    if (vp.z <= 0 || vp.w <= 0) return;
    if (pass.scene) BeginScene();
    glViewport(vp.x, vp.y, vp.z, vp.w);

    // FillInstance, ScreenRectOf and the draw methods read these members, so they must hold this
    // pass's values before the first instance is packed.
    m_viewProjection = queue.view().viewProjection();
    m_viewportSize = glm::vec2(float(vp.z), float(vp.w));
    m_eye = queue.view().eye;
    const auto& items = queue.items();

    // Collects the pictures the pass's blocks use, each one once: 200 blocks sharing three
    // pictures reserve three. The list points at the materials' own shared pointers, so it is good
    // only while the queue's materials stay as they are.
    m_framePictures.clear();
    for (int b = 0; b < queue.batchCount(); ++b)
        for (std::uint32_t index : queue.batch(b).opaque) m_framePictures.push_back(&items[index].material->mainTexture());
    for (std::uint32_t index : queue.transparent())
        if (items[index].batch >= 0) m_framePictures.push_back(&items[index].material->mainTexture());
    std::sort(m_framePictures.begin(), m_framePictures.end(),
              [](const auto* a, const auto* b) { return a->get() < b->get(); });
    m_framePictures.erase(std::unique(m_framePictures.begin(), m_framePictures.end(),
                                      [](const auto* a, const auto* b) { return a->get() == b->get(); }),
                          m_framePictures.end());
    // Must come before FillInstance, which asks for the layer of each picture and writes the
    // answer into the instance.
    m_pictures->Reserve(m_framePictures);

    // Every block instance of the pass goes into the buffer in one upload: the opaque batches
    // first, then the transparent ones in drawing order.
    m_instances.clear();
    m_instanceItems.clear();
    m_opaqueRuns.clear();
    m_transparentRuns.clear();
    // Each batch with opaque items becomes one run. Batches of 5, 0 and 3 items give runs starting
    // at instances 0 and 5, and the empty one gives none.
    for (int b = 0; b < queue.batchCount(); ++b) {
        const BlockBatch& batch = queue.batch(b);
        if (batch.opaque.empty()) continue;
        const int first = static_cast<int>(m_instances.size());
        for (std::uint32_t index : batch.opaque) FillInstance(items[index], index);
        m_opaqueRuns.push_back({b, first, static_cast<int>(batch.opaque.size()), batch.opaque.front()});
    }
    for (std::uint32_t index : queue.transparent()) {
        const DrawItem& item = items[index];
        // Batch -1 marks an item drawn on its own. It takes no instance, but it ends the current
        // run, so blocks behind it and in front of it stay in order.
        if (item.batch < 0) {
            m_transparentRuns.push_back({-1, 0, 1, index});
            continue;
        }
        // Only neighbours of the same batch are joined, since gathering others would change the
        // blending order. Batches 2, 2, -1, 2 become a run of two, a single item and a run of one.
        // The run is recorded before FillInstance, while the size of m_instances is still the
        // index the item will get.
        InstanceRun* last = m_transparentRuns.empty() ? nullptr : &m_transparentRuns.back();
        if (last && last->batch == item.batch)
            ++last->count;
        else
            m_transparentRuns.push_back({item.batch, static_cast<int>(m_instances.size()), 1, index});
        FillInstance(item, index);
    }

    // Only the frame's one pass into the scene's own framebuffer, clearing it whole, finds its
    // last picture there untouched.
    const bool retained = pass.retained && pass.scene && m_sceneBound && pass.clearColor && pass.clearDepth;
    // A new generation means the framebuffer no longer holds the picture that was compared last
    // time, so that picture cannot be built upon.
    if (pass.scene && m_sceneBound && m_target->generation() != m_targetGeneration) {
        m_targetGeneration = m_target->generation();
        m_sceneHeld = false;
    }
    SceneDiff::Outcome outcome = SceneDiff::Outcome::Whole;
    if (retained) {
        // The comparison runs even when the pass asks for a whole redraw, so that the next frame
        // has this one to compare with. m_sceneHeld is set after it because CompareScene still
        // needs the earlier value.
        outcome = CompareScene(queue, pass);
        if (pass.wholeScene) outcome = SceneDiff::Outcome::Whole;
        m_sceneHeld = true;
    } else if (pass.scene) {
        // A scene pass that is not retained draws over the target without being recorded, so the
        // old record no longer describes what is there.
        ForgetScene();
    }

    // The target already shows this picture, so nothing is uploaded or drawn. FinishScene still
    // copies it to the window.
    if (outcome == SceneDiff::Outcome::Unchanged) {
        ++stats.scenePassesSkipped;
        return;
    }
    if (outcome == SceneDiff::Outcome::Partial) {
        CutRuns();
        // The buffer must hold the array the runs were numbered against: m_subset for cut runs,
        // m_instances for uncut ones. An empty array is not uploaded, as no instanced run refers
        // to it then.
        if (!m_subset.empty()) m_instanceBuffer->SetData(m_subset);
        const auto& rects = m_diff.rects();
        for (size_t i = 0; i < rects.size(); ++i)
            DrawRegion(queue, pass, &rects[i], m_cutOpaque[i], m_cutTransparent[i], stats);
        ++stats.scenePassesPartial;
        stats.sceneRedrawnPixels += m_diff.pixels();
    } else {
        if (!m_instances.empty()) m_instanceBuffer->SetData(m_instances);
        DrawRegion(queue, pass, nullptr, m_opaqueRuns, m_transparentRuns, stats);
        if (pass.scene) {
            ++stats.scenePassesWhole;
            // Widened before multiplying, so that the product is formed in 64 bits. A 1920 x 1080
            // pass adds 2073600.
            stats.sceneRedrawnPixels += std::int64_t(vp.z) * std::int64_t(vp.w);
        }
    }
    VertexArray::Unbind();
    // DrawRegion leaves the scissor on, and it would confine whatever is drawn or cleared next.
    glDisable(GL_SCISSOR_TEST);
}

// Drops both the flag and the recorded looks, so the next retained pass has no earlier picture to
// build on.
void GlSceneRenderer::ForgetScene() {
    m_sceneHeld = false;
    m_diff.Forget();
}

// Draws the pass inside one rectangle, or in the whole viewport when rect is null. The GL viewport
// stays that of the full pass, so geometry lands on the same pixels as in a whole redraw and the
// scissor alone limits the area. Both ways out leave depth writes on and blending off.
void GlSceneRenderer::DrawRegion(const RenderQueue& queue, const CameraPass& pass, const glm::ivec4* rect,
                                 const std::vector<InstanceRun>& opaqueRuns,
                                 const std::vector<InstanceRun>& transparentRuns, RenderStats& stats) {
    const glm::ivec4 area = rect ? *rect : pass.viewport;
    // The rectangle comes as x, y, width, height, while Touches wants corners: (10, 20, 30, 40)
    // becomes (10, 20, 40, 60).
    const glm::ivec4 corners(area.x, area.y, area.x + area.z, area.y + area.w);
    // m_itemRects is filled by CompareScene alone. With a null rect it is not read, so passes that
    // were never compared can be drawn too.
    auto shows = [&](std::uint32_t index) { return !rect || Touches(m_itemRects[index], corners); };
    glScissor(area.x, area.y, area.z, area.w);
    // Has to be on before the clear: glClear obeys the scissor, and without it a partial redraw
    // would wipe the parts being kept.
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.clearColorValue.r, pass.clearColorValue.g, pass.clearColorValue.b, pass.clearColorValue.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        // glClear leaves the depth buffer alone while depth writes are off.
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    if (pass.background) DrawBackground(pass, stats);

    const auto& items = queue.items();
    SetOpaqueState();
    for (std::uint32_t index : queue.opaque())
        if (shows(index)) DrawMesh(items[index], stats);
    for (const InstanceRun& run : opaqueRuns) DrawInstances(queue, run, stats);

    if (transparentRuns.empty()) return;
    SetBlendedState();
    for (const InstanceRun& run : transparentRuns) {
        if (run.batch >= 0) {
            DrawInstances(queue, run, stats);
            continue;
        }
        // CutRuns passes single items through untested, so the test against the rectangle happens
        // here.
        if (!shows(run.item)) continue;
        const DrawItem& item = items[run.item];
        if (item.kind == DrawItem::Kind::Sprite)
            DrawSprite(item, stats);
        else
            DrawMesh(item, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Gives the pixels an item may cover, as x0, y0, x1, y1 within the viewport. It may be too large
// but should not be too small, since a pixel left out would keep its old content in a partial
// redraw.
glm::ivec4 GlSceneRenderer::ScreenRectOf(const DrawItem& item, const glm::ivec4& viewport) const {
    const glm::ivec4 whole(viewport.x, viewport.y, viewport.x + viewport.z, viewport.y + viewport.w);
    // m_viewProjection expects world space: mesh bounds go through the model matrix first, while a
    // sprite's bounds are used as they are.
    const Bounds box = item.kind == DrawItem::Kind::Sprite ? item.sprite->bounds()
                                                           : (*item.mesh)->bounds().Transformed(item.model);
    // Starts inside out, so the first corner replaces both limits.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the side on each axis: corner 5, binary 101, is +x,
        // -y, +z.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = m_viewProjection * glm::vec4(box.center + sign * box.extents, 1.0f);
        // A corner at or behind the eye projects nowhere useful: anything may be covered.
        if (!(clip.w > 1e-5f)) return whole;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Infinite or undefined coordinates cannot be turned into pixels, so the item counts as
    // covering the whole viewport.
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y))
        return whole;
    const glm::vec2 origin(viewport.x, viewport.y), size(viewport.z, viewport.w);
    // Padded past the rasteriser's rounding of edges that fall on a pixel's centre.
    const glm::vec2 from = glm::floor(origin + (low * 0.5f + 0.5f) * size) - 2.0f;
    // For a viewport 800 wide starting at 0, x from -0.5 to 0.5 maps to 200 and 600, padded to 198
    // and 602.
    const glm::vec2 to = glm::ceil(origin + (high * 0.5f + 0.5f) * size) + 2.0f;
    // Clamped while still a float, because converting a value beyond the range of int is
    // undefined. A box wholly to one side ends with both edges on the same border, has no width
    // and so touches no rectangle.
    auto clampX = [&](float x) { return int(std::clamp(x, float(whole.x), float(whole.z))); };
    auto clampY = [&](float y) { return int(std::clamp(y, float(whole.y), float(whole.w))); };
    return {clampX(from.x), clampY(from.y), clampX(to.x), clampY(to.y)};
}

// Digests what the pass as a whole depends on, as opposed to one item: camera, viewport, clearing,
// background and the state of the shared GPU storage.
std::uint64_t GlSceneRenderer::PassKey(const RenderQueue& queue, const CameraPass& pass) const {
    WordDigest d;
    const glm::mat4 viewProjection = queue.view().viewProjection();
    d.Floats(&viewProjection[0][0], 16);
    d.Floats(&queue.view().eye.x, 3);
    // Packs two ints into one word. Going through 32 bits unsigned first stops a negative y from
    // spreading its sign over x: (-1, 5) becomes 0xFFFFFFFF00000005.
    d.Word((std::uint64_t(std::uint32_t(pass.viewport.x)) << 32) | std::uint32_t(pass.viewport.y));
    d.Word((std::uint64_t(std::uint32_t(pass.viewport.z)) << 32) | std::uint32_t(pass.viewport.w));
    d.Word((std::uint64_t(pass.clearColor) << 1) | std::uint64_t(pass.clearDepth));
    d.Floats(&pass.clearColorValue.x, 4);
    d.Pointer(pass.background.get());
    d.Floats(&pass.backgroundTint.x, 4);
    // A layer uploaded again may hold another picture under the same index.
    d.Word(std::uint64_t(m_pictures->uploads()));
    d.Word(std::uint64_t(m_pictures->arraysMade()));
    d.Word(m_target ? m_target->generation() : 0);
    // Mixed in so that a caller can change the key by changing this value, even if the rest of the
    // pass is the same.
    d.Word(pass.invalidations);
    return d.value;
}

// Digests how a singly drawn item looks, from what DrawMesh and DrawSprite read of it. If either
// starts using another property of the item, it belongs here too, or a change in it would go
// unnoticed and the old pixels would stay.
std::uint64_t GlSceneRenderer::LookOf(const DrawItem& item) const {
    WordDigest d;
    // The transparent flag takes bit 0, the shader the bits from 8 and the kind those from 16, so
    // the shader's value must stay below 256 to keep them apart.
    d.Word((std::uint64_t(item.kind) << 16) | (std::uint64_t(item.shader) << 8) | std::uint64_t(item.transparent));
    d.Floats(&item.model[0][0], 16);
    if (item.kind == DrawItem::Kind::Sprite) {
        const SpriteRenderer& renderer = *item.sprite;
        const Sprite& sprite = *renderer.sprite();
        d.Pointer(sprite.texture().get());
        // DrawSprite divides the sprite's rect by the picture's size, so the same rect shows
        // something else when the size changes.
        d.Word((std::uint64_t(std::uint32_t(sprite.texture()->width())) << 32) |
               std::uint32_t(sprite.texture()->height()));
        const glm::vec4 rect = sprite.rect(), local = renderer.LocalRect(), color = renderer.color();
        d.Floats(&rect.x, 4);
        d.Floats(&local.x, 4);
        d.Floats(&color.x, 4);
        d.Word((std::uint64_t(renderer.flipX()) << 1) | std::uint64_t(renderer.flipY()));
        return d.value;
    }
    const Material& material = *item.material;
    d.Pointer(item.mesh->get());
    // The address stays the same when a mesh is edited in place; the version is what shows the
    // edit.
    d.Word((*item.mesh)->version());
    d.Pointer(material.mainTexture().get());
    const glm::vec4 color = material.color();
    d.Floats(&color.x, 4);
    // The fallback of 0.2 matches the one in DrawMesh and should change together with it.
    const float specular = material.GetFloat("_SpecularScale", 0.2f);
    d.Floats(&specular, 1);
    return d.value;
}

// Feeds the pass into m_diff, first the key and then each item's identity, look and rectangle, and
// returns how much must be redrawn. It also fills m_itemRects, which CutRuns and DrawRegion read
// afterwards. The runs and m_instances must already be built.
SceneDiff::Outcome GlSceneRenderer::CompareScene(const RenderQueue& queue, const CameraPass& pass) {
    const auto& items = queue.items();
    const glm::ivec4 vp = pass.viewport;
    m_itemRects.resize(items.size());
    // The digests hold bare addresses. Keeping the meshes and pictures behind them alive until the
    // next comparison stops a new object from taking an old address and passing for the same one.
    m_aliveNext.clear();
    if (pass.background) m_aliveNext.push_back(pass.background);
    m_diff.Begin(PassKey(queue, pass), vp);
    // The renderer's address ties an item to its own entry in the previous frame, whatever its
    // place in the queue has become.
    auto id = [](const DrawItem& item) -> const void* {
        return item.meshRenderer ? static_cast<const void*>(item.meshRenderer) : static_cast<const void*>(item.sprite);
    };
    auto single = [&](std::uint32_t index) {
        const DrawItem& item = items[index];
        m_itemRects[index] = ScreenRectOf(item, vp);
        if (item.kind == DrawItem::Kind::Sprite) {
            m_aliveNext.push_back(item.sprite->sprite()->texture());
        } else {
            m_aliveNext.push_back(*item.mesh);
            if (item.material->mainTexture()) m_aliveNext.push_back(item.material->mainTexture());
        }
        m_diff.Add(id(item), LookOf(item), m_itemRects[index]);
    };
    auto instances = [&](const InstanceRun& run) {
        const DrawItem& first = items[run.item];
        m_aliveNext.push_back(*first.mesh);
        // What the block draws is what its instance says, the mesh, and which array (by picture
        // size) its layer index points into.
        WordDigest shared;
        shared.Pointer(first.mesh->get());
        shared.Word((*first.mesh)->version());
        const glm::ivec2 pictureSize = queue.batch(run.batch).pictureSize;
        shared.Word((std::uint64_t(std::uint32_t(pictureSize.x)) << 32) | std::uint32_t(pictureSize.y));
        // k counts instances, not queue items; m_instanceItems leads back to the item, whose index
        // selects the slot in m_itemRects.
        for (int k = run.firstInstance; k < run.firstInstance + run.count; ++k) {
            const std::uint32_t index = m_instanceItems[size_t(k)];
            const DrawItem& item = items[index];
            m_itemRects[index] = ScreenRectOf(item, vp);
            // Starts from a copy, so the mesh and array part is digested once for each run and not
            // again for each block.
            WordDigest look = shared;
            look.Word(std::uint64_t(item.transparent));
            // Reads the instance as a plain row of floats, so BlockInstance must hold nothing but
            // floats, with no padding. A change of model matrix, colour, rim, layer or hidden
            // faces alters the digest.
            look.Floats(reinterpret_cast<const float*>(&m_instances[size_t(k)]), int(sizeof(BlockInstance) / sizeof(float)));
            m_diff.Add(id(item), look.value, m_itemRects[index]);
        }
    };
    // The same order in which DrawRegion draws: single opaque items, opaque runs, then the
    // transparent ones.
    for (std::uint32_t index : queue.opaque()) single(index);
    for (const InstanceRun& run : m_opaqueRuns) instances(run);
    for (const InstanceRun& run : m_transparentRuns) {
        if (run.batch >= 0)
            instances(run);
        else
            single(run.item);
    }
    // What last frame's looks pointed at may go now: this frame's list replaces theirs.
    m_alive.swap(m_aliveNext);
    // After the swap this list holds the previous frame's objects, and clearing it lets go of
    // them.
    m_aliveNext.clear();
    return m_diff.Finish(m_sceneHeld);
}

// Makes a shorter set of runs for each changed rectangle, keeping only the instances that touch
// it, in their old order. The kept instances of all rectangles go into m_subset one after another,
// so a single upload serves them; a block touching two rectangles is copied twice.
void GlSceneRenderer::CutRuns() {
    const auto& rects = m_diff.rects();
    m_subset.clear();
    // Entry i belongs to rectangle i. The inner lists may still hold an earlier frame's runs,
    // which cut clears before filling.
    m_cutOpaque.resize(rects.size());
    m_cutTransparent.resize(rects.size());
    auto cut = [this](const std::vector<InstanceRun>& runs, const glm::ivec4& corners, std::vector<InstanceRun>& out) {
        out.clear();
        for (const InstanceRun& run : runs) {
            if (run.batch < 0) {
                out.push_back(run);  // drawn on its own, tested when drawn
                continue;
            }
            const int first = static_cast<int>(m_subset.size());
            std::uint32_t firstItem = run.item;
            for (int k = run.firstInstance; k < run.firstInstance + run.count; ++k) {
                const std::uint32_t index = m_instanceItems[size_t(k)];
                if (!Touches(m_itemRects[index], corners)) continue;
                // The run's item should be one that was kept. DrawInstances uses it to find the
                // mesh.
                if (int(m_subset.size()) == first) firstItem = index;
                m_subset.push_back(m_instances[size_t(k)]);
            }
            const int count = static_cast<int>(m_subset.size()) - first;
            // If m_subset already holds 4 instances and the second and fifth of a run touch the
            // rectangle, the new run starts at 4, counts 2 and names the second one's item. A run
            // with nothing left is dropped.
            if (count > 0) out.push_back({run.batch, first, count, firstItem});
        }
    };
    for (size_t i = 0; i < rects.size(); ++i) {
        const glm::ivec4& r = rects[i];
        const glm::ivec4 corners(r.x, r.y, r.x + r.z, r.y + r.w);
        cut(m_opaqueRuns, corners, m_cutOpaque[i]);
        cut(m_transparentRuns, corners, m_cutTransparent[i]);
    }
}

// Draws one run with a single instanced call. The instance buffer must already hold the array that
// run.firstInstance counts in.
void GlSceneRenderer::DrawInstances(const RenderQueue& queue, const InstanceRun& run, RenderStats& stats) {
    const BlockBatch& batch = queue.batch(run.batch);
    MeshEntry* entry = MeshFor(*queue.items()[run.item].mesh);
    if (!entry) return;
    using namespace shader_sources;
    // The mesh's own attributes are set once and kept with the entry. The instance attributes are
    // set again on each call, because their offset depends on the run.
    if (!entry->instanced) {
        entry->instanced = VertexArray::Create();
        const GlBuffer& vertices = entry->gpu->vertexBuffer();
        entry->instanced->SetAttribute(POSITION, vertices, 3, GL_FLOAT, false, sizeof(GpuMesh::Vertex),
                                       offsetof(GpuMesh::Vertex, position));
        entry->instanced->SetAttribute(NORMAL, vertices, 3, GL_FLOAT, false, sizeof(GpuMesh::Vertex),
                                       offsetof(GpuMesh::Vertex, normal));
        entry->instanced->SetAttribute(UV, vertices, 2, GL_FLOAT, false, sizeof(GpuMesh::Vertex),
                                       offsetof(GpuMesh::Vertex, uv));
        entry->instanced->SetIndexBuffer(entry->gpu->indexBuffer());
    }
    // GL 3.3 has no base instance: the per-instance inputs start at the run's first instance.
    const std::size_t base = static_cast<std::size_t>(run.firstInstance) * sizeof(BlockInstance);
    constexpr std::size_t stride = sizeof(BlockInstance);
    VertexArray& va = *entry->instanced;
    // A matrix input takes four attribute locations in a row, one for each column of four floats,
    // so the columns lie 16 bytes apart. The closing 1 advances the input once per instance
    // instead of once per vertex. A run starting at instance 5 begins reading at 5 * stride.
    for (GLuint column = 0; column < 4; ++column)
        va.SetAttribute(INSTANCE_MODEL + column, *m_instanceBuffer, 4, GL_FLOAT, false, stride,
                        base + offsetof(BlockInstance, model) + column * 4 * sizeof(float), 1);
    va.SetAttribute(INSTANCE_COLOR, *m_instanceBuffer, 4, GL_FLOAT, false, stride, base + offsetof(BlockInstance, color), 1);
    va.SetAttribute(INSTANCE_RIM, *m_instanceBuffer, 4, GL_FLOAT, false, stride, base + offsetof(BlockInstance, rim), 1);
    va.SetAttribute(INSTANCE_PARAMS, *m_instanceBuffer, 4, GL_FLOAT, false, stride,
                    base + offsetof(BlockInstance, params), 1);
    va.SetAttribute(INSTANCE_HIDDEN, *m_instanceBuffer, 1, GL_FLOAT, false, stride,
                    base + offsetof(BlockInstance, hidden), 1);
    ShaderProgram* block = m_block->Get();
    if (!block) return;
    va.Bind();
    block->Use();
    block->SetMat4("uViewProjection", m_viewProjection);
    block->SetVec3("uEye", m_eye);
    // Layer indices mean something only within the array for this picture size, which is why a run
    // never mixes batches.
    m_pictures->Bind(batch.pictureSize, 0);
    glDrawElementsInstanced(GL_TRIANGLES, entry->gpu->indexCount(), GL_UNSIGNED_INT, nullptr, run.count);
    // A run of 40 blocks adds 1 draw call but 40 instances and 40 renderers.
    ++stats.drawCalls;
    stats.instances += run.count;
    stats.renderersDrawn += run.count;
}

// Draws one mesh with a program picked by its shader kind. Without a GPU copy or a working program
// it returns before counting anything.
void GlSceneRenderer::DrawMesh(const DrawItem& item, RenderStats& stats) {
    MeshEntry* entry = MeshFor(*item.mesh);
    if (!entry) return;
    const Material& material = *item.material;
    // Kinds not named in the switch are drawn with the lit, textured program.
    LazyProgram* lazy = m_litTextured.get();
    bool textured = true;
    switch (item.shader) {
        case ShaderKind::UnlitTexture:
        case ShaderKind::SpritesDefault: lazy = m_unlitTextured.get(); break;
        case ShaderKind::UnlitColor:
            lazy = m_unlitColor.get();
            textured = false;
            break;
        default: break;
    }
    ShaderProgram* program = lazy->Get();
    if (!program) return;
    program->Use();
    program->SetMat4("uViewProjection", m_viewProjection);
    program->SetVec3("uEye", m_eye);
    program->SetMat4("uModel", item.model);
    const glm::mat3 linear(item.model);
    const float det = glm::determinant(linear);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
    // scale of (2, 1, 1) multiplies a normal's x by 0.5. A matrix flattened to almost no volume
    // has no usable inverse, so it is used as it is.
    program->SetMat3("uNormalMatrix", std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear);
    program->SetVec4("uColor", material.color());
    program->SetFloat("uSpecular", material.GetFloat("_SpecularScale", 0.2f));
    if (textured) m_textures->Get(material.mainTexture()).Bind(0);
    // A mirroring scale turns the winding over.
    if (det < 0.0f) glFrontFace(GL_CCW);
    entry->gpu->vertexArray().Bind();
    glDrawElements(GL_TRIANGLES, entry->gpu->indexCount(), GL_UNSIGNED_INT, nullptr);
    // Back to the frame's winding, which the following draws expect and do not set themselves.
    if (det < 0.0f) glFrontFace(GL_CW);
    ++stats.drawCalls;
    ++stats.renderersDrawn;
}

void GlSceneRenderer::DrawSprite(const DrawItem& item, RenderStats& stats) {
    const SpriteRenderer& renderer = *item.sprite;
    const Sprite& sprite = *renderer.sprite();
    const std::shared_ptr<Texture>& picture = sprite.texture();
    // At least 1, so that a picture without size does not cause a division by zero.
    const float tw = static_cast<float>(std::max(1, picture->width()));
    const float th = static_cast<float>(std::max(1, picture->height()));
    const glm::vec4 rect = sprite.rect();
    // Turns pixels into the 0 to 1 range: x = 32 and width 64 in a picture 256 wide give 0.125 and
    // 0.375.
    float u0 = rect.x / tw, u1 = (rect.x + rect.z) / tw;
    // Local y runs up, picture rows down: the bottom edge samples the rect's last row.
    float vBottom = (rect.y + rect.w) / th, vTop = rect.y / th;
    // Flipping swaps the texture coordinates and leaves the quad where it is, so the sprite's
    // place on screen does not change.
    if (renderer.flipX()) std::swap(u0, u1);
    if (renderer.flipY()) std::swap(vBottom, vTop);
    ShaderProgram* program = m_sprite->Get();
    if (!program) return;
    program->Use();
    program->SetMat4("uViewProjection", m_viewProjection);
    program->SetMat4("uModel", item.model);
    program->SetVec4("uRect", renderer.LocalRect());
    program->SetVec4("uUV", {u0, vBottom, u1, vTop});
    program->SetVec4("uColor", renderer.color());
    m_textures->Get(picture).Bind(0);
    // Sprites show from both sides.
    glDisable(GL_CULL_FACE);
    m_quad->Bind();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The opaque or blended state is set once for a whole group of items, so the next mesh relies
    // on culling being on again.
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    ++stats.renderersDrawn;
}

// Fills the viewport with the pass's picture, after the clear and before the items. It leaves
// depth testing and culling off, and SetOpaqueState turns them back on in DrawRegion.
void GlSceneRenderer::DrawBackground(const CameraPass& pass, RenderStats& stats) {
    const Texture& picture = *pass.background;
    if (picture.width() <= 0 || picture.height() <= 0) return;
    // Cover the viewport: the picture is scaled to fill it and the overhang is cut evenly.
    const float viewAspect = float(pass.viewport.z) / float(pass.viewport.w);
    const float pictureAspect = float(picture.width()) / float(picture.height());
    glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    // A picture with aspect 2 in a square view shows 1 / 2 of its width, from 0.25 to 0.75. The
    // other branch does the same with the height when the picture is the narrower one.
    if (pictureAspect > viewAspect) {
        const float visible = viewAspect / pictureAspect;
        uv.x = (1.0f - visible) * 0.5f;
        uv.z = uv.x + visible;
    } else {
        const float visible = pictureAspect / viewAspect;
        uv.y = (1.0f - visible) * 0.5f;
        uv.w = uv.y + visible;
    }
    ShaderProgram* program = m_background->Get();
    if (!program) return;
    // The background neither tests nor writes depth, so whatever is drawn later lands in front of
    // it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // A picture without alpha at full tint covers the viewport: blending would only make the
    // rasteriser read every pixel of the clear colour underneath it.
    const bool opaque = (picture.sourceChannels() == 1 || picture.sourceChannels() == 3) && pass.backgroundTint.a >= 1.0f;
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    program->Use();
    program->SetVec4("uUVRect", uv);
    program->SetVec4("uTint", pass.backgroundTint);
    // Drawn about the size of the screen or larger, never small: no mip levels to keep.
    GlTextureOptions options;
    options.mipmaps = false;
    m_textures->GetBackground(pass.background, options).Bind(0);
    m_empty->Bind();
    // No attributes are bound, so the vertex shader has to make the three positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Sends the frame's scene passes into the separate framebuffer, if there is one. Later calls in
// the same frame do nothing. If the bind fails, m_sceneBound stays false, and the pass is neither
// retained nor copied by FinishScene.
void GlSceneRenderer::BeginScene() {
    if (!m_target || m_sceneBound) return;
    m_sceneBound = m_target->Bind(m_drawableWidth, m_drawableHeight);
    // From here on GlRenderTarget's BindDrawable and CopyToDrawable lead to the scene's
    // framebuffer instead of the window's.
    if (m_sceneBound) GlRenderTarget::SetDrawable(m_target->framebuffer());
}

// Copies the scene to the window and makes the window the drawable again. Clearing the flag lets
// both PrepareOverlay and EndFrame call this, with one copy as the result.
void GlSceneRenderer::FinishScene() {
    if (!m_sceneBound) return;
    m_target->CopyToWindow();
    GlRenderTarget::SetDrawable(0);
    m_sceneBound = false;
}

// Hands the context over for drawing on top of the scene. The scene must go to the window first:
// an overlay drawn while its framebuffer is still bound would become part of the picture kept for
// the next frame.
void GlSceneRenderer::PrepareOverlay(int drawableWidth, int drawableHeight) {
    FinishScene();
    VertexArray::Unbind();
    glUseProgram(0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Closes the frame, finishing the scene in case no overlay did so.
void GlSceneRenderer::EndFrame() {
    FinishScene();
    m_pictures->EndFrame();
    // Cleaning up runs on frames 300, 600 and so on, which spares the other frames the walk
    // through the map.
    if (++m_frame % SWEEP_INTERVAL != 0) return;
    m_textures->Sweep();
    // erase returns the entry after the removed one, so the loop goes on without using a dead
    // iterator. Erasing an entry also destroys the GPU objects it owns.
    for (auto it = m_meshes.begin(); it != m_meshes.end();)
        it = it->second.mesh.expired() ? m_meshes.erase(it) : std::next(it);
}

// Reads from the framebuffer bound for reading, starting at its bottom-left corner, and returns
// the rows top first. After false, the contents of rgba are not to be used.
bool GlSceneRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    // Widened before multiplying, so the byte counts are worked out in size_t and not in int.
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Errors left by earlier calls are drained first, so the check after the read tells about this
    // read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows must follow each other without gaps. With an alignment of 8, a row of 3 pixels would
    // take 16 bytes instead of 12 and run past the space reserved.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads from the bottom row up; pictures are stored from the top.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the two ends inwards: with 5 rows, 0 with 4 and 1 with 3, while the middle
    // row is already in place.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return true;
}

}  // namespace engine
