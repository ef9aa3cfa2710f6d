#pragma once

namespace engine {

// A per-engine subsystem (tweens, scene loading, audio...). Created on first use through
// Engine::GetService<T>(), stepped at the frame phases it overrides, and destroyed with the
// engine, so each test's engine starts from a clean slate.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnPreUpdate() {}   // after input, before components' Update
    virtual void OnUpdate() {}      // after components' Update and routines
    virtual void OnLateUpdate() {}  // after components' LateUpdate
    virtual void OnRender() {}      // draws the frame; the backend presents it afterwards
    virtual void OnEndOfFrame() {}  // after rendering, before deferred destruction
};

}  // namespace engine
