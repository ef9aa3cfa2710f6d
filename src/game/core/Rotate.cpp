/*
 * Keeps its own copy of the Euler angles, read once at start, so a rotation set elsewhere later is
 * overwritten.
 */
#include "game/core/Rotate.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void Rotate::Start() { angle = gameObject()->transform()->eulerAngles(); }

void Rotate::Update() {
    angle.y += DEGREES_PER_SECOND * engine::Time::deltaTime();
    gameObject()->transform()->SetEulerAngles(angle);
}

}  // namespace game
