#pragma once

#include <string>

#include "engine/i18n/Tr.h"
#include "engine/scene/Component.h"

namespace Vudura {

// The back key (Esc). It goes first to the popup on top, which closes, then to the shown screens
// (a running level pauses); only when no screen uses it is it a two-press exit: a first press
// shows "press again" as a toast 0.4 s later, a second press within Interval seconds of game
// time quits; after that the next press starts over. So the game quits from the hall, never
// from inside a level. The quit goes through the engine, which ends the frame loop at the end
// of the frame. While a text field is being edited, Esc is the field's.
class DoubleExitGameBehaviour : public engine::Component {
public:
    static constexpr float TOAST_DELAY = 0.4f;
    static inline const std::string PRESS_LOG = "点击了退出键！！！！！！！！！！！！！！！！！";
    static inline const std::string AGAIN_TOAST = engine::TrId("再次点击退出游戏!");

    float Interval = 1.0f;
    // Seconds since the first press while it is pending.
    float startFadingTimep = 0.0f;
    // A first press is pending.
    bool fading = false;
    float fadingSpeed = 1.0f;

    std::string TypeName() const override { return "DoubleExitGameBehaviour"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Update() override;

private:
    // The popup on top, then every view manager's shown screens; whether one used the press.
    static bool OfferToScreens();
    // A text field was being edited at the end of the last frame.
    bool m_fieldEditing = false;
};

}  // namespace Vudura
