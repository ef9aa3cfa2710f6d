#pragma once

namespace engine {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next simulation step (mass matters)
    Acceleration,    // m/s², spread over the next simulation step (mass ignored)
    Impulse,         // N·s, applied at once (mass matters)
    VelocityChange,  // m/s, applied at once (mass ignored)
};

}  // namespace engine
