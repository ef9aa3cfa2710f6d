/*
 * Polls one key per frame and runs the bound action; without an action or a key it does nothing.
 */
#include "game/screens/KeyShortcut.h"

#include "engine/input/Input.h"

namespace game {

void KeyShortcut::Bind(engine::KeyCode key, std::function<void()> action) {
    m_key = key;
    m_action = std::move(action);
}

void KeyShortcut::Update() {
    if (m_action && m_key != engine::KeyCode::None && engine::Input::GetKeyDown(m_key)) m_action();
}

}  // namespace game
