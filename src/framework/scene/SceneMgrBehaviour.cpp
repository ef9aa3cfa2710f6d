/*
 * Starts scene changes through the engine's SceneManager and tidies up after the old scene on the
 * way. A direct load tidies first and then asks for the scene. An asynchronous one gets its
 * operation, tidies, stores the operation with the callback and holds back activation; Update then
 * polls it each frame until it is ready, lets the scene in and drops the stored state.
 * CurrentScenes changes with the request, before the new scene has arrived.
 */
#include "framework/scene/SceneMgrBehaviour.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/MusicMgr.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/AssetBundleLoader.h"
#include "framework/res/UpdateHelper.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

SceneMgrBehaviour* SceneMgrBehaviour::s_ins = nullptr;

SceneMgrBehaviour::SceneMgrBehaviour() = default;

SceneMgrBehaviour::~SceneMgrBehaviour() {
    // Another instance may have taken the slot in its Awake, so only the one still registered
    // clears it.
    if (s_ins == this) s_ins = nullptr;
}

void SceneMgrBehaviour::Awake() {
    s_ins = this;
    CurrentScenes = ScenesOption::Loading;
}

void SceneMgrBehaviour::OnDestroy() {
    if (s_ins == this) s_ins = nullptr;
}

void SceneMgrBehaviour::LoadScene(ScenesOption scene) {
    CurrentScenes = scene;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    // A direct change leaves the old scene's overlays and a running update behind as much as
    // an asynchronous one, so it is tidied up the same way, while the old scene still stands.
    ChangeSceneEvent();
    engine->GetService<engine::SceneManager>().LoadScene(ScenesOptionName(scene));
}

void SceneMgrBehaviour::LoadSceneAsync(ScenesOption scene, ProgressUpdate progressUpdate) {
    // In bundle mode the scenes are read out of the scene archive, opened once for the process.
    if (AppBaseDataVO::Ins().ResLoadType == ResLoadType::AssetBundle && !ScenesAssetBundle)
        ScenesAssetBundle = AssetBundleLoader::Ins().LoadScenesAsset(SCENES_BUNDLE);
    CurrentScenes = scene;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    mAsync = engine->GetService<engine::SceneManager>().LoadSceneAsync(ScenesOptionName(scene));
    ChangeSceneEvent();
    // Without an operation there is nothing to poll, so the new callback is dropped unheard;
    // CurrentScenes has changed and the tidying is done all the same.
    if (!mAsync) return;
    mProgressUpdate = std::move(progressUpdate);
    mSceneLoadProgress = std::make_unique<SceneLoadProgress>(mAsync);
    // Holding the scene back leaves it to Update to report a progress of 1 before the scene comes
    // in.
    mAsync->SetAllowSceneActivation(false);
}

void SceneMgrBehaviour::Update() {
    if (!mAsync) return;
    const float progress = mSceneLoadProgress->Progress();
    // An engine progress of 0 is not reported; at 0.9 the callback gets 1, and activation is
    // allowed further down in the same frame.
    if (mProgressUpdate && progress > 0.0f) mProgressUpdate(*mSceneLoadProgress);
    if (mAsync->progress() < SceneLoadProgress::READY) return;
    mSceneLoadProgress->NotifyEnterScene();
    // Letting go of the operation ends the polling and makes IsLoading false; clearing the
    // callback below also frees whatever it captured.
    mAsync.reset();
    mSceneLoadProgress.reset();
    mProgressUpdate = nullptr;
}

void SceneMgrBehaviour::ChangeSceneEvent() {
    VelmarFacade& facade = VelmarFacade::Ins();
    facade.SendNotification(UIViewDisplayNotificationConstants::HIDE_TIPSPANEL_VIEW);
    PopUIView::PopUiMgr.Clear();
    facade.SendNotification(UIViewDisplayNotificationConstants::HIDE_MASK_VIEW);
    UpdateHelper::Ins().ChangeScenesHandle();
    MusicMgr::Ins().StopAllEffect();
}

void SceneMgrBehaviour::ShowGameVersionUI() {
    engine::GameObject* layer = engine::GameObject::Find("Main/Canvas4");
    if (!layer) return;
    engine::GameObject* label = engine::GameObject::Create(VERSION_OBJECT, layer);
    engine::RectTransform* rect = engine::RectTransform::Require(label);
    rect->SetSizeDelta(glm::vec2(172.0f, 30.0f));
    rect->SetPivot(glm::vec2(1.0f, 0.0f));
    // Both anchors and the pivot are the same point (1, 0), so the label is pinned to one corner
    // instead of spanning the layer.
    rect->SetAnchors(glm::vec2(1.0f, 0.0f), glm::vec2(1.0f, 0.0f));
    engine::Transform* transform = label->transform();
    transform->SetLocalPosition(glm::vec3(107.0f, 1.0f, 0.0f));
    transform->SetLocalScale(glm::vec3(1.0f));
    auto* text = label->AddComponent<engine::Text>();
    // The default font chain is the game's built-in font.
    text->SetText(std::string("V") + CUBEPAIRS_VERSION);
    text->SetFontSize(20);
    // The label takes no pointer hits, so it cannot block controls beneath it.
    text->SetRaycastTarget(false);
    text->SetOutlineDistance(1.0f);
}

}  // namespace Vudura
