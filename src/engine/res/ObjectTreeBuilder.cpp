/*
 * Turns template and scene nodes into live objects in three steps that must run in order.
 * BuildTemplate and BuildSceneRoot create the objects and components, with the roots held
 * inactive, and queue each component's data block. DeserializeAll then reads the queued blocks,
 * when references can reach anything built so far, and ActivateRoots gives the roots their wanted
 * state. Frames record which root a reference path starts from, and the include stack catches
 * cycles. The nodes passed in must stay alive until DeserializeAll is done, because the queue
 * points into them.
 */
#include "engine/res/ObjectTreeBuilder.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Runs while the tree is being built, not from the queue, and passes no resolver, so a transform
// block cannot refer to other objects.
void ApplyTransform(GameObject* object, const TemplateNode::Json& block, PropertyReader::ContextMaker context) {
    PropertyReader reader(block, std::move(context), nullptr);
    object->transform()->Deserialize(reader);
}

}  // namespace

ObjectTreeBuilder::ObjectTreeBuilder(Resources& store) : m_store(store) {}

ObjectTreeBuilder::~ObjectTreeBuilder() = default;

GameObject* ObjectTreeBuilder::BuildTemplate(const Template& source, GameObject* parent,
                                             const std::string& nameSuffix) {
    m_includeStack.push_back(source.GetPath());
    // The frame's root is filled in by the first object built in it. Frames are not popped with
    // the include stack, since queued components refer to them by index.
    m_frames.push_back({nullptr, false, source.GetPath()});
    GameObject* root = BuildTop(source.root(), parent, m_frames.size() - 1, nameSuffix, m_nextOrder++);
    m_includeStack.pop_back();
    return root;
}

GameObject* ObjectTreeBuilder::BuildSceneRoot(const TemplateNode& node, const std::string& scenePath,
                                              GameObject* parent, size_t index) {
    // All scene roots share one frame, so a reference in one root can reach another by name.
    if (!m_sceneFrame) {
        m_frames.push_back({nullptr, true, scenePath});
        m_sceneFrame = m_frames.size() - 1;
    }
    m_includeStack.push_back(scenePath);
    GameObject* root = BuildTop(node, parent, *m_sceneFrame, "", index);
    m_includeStack.pop_back();
    return root;
}

GameObject* ObjectTreeBuilder::BuildTop(const TemplateNode& node, GameObject* parent, size_t frame,
                                        const std::string& nameSuffix, size_t order) {
    // A failed build adds no root. Without this comparison the order would be written to the root
    // of an earlier build.
    const size_t before = m_roots.size();
    GameObject* root = BuildNode(node, parent, frame, {}, true, nameSuffix);
    if (m_roots.size() > before) {
        m_roots.back().order = order;
        // Keeps the roots in scene order whatever order they are built in: index 2 built before
        // index 0 still ends up after it. Roots with equal order stay as they were built.
        std::stable_sort(m_roots.begin(), m_roots.end(),
                         [](const BuiltRoot& a, const BuiltRoot& b) { return a.order < b.order; });
    }
    return root;
}

std::string ObjectTreeBuilder::Context(size_t frame, const GameObject* object) const {
    return m_frames[frame].source + ": " + (object ? object->Path() : std::string("(gone)"));
}

std::string ObjectTreeBuilder::Chain() const {
    std::string chain;
    for (const std::string& path : m_includeStack) chain += (chain.empty() ? "" : " -> ") + path;
    return chain;
}

