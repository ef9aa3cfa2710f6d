#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/res/TemplateNode.h"

namespace engine {

class Component;
class GameObject;
class Resources;
class Template;

// Turns template nodes into scene objects in the order engines promise:
//   1. build every object and add its components, the tree held inactive so nothing wakes early;
//   2. DeserializeAll: each component reads its property block, with references resolved
//      against the finished tree;
//   3. ActivateRoots: each root takes its own active flag, so Awake and OnEnable run parents
//      first, components in their listed order.
// Included templates are expanded in place; each template's references are relative to its own
// root, and a template that includes itself (directly or not) is refused with a log line.
// Template instantiation and scene loading (which spreads step 1 over frames) share it.
class Scene;

class ObjectTreeBuilder {
public:
    explicit ObjectTreeBuilder(Resources& store);
    ~ObjectTreeBuilder();
    ObjectTreeBuilder(const ObjectTreeBuilder&) = delete;
    ObjectTreeBuilder& operator=(const ObjectTreeBuilder&) = delete;

    // The template's tree under `parent` (the active scene's root when null); its root is named
    // after the template's root plus `nameSuffix`.
    GameObject* BuildTemplate(const Template& source, GameObject* parent, const std::string& nameSuffix);
    // Root number `index` of a scene file. References in a scene start at a root object's name
    // ("Main/Canvas3/Button"), among the roots this builder made; roots may be built in any
    // order, and are activated in the order of their indices.
    GameObject* BuildSceneRoot(const TemplateNode& node, const std::string& scenePath, GameObject* parent,
                               size_t index);

    // Root objects built without a parent go to this scene (the active one when null).
    void SetTargetScene(Scene* scene) { m_targetScene = scene; }

    void DeserializeAll();
    void ActivateRoots();

    // The active flag root number `index` (in activation order) takes at ActivateRoots.
    bool RootActive(size_t index) const { return index < m_roots.size() && m_roots[index].active; }
    // The objects built at the top, in activation order (destroyed ones read as null).
    std::vector<GameObject*> Roots() const;

private:
    struct Frame {
        Ref<GameObject> root;
        bool sceneWide = false;
        std::string source;
    };
    struct Pending {
        Ref<Component> component;
        const TemplateNode::Json* block;
        // The component's type as the template names it, for log lines.
        const std::string* type;
        Ref<GameObject> owner;
        size_t frame;
    };
    struct BuiltRoot {
        Ref<GameObject> object;
        bool active;
        size_t order;
    };
    // What an include says about the root it brings in, outermost include winning.
    struct Overrides {
        std::optional<std::string> name;
        std::optional<bool> active;
        std::vector<const TemplateNode::Json*> transforms;  // applied in order, innermost first
    };

    GameObject* BuildTop(const TemplateNode& node, GameObject* parent, size_t frame, const std::string& nameSuffix,
                         size_t order);
    GameObject* BuildNode(const TemplateNode& node, GameObject* parent, size_t frame, const Overrides& overrides,
                          bool top, const std::string& nameSuffix);
    GameObject* BuildInclude(const TemplateNode& node, GameObject* parent, size_t frame, const Overrides& overrides,
                             bool top, const std::string& nameSuffix);
    Object* Resolve(const std::string& reference, const Pending& pending) const;
    std::string Chain() const;
    // "Prefabs/X: Scene/Root/Child", said only when something goes wrong.
    std::string Context(size_t frame, const GameObject* object) const;

    Resources& m_store;
    Scene* m_targetScene = nullptr;
    std::vector<Frame> m_frames;
    std::vector<Pending> m_pending;
    std::vector<BuiltRoot> m_roots;
    std::vector<std::string> m_includeStack;
    std::vector<std::shared_ptr<const Template>> m_included;
    std::optional<size_t> m_sceneFrame;
    size_t m_nextOrder = 0;
};

}  // namespace engine
