#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/render2d/Batch2D.h"
#include "engine/render2d/FontLibrary.h"
#include "engine/render2d/GlyphCache.h"
#include "engine/render2d/Painter2D.h"
#include "engine/render2d/TextLayout.h"
#include "engine/render2d/TextureTable2D.h"

namespace engine {

class Engine;
class GlBatchSubmitter;

struct Renderer2DStats {
    double buildMs = 0.0;   // CPU time of the drawers, layout and batching
    double submitMs = 0.0;  // CPU time of uploads and GL calls
    int drawCalls = 0;
    int quads = 0;
    int uploads = 0;
};

// The interface layer drawn over the scene: every frame it asks its drawers (the toolkit's
// canvases, in ascending order) to paint through a Painter2D into one Batch2D, and sends that
// batch to the GPU as the renderer's overlay. Screen pixels, bottom-left origin, y up.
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
    Renderer2DStats m_stats;
};

}  // namespace engine
