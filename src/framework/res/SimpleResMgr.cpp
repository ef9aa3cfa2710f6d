/*
 * Loads templates by path and turns them into named, placed objects. The instantiation calls
 * differ in where the template comes from, and all of them end in PlaceCopy, which reports a
 * missing template and applies the naming and placement. The resource mode is one process-wide
 * value that steers only the asynchronous loads.
 */
#include "framework/res/SimpleResMgr.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Vudura {

namespace {

// A function-local static is built on first use, so the mode is ready even for code that runs
// during static initialisation.
ResLoadType& ModeSlot() {
    static ResLoadType mode = ResLoadType::Resource;
    return mode;
}

// The constant exists for its initialiser, which registers the reset before main starts.
const bool kModeReset = [] {
    SingletonRegistry::RegisterReset([] { ModeSlot() = ResLoadType::Resource; });
    return true;
}();

std::string WithoutClone(std::string name) {
    static const std::string CLONE = "(Clone)";
    // Removes every occurrence, searching on from the cut: "Card(Clone)(Clone)" becomes "Card".
    for (size_t at = name.find(CLONE); at != std::string::npos; at = name.find(CLONE, at)) name.erase(at, CLONE.size());
    return name;
}

}  // namespace

ResLoadType SimpleResMgr::GetResLoadType() { return ModeSlot(); }

void SimpleResMgr::SetResLoadType(ResLoadType type) { ModeSlot() = type; }

void SimpleResMgr::ReportNoBundleLoader(const std::string& path) {
    engine::Log::Error("SimpleResMgr: no asset bundle loader is present, \"" + path +
                       "\" cannot load in AssetBundle mode");
}

engine::GameObject* SimpleResMgr::PlaceCopy(const engine::Template* source, const std::string& path,
                                            engine::GameObject* parent, const std::string& name) {
    if (!source) {
        engine::Log::Error("SimpleResMgr: cannot instantiate \"" + path + "\": there is no template at that path");
        return nullptr;
    }
    engine::GameObject* copy = source->Instantiate(parent);
    if (!copy) return nullptr;
    copy->SetName(name.empty() ? WithoutClone(copy->GetName()) : name);
    engine::Transform* t = copy->transform();
    // Set after parenting and in local terms, so the copy sits on its parent's origin whatever
    // placement the template's root had.
    t->SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
    return copy;
}

engine::GameObject* SimpleResMgr::Instantiation(const std::string& path, engine::GameObject* parent,
                                                const std::string& name) {
    // The temporary shared pointer lives until the full expression ends, which keeps the template
    // alive throughout PlaceCopy.
    return PlaceCopy(Load<engine::Template>(path).get(), path, parent, name);
}

engine::GameObject* SimpleResMgr::InstantiationRes(const std::string& path, engine::GameObject* parent,
                                                   const std::string& name) {
    engine::Resources* store = engine::Resources::Current();
    std::shared_ptr<engine::Template> source = store ? store->Load<engine::Template>(path) : nullptr;
    return PlaceCopy(source.get(), path, parent, name);
}

void SimpleResMgr::InstantiationAsyn(const std::string& path, engine::GameObject* parent,
                                     std::function<void(engine::GameObject*)> callback, const std::string& name) {
    // The parent may be gone by the time a real asynchronous loader answers.
    engine::Ref<engine::GameObject> parentRef(parent);
    // Tells "no parent was asked for" from "the parent is gone"; without it a copy whose parent
    // died would land at the scene root.
    const bool hadParent = parent != nullptr;
    LoadAsyn<engine::Template>(
        path, [path, parentRef, hadParent, callback, name](std::shared_ptr<engine::Template> source) {
            engine::GameObject* copy = nullptr;
            if (hadParent && !parentRef)
                engine::Log::Error("SimpleResMgr: the parent for \"" + path + "\" was destroyed before it loaded");
            else
                copy = PlaceCopy(source.get(), path, parentRef.Get(), name);
            // Runs on failure too, with null, so the caller gets an answer either way.
            if (callback) callback(copy);
        });
}

}  // namespace Vudura
