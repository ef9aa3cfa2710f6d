#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/AssetDatabaseLoader.h"
#include "framework/res/ResLoadType.h"

namespace Vudura {

// The framework's general loader: typed loads from the built-in store, asynchronous loads that
// follow the resource mode, and objects made from template paths with the framework's naming
// and placement rules.
class SimpleResMgr : public Singleton<SimpleResMgr> {
public:
    template <engine::LoadableAsset T>
    std::shared_ptr<T> Load(const std::string& path) {
        engine::Resources* store = engine::Resources::Current();
        return store ? store->Load<T>(path) : nullptr;
    }

    // Mode Resource: the development-time loader answers in this very call (null in a shipped
    // game). Mode AssetBundle: no bundle loader is part of the game yet, so the request is
    // logged as an error and answered with null rather than left without an answer.
    template <engine::LoadableAsset T>
    void LoadAsyn(const std::string& path, std::function<void(std::shared_ptr<T>)> callback) {
        std::shared_ptr<T> asset;
        if (GetResLoadType() == ResLoadType::AssetBundle)
            ReportNoBundleLoader(path);
        else
            asset = AssetDatabaseLoader::AssetLoader<T>(path);
        if (callback) callback(std::move(asset));
    }

    // A copy of the template at `path` under `parent` (the scene root when null), named `name`,
    // or, when `name` is empty, after the template without "(Clone)", at local position zero,
    // no rotation and unit scale. A path that names no template is logged as an error and
    // yields null.
    engine::GameObject* Instantiation(const std::string& path, engine::GameObject* parent = nullptr,
                                      const std::string& name = {});
    // The same, answering the new object's component T (null when it has none).
    template <class T>
    T* Instantiation(const std::string& path, engine::GameObject* parent = nullptr, const std::string& name = {}) {
        engine::GameObject* copy = Instantiation(path, parent, name);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // The same steps, the template read straight from the built-in store.
    engine::GameObject* InstantiationRes(const std::string& path, engine::GameObject* parent = nullptr,
                                         const std::string& name = {});
    // LoadAsyn of the template, then the same steps; `callback` gets the new object, or null
    // when the template did not come.
    void InstantiationAsyn(const std::string& path, engine::GameObject* parent,
                           std::function<void(engine::GameObject*)> callback, const std::string& name = {});

    // The naming and placement steps on an already loaded template (shared with DepthResMgr).
    static engine::GameObject* PlaceCopy(const engine::Template* source, const std::string& path,
                                         engine::GameObject* parent, const std::string& name);

    // The resource mode. It lives here until the application data record holds it; that record
    // will take these two calls over. Test resets put it back to Resource.
    static ResLoadType GetResLoadType();
    static void SetResLoadType(ResLoadType type);

private:
    static void ReportNoBundleLoader(const std::string& path);
};

}  // namespace Vudura
