/*
 * Keeps the parsed root nodes of a scene as an asset, filled once by the constructor and handed
 * out read-only.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"
#include "engine/res/TemplateNode.h"

namespace engine {

class Resources;

// A scene file ("Scenes/<name>.scene"): a JSON list of root objects in the template format.
class SceneData final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "Scene";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<SceneData> LoadFile(Resources& store, const std::string& path,
                                               const std::filesystem::path& file);
    // Works on text alone, so no file is needed; `path` names the asset and its log lines. Null
    // when the text is not a JSON list or a root cannot be read.
    static std::shared_ptr<SceneData> Parse(std::string path, const std::string& text);

    SceneData(std::string path, std::vector<TemplateNode> roots);

    const std::vector<TemplateNode>& roots() const { return m_roots; }

private:
    std::vector<TemplateNode> m_roots;
};

}  // namespace engine
