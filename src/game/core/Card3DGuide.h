#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "framework/messaging/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class Card3DMgr;
class GuiderController;
class RayCastHitControl;

// The board's side of the tutorial: "START_GUIDER_GAME" lays out the fixed eight-block board
// (SetForGuide), each pair step lets only its two blocks be picked (UpdateGuideBlocksSetting,
// also callable by name), and the selection controller's hooks move the steps on after a pair
// or a turn. A "CHECK_LEVEL" (an ordinary level, the finish included) ends the tutorial.
//
// It finds the board below its parent (the in-game screen) and the overlay below itself.
// Template property "guider": the overlay's GuiderController; its RectTransform is the
// GuideRect the hand's points are measured in.
class Card3DGuide final : public engine::Component {
public:
    static constexpr float UPDATE_BLOCKS_DELAY = 1.26f;
    static constexpr float START_DELAY_SECONDS = 1.0f;
    static constexpr const char* UPDATE_BLOCKS_METHOD = "UpdateGuideBlocksSetting";

    void SetForGuide(const Vudura::ObjectArray& args = {});
    void UpdateGuideBlocksSetting();
    // The selection controller's hooks.
    bool InGuide() const { return m_running; }
    bool RotationStep();
    void PairStep();

    GuiderController* Guider() const { return m_guider.Get(); }
    Card3DMgr* Board() const;

    std::string TypeName() const override { return "Card3DGuide"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnCheckLevel(const Vudura::ObjectArray& args);
    RayCastHitControl* Control() const;
    void CompleteTurn(float x);

    engine::Ref<GuiderController> m_guider;
    mutable engine::Ref<Card3DMgr> m_board;
    bool m_running = false;
    bool m_registered = false;
};

}  // namespace game
