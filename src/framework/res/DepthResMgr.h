#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/res/Asset.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/BadCast.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/SimpleResMgr.h"

namespace engine {
class Sprite;
}

namespace Vudura {

// Loaded assets grouped under tags (ResTagConstants), so that what one scene loaded is released
// together. Within a tag an asset is keyed by the hash of its path; a path that failed to load
// is remembered as null and not tried again until its tag is released.
class DepthResMgr : public Singleton<DepthResMgr> {
public:
    using PictureCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    // Null stays null. Asking for a path as another type than it was first loaded as is a caller
    // bug, thrown as BadCast.
    template <engine::LoadableAsset T>
    std::shared_ptr<T> Load(const std::string& tag, const std::string& path) {
        auto& assets = Tag(tag);
        const std::int32_t key = HashCode(path);
        auto it = assets.find(key);
        if (it == assets.end()) it = assets.emplace(key, SimpleResMgr::Ins().Load<T>(path)).first;
        if (!it->second) return nullptr;
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed) throw BadCast("DepthResMgr: \"" + path + "\" under tag " + tag + " is not a " + T::ASSET_TYPE);
        return typed;
    }

    // A copy of the template loaded under `tag`, placed and named as SimpleResMgr does.
    engine::GameObject* Instantiation(const std::string& tag, const std::string& path,
                                      engine::GameObject* parent = nullptr, const std::string& name = {});
    template <class T>
    T* Instantiation(const std::string& tag, const std::string& path, engine::GameObject* parent = nullptr,
                     const std::string& name = {}) {
        engine::GameObject* copy = Instantiation(tag, path, parent, name);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    // A picture from an address (file:// or http(s)://) as a sprite over the whole picture with its
    // pivot at 0, 0, cached under `tag`. A cached one comes at once; otherwise a routine on the
    // shared routine host fetches it over the next frames. FinishCall gets null for an empty
    // address, a failed fetch, data that is not a picture, or when no routine host is set.
    void LoadPicture(const std::string& tag, const std::string& picttureUri, PictureCallback FinishCall);

    // Forgets everything under the tag and lets the store drop what nothing uses any more.
    void Release(const std::string& tag);

    bool HasTag(const std::string& tag) const { return mResources.count(tag) != 0; }

    // The 32-bit string hash that keys a tag's assets: h = h * 31 + byte over the path's UTF-8.
    static std::int32_t HashCode(const std::string& text);

private:
    // Runs on the shared routine host; it reaches the cache through Ins() when the fetch ends,
    // since the manager may have been replaced in between (tests reset singletons).
    static engine::Routine FetchPicture(std::string tag, std::string uri, PictureCallback finish);
    std::unordered_map<std::int32_t, std::shared_ptr<engine::Asset>>& Tag(const std::string& tag);

    std::unordered_map<std::string, std::unordered_map<std::int32_t, std::shared_ptr<engine::Asset>>> mResources;
};

}  // namespace Vudura
