#pragma once

namespace game {

// Registers, under their class names, the game components that template and scene files name
// ("Card3D", "Card3DMgr", "RayCastHitControl", ...). Called once at start-up after the
// framework's; calling it again is harmless.
void RegisterGameComponents();

}  // namespace game
