/*
 * Looks up and reads assets in one zip archive. LoadText builds on LoadBytes, which resolves the
 * name through EntryFor; an unknown name ends as "", nullopt or null.
 */
#include "framework/res/AssetBundle.h"

namespace Vudura {

AssetBundle::AssetBundle(std::unique_ptr<engine::ZipArchive> archive) : m_archive(std::move(archive)) {}

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return m_archive->Names(); }

std::string AssetBundle::EntryFor(const std::string& assetName) const {
    if (m_archive->Has(assetName)) return assetName;
    for (const std::string& name : m_archive->Names()) {
        std::size_t dot = name.rfind('.');
        // The name must match up to the last dot: "hallview" finds "hallview.json" but not
        // "hallview.old.json".
        if (dot != std::string::npos && name.compare(0, dot, assetName) == 0 && dot == assetName.size()) return name;
    }
    return "";
}

std::optional<std::vector<std::uint8_t>> AssetBundle::LoadBytes(const std::string& assetName) const {
    std::string entry = EntryFor(assetName);
    if (entry.empty()) return std::nullopt;
    // Reading can still fail after the entry was found; LoadText then returns null too.
    return m_archive->Read(entry);
}

std::shared_ptr<engine::TextAsset> AssetBundle::LoadText(const std::string& assetName) const {
    std::optional<std::vector<std::uint8_t>> bytes = LoadBytes(assetName);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<engine::TextAsset>(Path() + "/" + assetName, std::move(*bytes));
    asset->SetName(assetName);
    return asset;
}

}  // namespace Vudura
