#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/ZipArchive.h"
#include "engine/res/TextAsset.h"

namespace Vudura {

// One loaded bundle: a zip archive whose entries are the assets of one folder, named in lower
// case with their extension ("hallview.json"). Assets are found by name without extension.
class AssetBundle {
public:
    explicit AssetBundle(std::unique_ptr<engine::ZipArchive> archive);

    const std::string& Path() const { return m_archive->Path(); }
    std::vector<std::string> GetAllAssetNames() const;
    // Whether an entry of exactly this name (with its extension) is in the bundle.
    bool Has(const std::string& entry) const { return m_archive->Has(entry); }
    // The entry for the asset name, with or without extension; "" when none.
    std::string EntryFor(const std::string& assetName) const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& assetName) const;
    // A new asset of its own on every call, so two callers never share one by accident.
    std::shared_ptr<engine::TextAsset> LoadText(const std::string& assetName) const;

private:
    std::unique_ptr<engine::ZipArchive> m_archive;
};

}  // namespace Vudura
