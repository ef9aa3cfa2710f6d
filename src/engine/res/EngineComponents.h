#pragma once

namespace engine {

// Makes the engine's own components ("Camera", "MeshRenderer", "BoxCollider"...) known to
// templates and scene files. Explicit rather than static self-registration, so a program that
// links the engine as a static library still gets every type.
void RegisterEngineComponents();

}  // namespace engine
