#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "framework/messaging/Object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// The full-screen picture behind the board. "BACKGROUND_IMAGE_CHANGE" [level id] fades it out,
// puts on the level's picture (the chapter table's Bg of the id; picture 0 for the hall, id 0)
// and fades it back in.
//
// The interface layers draw over the 3D scene, so the picture cannot be an interface element
// there: `BGImage` carries the sprite and the fading colour (the tweens work on it as on any
// image) and, while `mirrorToScene` is set, the controller hands both to the renderer's
// background behind every camera each frame and keeps the image itself from drawing.
class BGImageController final : public engine::Component {
public:
    // Folder and file stem of the background pictures: "Sprites/Bg/bg_0" ... "bg_5".
    static constexpr const char* BG_PREFIX = "Sprites/Bg/bg_";
    static constexpr float FADE_SECONDS = 0.75f;

    engine::Image* BGImage() const { return m_BGImage.Get(); }
    void SetBGImage(engine::Image* image);
    bool mirrorToScene() const { return m_mirrorToScene; }
    void SetMirrorToScene(bool mirror) { m_mirrorToScene = mirror; }

    // The picture number of a level id: 0 for the hall, otherwise the chapter table's Bg
    // (0 when the table has no row for it).
    static int BackgroundNumber(int levelId);
    static std::string SpritePath(int number);

    std::string TypeName() const override { return "BGImageController"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnBackgroundChange(const Vudura::ObjectArray& args);
    void MirrorToScene();

    engine::Ref<engine::Image> m_BGImage;
    bool m_mirrorToScene = true;
    bool m_registered = false;
};

}  // namespace game
