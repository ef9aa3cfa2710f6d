#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"
#include "engine/res/TemplateNode.h"

namespace engine {

class GameObject;
class Resources;

// A scene-object template (".prefab"): a tree of objects with their components and property
// blocks, read from JSON that may carry comments. Instantiate builds a fresh copy each time;
// the format is described in docs/templates.md.
class Template final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "Template";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<Template> LoadFile(Resources& store, const std::string& path,
                                              const std::filesystem::path& file);
    // Reads a template from text; null (logged with `path`) when it is not one.
    static std::shared_ptr<Template> Parse(std::string path, const std::string& text);

    Template(std::string path, TemplateNode root);

    const TemplateNode& root() const { return m_root; }

    // Builds a copy under `parent` (at the root of the active scene when null), keeping the
    // template's local transform values. The copy's root is named after the template's root
    // followed by "(Clone)". Components read their blocks once the whole tree exists, so
    // references between objects resolve; then the tree is activated and Awake / OnEnable run,
    // parents before children. Null (logged) when nothing could be built.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    // Builds a copy as Instantiate does but leaves it held inactive, nothing in it woken: a
    // prototype to clone copies from (ObjectCloner). `active` receives the flag the copy's root
    // would have taken.
    GameObject* InstantiateHeld(GameObject* parent, bool& active) const;

private:
    TemplateNode m_root;
};

}  // namespace engine
