#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}

namespace game {

// One of the victory popup's two treasure boxes: shows its box level's state and, when the box
// has become due, opens it, adds its props to the stock and announces them ("FLY_PROP").
//
// Template properties: "LockImage" and "OpenImage", the closed and the open box pictures;
// optionally "GoldFingerPrize" and "RearrangePrize", texts that say what the box adds ("+1"),
// each shown (with its parent, the prop's picture) only when the box gives that prop.
class TreasureBox final : public engine::Component {
public:
    static constexpr float SHAKE_DELAY = 0.4f;
    static constexpr float SHAKE_DURATION = 0.9f;
    static constexpr float SHAKE_STRENGTH = 90.0f;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90.0f;
    static constexpr float FLY_PROP_DELAY = 1.7f;

    std::string TypeName() const override { return "TreasureBox"; }
    void Deserialize(const engine::PropertyReader& reader) override;

    // The box level and its chapter row's prize; a level without a row gives nothing.
    void SetData(int iLevelID);
    // strBoxState is "NotActive", "close" (due: opens now) or "open".
    void ChangeState(const std::string& strBoxState, int iLevelID);
    void PropNumLocalWrite();

    engine::GameObject* LockImage() const { return m_LockImage.Get(); }
    engine::GameObject* OpenImage() const { return m_OpenImage.Get(); }
    void SetImages(engine::GameObject* lockImage, engine::GameObject* openImage);
    engine::Text* GoldFingerPrize() const { return m_GoldFingerPrize.Get(); }
    engine::Text* RearrangePrize() const { return m_RearrangePrize.Get(); }

    int m_iLevelID = 0;
    int m_iBoxGrade = 0;
    int m_iRegroupPropNum = 0;
    int m_iGoldfingerPropNum = 0;

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    void ShowOpen(bool open);
    void ShowPrizes();

    engine::Ref<engine::GameObject> m_LockImage;
    engine::Ref<engine::GameObject> m_OpenImage;
    engine::Ref<engine::Text> m_GoldFingerPrize;
    engine::Ref<engine::Text> m_RearrangePrize;
};

}  // namespace game
