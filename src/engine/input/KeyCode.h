#pragma once

namespace engine {

// The keys the game and its tools read. Letters and digits are the keys' positions on a US
// layout as the system reports them; typed characters come through text input instead.
enum class KeyCode {
    None,
    // Escape is also the phone's back key, so the same handler closes a screen on either.
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftCommand,
    RightCommand,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    KeypadEnter,
    Count  // not a key: the size of per-key tables
};

constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Count);

}  // namespace engine
