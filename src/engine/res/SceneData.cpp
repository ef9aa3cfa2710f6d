/*
 * Turns the text of a scene file into a list of parsed root nodes held by one asset. LoadFile
 * reads the text through the resource store and passes it to Parse, which checks the JSON and
 * converts the roots in order. A failure at either step is logged and gives null, so a caller gets
 * a whole scene or none.
 */
#include "engine/res/SceneData.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"

namespace engine {

const std::vector<std::string>& SceneData::Extensions() {
    static const std::vector<std::string> extensions{".scene"};
    return extensions;
}

std::shared_ptr<SceneData> SceneData::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::optional<std::string> text = store.ReadFileText(file);
    if (!text) {
        Log::Warning("Scene " + path + ": cannot read " + file.string());
        return nullptr;
    }
    return Parse(path, *text);
}

std::shared_ptr<SceneData> SceneData::Parse(std::string path, const std::string& text) {
    TemplateNode::Json json;
    try {
        // The last two flags make the parser throw on bad input and skip comments in the text.
        json = TemplateNode::Json::parse(text, nullptr, true, true);
    } catch (const TemplateNode::Json::exception& e) {
        Log::Warning("Scene " + path + " is not valid JSON: " + e.what());
        return nullptr;
    }
    if (!json.is_array()) {
        Log::Warning("Scene " + path + " should be a list of root objects");
        return nullptr;
    }
    // One root that fails drops the whole scene; an empty list gives a scene without roots.
    std::vector<TemplateNode> roots(json.size());
    for (size_t i = 0; i < json.size(); ++i)
        if (!TemplateNode::Parse(json[i], path, roots[i])) return nullptr;
    return std::make_shared<SceneData>(std::move(path), std::move(roots));
}

SceneData::SceneData(std::string path, std::vector<TemplateNode> roots)
    : Asset(std::move(path)), m_roots(std::move(roots)) {}

}  // namespace engine