GameObject* ObjectTreeBuilder::BuildInclude(const TemplateNode& node, GameObject* parent, size_t frame,
                                            const Overrides& overrides, bool top, const std::string& nameSuffix) {
    const std::string from = m_frames[frame].source;
    // The stack holds only the includes now open, so A including B including A is refused, while
    // the same template used twice side by side is fine.
    if (std::find(m_includeStack.begin(), m_includeStack.end(), node.include) != m_includeStack.end()) {
        Log::Error(from + ": include cycle " + Chain() + " -> " + node.include + "; that object is left out");
        return nullptr;
    }
    std::shared_ptr<Template> included = m_store.Load<Template>(node.include);
    if (!included) {
        Log::Warning(from + ": included template \"" + node.include + "\" is missing; that object is left out");
        return nullptr;
    }
    // Keeps the template alive, because queued components point at property blocks inside it.
    m_included.push_back(included);
    // The include's own overrides sit inside any that an outer include put on it.
    Overrides combined;
    // The outermost name wins. If an outer include says "Big", this node says "Mid" and the
    // template's root says "Base", the object is "Big"; without the outer one it is "Mid", and
    // with neither it is "Base". The active flag below follows the same rule.
    combined.name = overrides.name ? overrides.name : (node.hasName ? std::optional(node.name) : std::nullopt);
    combined.active =
        overrides.active ? overrides.active : (node.hasActive ? std::optional(node.active) : std::nullopt);
    // Transforms are not replaced but applied one after another, this node's first and the outer
    // ones last, so an outer block has the last word on the values it sets.
    if (!node.transform.is_null()) combined.transforms.push_back(&node.transform);
    combined.transforms.insert(combined.transforms.end(), overrides.transforms.begin(), overrides.transforms.end());

    m_includeStack.push_back(node.include);
    // A frame of its own lets paths written in the included template start at that template's
    // root, wherever it is placed.
    m_frames.push_back({nullptr, false, node.include});
    GameObject* object = BuildNode(included->root(), parent, m_frames.size() - 1, combined, top, nameSuffix);
    m_includeStack.pop_back();
    return object;
}

GameObject* ObjectTreeBuilder::BuildNode(const TemplateNode& node, GameObject* parent, size_t frame,
                                         const Overrides& overrides, bool top, const std::string& nameSuffix) {
    // An include node creates no object itself: the included template's root takes its place, with
    // the node's name, active flag and transform as overrides.
    if (!node.include.empty()) return BuildInclude(node, parent, frame, overrides, top, nameSuffix);

    std::string name = overrides.name ? *overrides.name : node.name;
    if (top) name += nameSuffix;
    GameObject* object = parent ? GameObject::Create(name, parent) : GameObject::Create(name, m_targetScene);
    if (!object) return nullptr;
    const bool active = overrides.active ? *overrides.active : node.active;
    if (top) {
        // Held inactive until every component has read its block.
        object->SetActive(false);
        // The wanted state waits here for ActivateRoots. The order of 0 is a placeholder that
        // BuildTop replaces.
        m_roots.push_back({object, active, 0});
    } else {
        object->SetActive(active);
    }
    // The first object built in a frame becomes its root, as parents are built before children. A
    // scene-wide frame gets none, and Resolve searches the list of roots instead.
    if (!m_frames[frame].root.IsSet() && !m_frames[frame].sceneWide) m_frames[frame].root = object;
    // One pointer captured, so the reader's function holds it without a heap block.
    const struct {
        const ObjectTreeBuilder* builder;
        size_t frame;
        const GameObject* object;
    } where{this, frame, object};
    // Refers to a local, so the readers that use it must not outlive this call.
    const auto context = [&where] { return where.builder->Context(where.frame, where.object); };

    object->SetTag(node.tag);
    // The node's own block comes first, so that overrides from includes are laid over it.
    if (!node.transform.is_null()) ApplyTransform(object, node.transform, context);
    for (const TemplateNode::Json* t : overrides.transforms) ApplyTransform(object, *t, context);

    for (const TemplateNode::ComponentData& data : node.components) {
        // The object already has its transform, so the block is applied to that one and no
        // component is created.
        if (data.type == "Transform") {
            ApplyTransform(object, data.properties, context);
            continue;
        }
        std::unique_ptr<Component> component = ComponentRegistry::Create(data.type);
        if (!component) {
            Log::Warning(m_frames[frame].source + ": unknown component type \"" + data.type + "\" on " +
                         object->Path() + "; the object loads without it");
            continue;
        }
        Component* added = object->AddComponent(std::move(component));
        if (!data.enabled) added->SetEnabled(false);
        // Only queued, since a block may refer to objects that are not built yet, such as a later
        // sibling.
        m_pending.push_back({added, &data.properties, &data.type, object, frame});
    }
    // Children share the frame but get no overrides and no suffix; those are for the root only.
    for (const TemplateNode& child : node.children) BuildNode(child, object, frame, {}, false, "");
    return object;
}

