#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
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

    SceneMgrBehaviour();
    ~SceneMgrBehaviour() override;

    // The live scene manager, or null.
    static SceneMgrBehaviour* Ins() { return s_ins; }

    // The scene named after `scene`, in place of the current one (at the end of the frame when
    // asked during one).
    void LoadScene(ScenesOption scene);
    // The same across frames; `progressUpdate` (may be empty) hears the progress each frame
    // while it is above 0, last with 1 just before the scene is let in.
    void LoadSceneAsync(ScenesOption scene, ProgressUpdate progressUpdate = {});
    // Hides the confirmation panel and the mask, forgets the popup stack and silences effects,
    // so nothing of the old scene's overlays is left over the new one.
    void ChangeSceneEvent();
    // "V<version>" in the bottom-right corner of "Main/Canvas4"; nothing without that layer.
    void ShowGameVersionUI();

    ScenesOption CurrentScenes = ScenesOption::Loading;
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
