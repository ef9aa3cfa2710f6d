/*
 * Reads a data file whole through the resource store and keeps its bytes beside a text copy, with
 * no check or conversion of the contents.
 */
#include "engine/res/TextAsset.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"

namespace engine {

const std::vector<std::string>& TextAsset::Extensions() {
    static const std::vector<std::string> extensions{".txt", ".json", ".bytes", ".xml", ".csv"};
    return extensions;
}

std::shared_ptr<TextAsset> TextAsset::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::optional<std::vector<std::uint8_t>> bytes = store.ReadFile(file);
    if (!bytes) {
        Log::Warning("Resources: cannot read " + file.string());
        return nullptr;
    }
    return std::make_shared<TextAsset>(path, std::move(*bytes));
}

// m_text is built from the member, as the parameter has been moved from by then; this relies on
// m_bytes being declared before m_text.
TextAsset::TextAsset(std::string path, std::vector<std::uint8_t> bytes)
    : Asset(std::move(path)), m_bytes(std::move(bytes)), m_text(m_bytes.begin(), m_bytes.end()) {}

}  // namespace engine