// Finds what a "path:Type" reference means, seen from the component that holds it. The path "." is
// the owner, "./Arm" is searched from the owner, and any other starts at the frame's root or, in a
// scene, with the name of a root. Null when nothing matches.
Object* ObjectTreeBuilder::Resolve(const std::string& reference, const Pending& pending) const {
    std::string path = reference;
    std::string type;
    if (size_t colon = reference.rfind(':'); colon != std::string::npos) {
        path = reference.substr(0, colon);
        type = reference.substr(colon + 1);
    }
    GameObject* owner = pending.owner.Get();
    const Frame& frame = m_frames[pending.frame];
    GameObject* target = nullptr;
    if (path.empty()) {
        return nullptr;
    } else if (path == ".") {
        target = owner;
    } else if (path.rfind("./", 0) == 0) {
        target = owner ? owner->FindChild(path.substr(2)) : nullptr;
    } else if (frame.sceneWide) {
        // "Board/Cell/Icon" picks the root "Board" and looks for "Cell/Icon" under it. If two
        // roots share the name, the first in scene order is taken and the other is not tried.
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (const BuiltRoot& root : m_roots) {
            GameObject* r = root.object.Get();
            if (r && r->GetName() == first) {
                target = slash == std::string::npos ? r : r->FindChild(path.substr(slash + 1));
                break;
            }
        }
    } else if (GameObject* root = frame.root.Get()) {
        // A leading slash is optional here: "/Body" and "Body" mean the same.
        target = root->FindChild(path[0] == '/' ? path.substr(1) : path);
    }
    // Without a type the reference means the object itself. With one, the first component whose
    // type name matches exactly is returned.
    if (!target || type.empty() || type == "GameObject") return target;
    for (const auto& component : target->Components())
        if (component->TypeName() == type) return component.get();
    return nullptr;
}

void ObjectTreeBuilder::DeserializeAll() {
    // By index: a component's Deserialize may build more objects through another builder.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        // A copy, so the two functions below do not depend on the vector's storage while the
        // component runs its own code.
        const Pending pending = m_pending[i];
        Component* component = pending.component.Get();
        // The component may have been destroyed since it was queued, for example by another one's
        // Deserialize.
        if (!component) continue;
        const auto context = [this, &pending] {
            return Context(pending.frame, pending.owner.Get()) + " (" + *pending.type + ")";
        };
        PropertyReader reader(*pending.block, context,
                              [this, &pending](const std::string& reference) { return Resolve(reference, pending); });
        // An exception costs only this component the rest of its values; the loop goes on with the
        // next.
        try {
            component->Deserialize(reader);
        } catch (const std::exception& e) {
            Log::Error(context() + ": reading its properties failed: " + e.what());
        }
    }
    // Ends the need for the source nodes, and keeps a second call from reading the same blocks
    // again.
    m_pending.clear();
}

// Call after DeserializeAll, so that no component becomes active with unread properties. Children
// got their own flags while being built, so only roots need this.
void ObjectTreeBuilder::ActivateRoots() {
    for (const BuiltRoot& root : m_roots)
        if (GameObject* object = root.object.Get()) object->SetActive(root.active);
}

std::vector<GameObject*> ObjectTreeBuilder::Roots() const {
    std::vector<GameObject*> out;
    // A root destroyed in the meantime gives a null entry, so callers must check each pointer.
    for (const BuiltRoot& root : m_roots) out.push_back(root.object.Get());
    return out;
}

}  // namespace engine
