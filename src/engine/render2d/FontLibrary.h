#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render2d/FontSet.h"

namespace engine {

// The interface's fonts: keeps SDL_ttf initialised (it needs no video, so text lays out and
// rasterises headless too) and opens each fallback chain once per size and outline, and each
// font file once for all of them.
//
// The default chain is every font shipped in the resource root's "Fonts" folder (.ttf, .otf,
// .ttc, by file name), then the system's Quicksand Bold (the interface's rounded Latin face),
// DejaVu Sans (Latin, Greek, Cyrillic, symbols that Quicksand lacks) and WenQuanYi Micro Hei
// (CJK) from the Debian font packages. A named font goes in front of it.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;
    static constexpr const char* SYSTEM_UI_FONT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    static constexpr const char* SYSTEM_LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* SYSTEM_CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // False when SDL_ttf could not start; every Get is null then.
    bool Ready() const { return m_ready; }

    // The default chain for a resource root, existing files only.
    static std::vector<std::string> DefaultFiles(const std::string& resourceRoot);
    // Replaces the default chain (tests, a game with its own fonts); opened sets are dropped,
    // so nothing may hold a FontSet across this call.
    void SetDefaultFiles(std::vector<std::string> files);
    const std::vector<std::string>& DefaultChain() const { return m_defaultFiles; }

    // The chain for `name` ("" for the default; otherwise a path under the resource root with
    // or without its extension, "Fonts/Title", or an absolute file) at a size in pixels, with
    // an outline in pixels. Null when no font of the chain opens. The set lives as long as the
    // library (or until SetDefaultFiles).
    FontSet* Get(const std::string& name, int pixelSize, int outline = 0);

    // Font files open now, whatever the number of sizes drawn from them.
    int OpenFileCount() const;

private:
    std::string Resolve(const std::string& name) const;
    std::shared_ptr<FontFile> OpenFile(const std::string& path);

    bool m_ready = false;
    std::string m_resourceRoot;
    std::vector<std::string> m_defaultFiles;
    // Held by the faces; a file no face uses any more closes.
    std::map<std::string, std::weak_ptr<FontFile>> m_files;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontSet>> m_sets;
};

}  // namespace engine
