#pragma once

#include <functional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"

namespace game {

// A key that presses something on a screen: while its object is active, the frame the key goes
// down (not its repeats) runs the action. The action decides whether it may act now, exactly as
// the button it stands for does, so the key and the button never disagree.
class KeyShortcut final : public engine::Component {
public:
    void Bind(engine::KeyCode key, std::function<void()> action);

    std::string TypeName() const override { return "KeyShortcut"; }

protected:
    void Update() override;

private:
    engine::KeyCode m_key = engine::KeyCode::None;
    std::function<void()> m_action;
};

}  // namespace game
