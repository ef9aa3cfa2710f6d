#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/render2d/Batch2D.h"
#include "engine/render2d/DrawListDiff.h"
#include "engine/render2d/FontLibrary.h"
#include "engine/render2d/GlyphCache.h"
#include "engine/render2d/LayerCoverage.h"
#include "engine/render2d/Painter2D.h"
#include "engine/render2d/TextLayout.h"
#include "engine/render2d/TextureTable2D.h"

namespace engine {

class Engine;
class GlBatchSubmitter;
class GlInterfaceLayer;

struct Renderer2DStats {
    double buildMs = 0.0;   // CPU time of the drawers, layout and batching
    double submitMs = 0.0;  // CPU time of uploads and GL calls
    int drawCalls = 0;      // the frame's batches
    int quads = 0;
    int uploads = 0;
    // With the layer's own picture (see Renderer2D): whether it was used this frame, whether
    // it was left as it was (nothing changed), what was redrawn into it, and what of it was
    // put over the scene.
    bool retained = false;
    bool skipped = false;
    int quadsRedrawn = 0;           // quads sent to the GPU this frame, either way
    int drawCallsSent = 0;          // and the draw calls that took
    std::int64_t redrawnPixels = 0;
    std::int64_t compositedPixels = 0;
};

// The interface layer drawn over the scene: every frame it asks its drawers (the toolkit's
// canvases, in ascending order) to paint through a Painter2D into one Batch2D, and sends that
// batch to the GPU as the renderer's overlay. Screen pixels, bottom-left origin, y up.
//
// With a window it keeps a picture of its own (GlInterfaceLayer) and redraws only the part of it
// that changed since the last frame (DrawListDiff): a still screen costs one pass putting the
// picture over the scene, and on the parts where it is opaque just a copy. Frames where most
// of the screen changes are drawn straight, and the picture is drawn whole again on the first
// frame that changes less after them, after a new size and after a new set of cameras. Set
// CUBEPAIRS_UI_RETAINED=0 (or SetRetained(false)) to draw straight onto the scene every frame;
// a driver that will not make the picture gets that too.
//
// Headless, the batch is still built at OnRender, so layout, batching and glyph rasterisation
// run (and can be tested and measured) exactly as with a window; only the GL calls are left out.
class Renderer2D final : public EngineService {
public:
    using Drawer = std::function<void(Painter2D&)>;
    // Above anything else a game might put in the overlay list.
    static constexpr int OVERLAY_ORDER = 1000;

    Renderer2D();
    ~Renderer2D() override;

    // The 2D layer of the current engine (made on first use); null without an engine.
    static Renderer2D* Current();

    // Equal orders draw in the order added; one added while the frame is built draws from the
    // next frame on. Returns an id for RemoveDrawer.
    int AddDrawer(int order, Drawer draw);
    void RemoveDrawer(int id);

    // Runs the drawers for a drawable of `width` x `height` pixels into Frame(); no GL.
    void BuildFrame(int width, int height);
    const Batch2D& Frame() const { return m_batch; }
    const Renderer2DStats& Stats() const { return m_stats; }

    void OnRender() override;

    // Whether the layer draws through its own picture (the default, see above).
    void SetRetained(bool retained);
    bool Retained() const { return m_retained; }
    // The next frame draws the whole picture again.
    void Invalidate() { m_pictureCurrent = false; }

    FontLibrary& Fonts() { return m_fonts; }
    GlyphCache& Glyphs() { return m_glyphs; }
    TextLayout& Text() { return m_text; }
    TextureTable2D& Textures() { return m_textures; }

private:
    struct DrawerEntry {
        int id;
        int order;
        Drawer draw;
        bool removed = false;
    };
    void Insert(DrawerEntry entry);
    void DrawOverlay(int width, int height);
    // False when the picture cannot be made: the caller then draws the frame straight.
    bool DrawRetained(int width, int height, const std::vector<TextureChange2D>& changes);
    void DrawStraight(int width, int height);
    std::uint64_t CameraDigest() const;

    Engine* m_engine;
    FontLibrary m_fonts;
    GlyphCache m_glyphs;
    TextLayout m_text;
    TextureTable2D m_textures;
    Batch2D m_batch;
    Painter2D m_painter;
    std::vector<DrawerEntry> m_drawers;
    std::vector<DrawerEntry> m_addedWhileBuilding;
    bool m_building = false;
    int m_nextDrawerId = 1;
    int m_overlayId = 0;
    bool m_glFailed = false;
    std::unique_ptr<GlBatchSubmitter> m_submitter;
    std::unique_ptr<GlInterfaceLayer> m_picture;
    bool m_retained = true;
    bool m_pictureFailed = false;
    bool m_pictureCurrent = false;  // the picture holds the list m_diff compared last
    DrawListDiff m_diff;
    DrawListDiff::Result m_changes;
    std::vector<TextureChange2D> m_textureChanges;
    LayerCoverage m_coverage;
    std::uint64_t m_cameras = 0;
    Renderer2DStats m_stats;
};

}  // namespace engine
