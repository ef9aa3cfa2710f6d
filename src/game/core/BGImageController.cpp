#include "game/core/BGImageController.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/res/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiReference.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "game/progress/ExcelDataMgr.h"

namespace game {

void BGImageController::SetBGImage(engine::Image* image) {
    m_BGImage = image;
    if (image && m_mirrorToScene) image->SetEnabled(false);
}

int BGImageController::BackgroundNumber(int levelId) {
    if (levelId == 0) return 0;
    const chapterItem* row = ExcelDataMgr::Ins().GetConfigTableDataByID(levelId);
    return row ? row->Bg : 0;
}

std::string BGImageController::SpritePath(int number) { return BG_PREFIX + std::to_string(number); }

void BGImageController::Deserialize(const engine::PropertyReader& reader) {
    m_mirrorToScene = reader.GetBool("mirrorToScene", m_mirrorToScene);
    if (reader.Has("BGImage")) SetBGImage(engine::ReadReference<engine::Image>(reader, "BGImage"));
}

void BGImageController::Awake() {
    Vudura::EventMsgMgr::Ins().RegisterEvent(Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE,
                                             Vudura::EventFunc(this, &BGImageController::OnBackgroundChange));
    m_registered = true;
}

void BGImageController::OnDestroy() {
    if (m_registered)
        Vudura::EventMsgMgr::Ins().RemoveEvent(Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE,
                                               Vudura::EventFunc(this, &BGImageController::OnBackgroundChange));
    m_registered = false;
    if (m_mirrorToScene)
        if (engine::Renderer* renderer = engine::Renderer::Current()) renderer->SetBackground(nullptr);
}

void BGImageController::OnBackgroundChange(const Vudura::ObjectArray& args) {
    engine::Image* image = m_BGImage.Get();
    if (!image) {
        engine::Log::Warning("BGImageController: no BGImage to change");
        return;
    }
    const int* id = args.empty() ? nullptr : args[0].TryAs<int>();
    if (!id) {
        engine::Log::Warning("BACKGROUND_IMAGE_CHANGE without a level id");
        return;
    }
    const std::string path = SpritePath(BackgroundNumber(*id));
    engine::Ref<engine::Image> target(image);
    auto get = [target] { return target.Get() ? target.Get()->color() : glm::vec4(0.0f); };
    auto set = [target](glm::vec4 c) {
        if (engine::Image* img = target.Get()) img->SetColor(c);
    };
    // Each change runs its own fade and load, so of two quick changes the later load wins.
    engine::Tweens::Fade(get, set, 0.0f, FADE_SECONDS)
        .SetTarget(image, image->AliveToken())
        .OnComplete([target, path, get, set] {
            engine::Image* img = target.Get();
            if (!img) return;
            img->SetSprite(path);
            engine::Tweens::Fade(get, set, 1.0f, FADE_SECONDS).SetTarget(img, img->AliveToken());
        });
}

void BGImageController::LateUpdate() { MirrorToScene(); }

void BGImageController::MirrorToScene() {
    if (!m_mirrorToScene) return;
    engine::Image* image = m_BGImage.Get();
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!image || !renderer) return;
    const auto& sprite = image->sprite();
    renderer->SetBackground(sprite ? sprite->texture() : nullptr);
    renderer->SetBackgroundTint(image->color());
}

}  // namespace game
