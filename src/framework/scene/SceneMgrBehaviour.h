#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "framework/res/AssetBundle.h"
#include "framework/scene/SceneLoadProgress.h"
#include "framework/scene/ScenesOption.h"

namespace engine {
class SceneLoadOperation;
}

namespace Vudura {

// Changes scenes by identifier, on the persistent object. An asynchronous load is polled once a
// frame: the caller hears its progress, and the new scene comes in once it is built, with the
// overlays of the old one tidied away first.
class SceneMgrBehaviour : public engine::Component {
public:
    using ProgressUpdate = std::function<void(SceneLoadProgress&)>;

    static constexpr const char* VERSION_OBJECT = "version";
    // The name the scene archive is kept under by the bundle loader.
    static constexpr const char* SCENES_BUNDLE = "Scenes";

    SceneMgrBehaviour();
    ~SceneMgrBehaviour() override;

    // The live scene manager, or null.
    static SceneMgrBehaviour* Ins() { return s_ins; }

    // The scene named after `scene`, in place of the current one (at the end of the frame when
    // asked during one).
    void LoadScene(ScenesOption scene);
    // The same across frames; `progressUpdate` (may be empty) hears the progress each frame
    // while it is above 0, last with 1 just before the scene is let in. In bundle mode the
    // scene archive is opened on the first such load and the scene read from it.
    void LoadSceneAsync(ScenesOption scene, ProgressUpdate progressUpdate = {});
    // Hides the confirmation panel and the mask, forgets the popup stack, stops a content update
    // in progress and silences effects, so nothing of the old scene is left running over the
    // new one. Both loads run it.
    void ChangeSceneEvent();
    // "V<version>" in the bottom-right corner of "Main/Canvas4"; nothing without that layer.
    void ShowGameVersionUI();

    ScenesOption CurrentScenes = ScenesOption::Loading;
    // The scene archive once an asynchronous load in bundle mode has opened it; null before.
    std::shared_ptr<AssetBundle> ScenesAssetBundle;
    bool IsLoading() const { return static_cast<bool>(mAsync); }

    std::string TypeName() const override { return "SceneMgrBehaviour"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static SceneMgrBehaviour* s_ins;

    std::shared_ptr<engine::SceneLoadOperation> mAsync;
    std::unique_ptr<SceneLoadProgress> mSceneLoadProgress;
    ProgressUpdate mProgressUpdate;
};

}  // namespace Vudura
