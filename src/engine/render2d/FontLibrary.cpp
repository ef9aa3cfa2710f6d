#include "engine/render2d/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render2d/FontFile.h"

namespace engine {

namespace {

constexpr const char* FONT_EXTENSIONS[] = {".ttf", ".otf", ".ttc"};

bool IsFontFile(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(std::begin(FONT_EXTENSIONS), std::end(FONT_EXTENSIONS), ext) != std::end(FONT_EXTENSIONS);
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FontLibrary::FontLibrary() : m_resourceRoot(Paths::ResourceRoot()) {
    // TTF_Init counts its callers, so this pairs with the TTF_Quit below whoever else uses it.
    m_ready = TTF_Init() == 0;
    if (!m_ready) Log::Error(std::string("Fonts: SDL_ttf does not start: ") + TTF_GetError());
    m_defaultFiles = DefaultFiles(m_resourceRoot);
    if (m_ready && m_defaultFiles.empty()) Log::Warning("Fonts: no font found; texts will not show");
}

FontLibrary::~FontLibrary() {
    m_sets.clear();
    if (m_ready) TTF_Quit();
}

std::vector<std::string> FontLibrary::DefaultFiles(const std::string& resourceRoot) {
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path shipped = std::filesystem::path(resourceRoot) / "Fonts";
    if (!resourceRoot.empty() && std::filesystem::is_directory(shipped, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(shipped, error))
            if (entry.is_regular_file(error) && IsFontFile(entry.path())) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
    }
    for (const char* system : {SYSTEM_UI_FONT, SYSTEM_LATIN_FONT, SYSTEM_CJK_FONT})
        if (IsFile(system)) files.emplace_back(system);
    return files;
}

void FontLibrary::SetDefaultFiles(std::vector<std::string> files) {
    m_sets.clear();
    m_defaultFiles = std::move(files);
}

std::string FontLibrary::Resolve(const std::string& name) const {
    const std::filesystem::path path(name);
    if (path.is_absolute()) return IsFile(path) ? name : std::string();
    if (path.lexically_normal().string().starts_with("..")) return {};
    const std::filesystem::path base = std::filesystem::path(m_resourceRoot) / path;
    if (IsFontFile(base) && IsFile(base)) return base.string();
    for (const char* ext : FONT_EXTENSIONS) {
        std::filesystem::path candidate = base;
        candidate += ext;
        if (IsFile(candidate)) return candidate.string();
    }
    return {};
}

std::shared_ptr<FontFile> FontLibrary::OpenFile(const std::string& path) {
    if (auto open = m_files[path].lock()) return open;
    std::shared_ptr<FontFile> file = FontFile::Open(path);
    if (file) m_files[path] = file;
    return file;
}

int FontLibrary::OpenFileCount() const {
    int count = 0;
    for (const auto& [path, file] : m_files) count += file.expired() ? 0 : 1;
    return count;
}

FontSet* FontLibrary::Get(const std::string& name, int pixelSize, int outline) {
    if (!m_ready) return nullptr;
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    outline = std::clamp(outline, 0, pixelSize);
    const auto key = std::make_tuple(name, pixelSize, outline);
    auto it = m_sets.find(key);
    if (it != m_sets.end()) return it->second->Empty() ? nullptr : it->second.get();

    std::vector<std::string> files;
    if (!name.empty()) {
        const std::string own = Resolve(name);
        if (own.empty())
            Log::Warning("Fonts: no font file for \"" + name + "\"; using the default fonts");
        else
            files.push_back(own);
    }
    for (const std::string& file : m_defaultFiles)
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);

    auto set = std::make_unique<FontSet>(std::move(files), pixelSize, outline,
                                         [this](const std::string& path) { return OpenFile(path); });
    FontSet* result = set->Empty() ? nullptr : set.get();
    // A chain that opens nothing is remembered too, so a missing font is reported once.
    m_sets.emplace(key, std::move(set));
    return result;
}

}  // namespace engine
