/*
 * Reads object templates from JSON and builds live copies of them. Parse makes the node tree once;
 * Instantiate and InstantiateHeld then give it to a fresh ObjectTreeBuilder for each copy. The
 * builder's steps have a fixed order: build the objects, deserialize the components, then
 * activate. Both building methods need a current Resources store and return null without one.
 */
#include "engine/res/Template.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/res/ObjectTreeBuilder.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

namespace engine {

const std::vector<std::string>& Template::Extensions() {
    static const std::vector<std::string> extensions{".prefab"};
    return extensions;
}

std::shared_ptr<Template> Template::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::optional<std::string> text = store.ReadFileText(file);
    if (!text) {
        Log::Warning("Template " + path + ": cannot read " + file.string());
        return nullptr;
    }
    return Parse(path, *text);
}

std::shared_ptr<Template> Template::Parse(std::string path, const std::string& text) {
    TemplateNode::Json json;
    try {
        // Comments in the text are accepted; bad JSON throws and becomes a log line and null
        // below.
        json = TemplateNode::Json::parse(text, nullptr, true, true);
    } catch (const TemplateNode::Json::exception& e) {
        Log::Warning("Template " + path + " is not valid JSON: " + e.what());
        return nullptr;
    }
    TemplateNode root;
    if (!TemplateNode::Parse(json, path, root)) return nullptr;
    return std::make_shared<Template>(std::move(path), std::move(root));
}

Template::Template(std::string path, TemplateNode root) : Asset(std::move(path)), m_root(std::move(root)) {}

GameObject* Template::Instantiate(GameObject* parent) const {
    Resources* store = Resources::Current();
    if (!store) return nullptr;
    ObjectTreeBuilder builder(*store);
    Ref<GameObject> root = builder.BuildTemplate(*this, parent, "(Clone)");
    if (!root) {
        Log::Error("Template " + GetPath() + ": nothing could be built");
        return nullptr;
    }
    // Components must hold their values before ActivateRoots wakes them.
    builder.DeserializeAll();
    builder.ActivateRoots();
    return root.Get();
}

// Takes the same steps as Instantiate but stops before ActivateRoots, leaving activation to the
// caller. `active` is written on success alone, so a caller should not rely on it after a null
// result.
GameObject* Template::InstantiateHeld(GameObject* parent, bool& active) const {
    Resources* store = Resources::Current();
    if (!store) return nullptr;
    ObjectTreeBuilder builder(*store);
    Ref<GameObject> root = builder.BuildTemplate(*this, parent, "(Clone)");
    if (!root) {
        Log::Error("Template " + GetPath() + ": nothing could be built");
        return nullptr;
    }
    builder.DeserializeAll();
    // This builder was given one template, so its root has index 0.
    active = builder.RootActive(0);
    return root.Get();
}

}  // namespace engine
