/*
 * Keeps loaded assets in one map per tag, keyed by path hash, and fills it in two ways: templates
 * come through Load, pictures through a routine that downloads and decodes them. LoadPicture
 * answers from the map when it can and otherwise starts FetchPicture, which stores the sprite and
 * then calls back. Release drops a whole tag at once.
 */
#include "framework/res/DepthResMgr.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/routine/Routine.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace Vudura {

// The arguments are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
engine::Routine DepthResMgr::FetchPicture(std::string tag, std::string uri, PictureCallback finish) {
    if (uri.empty()) {
        if (finish) finish(nullptr);
        co_return;
    }
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(uri);
    request->Send();
    // Named rather than a braced temporary inside co_await: GCC 12 destroys such a temporary
    // twice when it owns something.
    engine::WaitUntil answered{[request] { return request->isDone(); }};
    co_await std::move(answered);
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Warning("DepthResMgr: picture " + uri + " did not load: " + request->error());
        if (finish) finish(nullptr);
        co_return;
    }
    const std::vector<std::uint8_t>& bytes = request->data();
    std::shared_ptr<engine::Texture> texture = engine::Texture::Decode(uri, bytes.data(), bytes.size());
    std::shared_ptr<engine::Sprite> sprite =
        texture ? engine::Sprite::Create(texture, {0.0f, 0.0f, float(texture->width()), float(texture->height())},
                                         glm::vec2(0.0f), glm::vec4(0.0f), texture->GetName())
                : nullptr;
    // Only a decoded sprite is stored, so a failed picture is fetched again on the next request.
    // Storing before the callback lets finish ask for the same picture and get it at once.
    if (sprite) Ins().Tag(tag)[HashCode(uri)] = sprite;
    if (finish) finish(sprite);
}

std::int32_t DepthResMgr::HashCode(const std::string& text) {
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. "ab" gives 97 * 31 +
    // 98 = 3105.
    std::uint32_t h = 0;
    for (unsigned char c : text) h = h * 31u + c;
    return static_cast<std::int32_t>(h);
}

std::unordered_map<std::int32_t, std::shared_ptr<engine::Asset>>& DepthResMgr::Tag(const std::string& tag) {
    // Creates the tag when it is new, so HasTag turns true even if the load that follows fails.
    return mResources[tag];
}

engine::GameObject* DepthResMgr::Instantiation(const std::string& tag, const std::string& path,
                                               engine::GameObject* parent, const std::string& name) {
    std::shared_ptr<engine::Template> source = Load<engine::Template>(tag, path);
    return SimpleResMgr::PlaceCopy(source.get(), path, parent, name);
}

void DepthResMgr::LoadPicture(const std::string& tag, const std::string& picttureUri, PictureCallback FinishCall) {
    auto& assets = Tag(tag);
    if (auto it = assets.find(HashCode(picttureUri)); it != assets.end()) {
        // A null entry or one of another type fails this cast and falls through to a fetch, whose
        // sprite then replaces it.
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(it->second)) {
            if (FinishCall) FinishCall(sprite);
            return;
        }
    }
    // Without a host nothing would ever answer; SimpleRoutineMgr has logged why.
    engine::RoutineHandle handle = SimpleRoutineMgr::Ins().StartRoutine(FetchPicture(tag, picttureUri, FinishCall));
    if (!handle && FinishCall) FinishCall(nullptr);
}

void DepthResMgr::Release(const std::string& tag) {
    auto it = mResources.find(tag);
    if (it == mResources.end()) return;
    it->second.clear();
    mResources.erase(it);
    // Comes after the erase, so that the tag's own references no longer count as use.
    if (engine::Resources* store = engine::Resources::Current()) store->UnloadUnusedAssets();
}

}  // namespace Vudura
