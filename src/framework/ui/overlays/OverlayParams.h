#pragma once

#include <functional>
#include <string>

#include "framework/messaging/Body.h"

namespace Vudura {

// Readers of the value arrays overlay bodies carry ([delay, timeout, callback, text, callback]
// and the like). Tolerant where the senders vary: a number may come boxed as any arithmetic
// type, a callback as std::function<void()> or null, text as anything with a text form.
class OverlayParams {
public:
    using Action = std::function<void()>;

    // Whether the body holds an array of at least `count` values.
    static bool HasParams(const Body* body, int count);
    // Element `index`, or the fallback when it is missing, null or not a number.
    static float Float(const Body& body, int index, float fallback = 0.0f);
    // Empty when missing or null.
    static std::string Text(const Body& body, int index);
    // Empty when missing, null or not a callback.
    static Action Callback(const Body& body, int index);
    // Boxes a callback, or null when it is empty, so "none" reads as null on the other side.
    static Object Box(Action action);
};

}  // namespace Vudura
