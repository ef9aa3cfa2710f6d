/*
 * Checks the translation of SDL's key identifiers into the engine's KeyCode through both of its
 * entries. A table of scancodes goes through FromScancode, and two hand-filled key events go
 * through FromKeysym, where the symbol and the position can disagree. Both tests pass plain
 * values, so no window or event loop takes part.
 */
#include <gtest/gtest.h>

#include "engine/platform/SdlKeyMap.h"

using namespace engine;

TEST(SdlKeyMapTest, ScancodesToKeyCodes) {
    struct Case {
        SDL_Scancode scancode;
        KeyCode key;
    };
    // ESCAPE and AC_BACK both give Escape, so the mapping cannot be inverted. The last three rows
    // pin the fallback: a key without a counterpart gives None.
    const Case cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},
        // SDL's digit row runs 1..9 then 0.
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F11, KeyCode::F11},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RGUI, KeyCode::RightCommand},
        {SDL_SCANCODE_SLASH, KeyCode::Slash},
        {SDL_SCANCODE_F13, KeyCode::None},
        {SDL_SCANCODE_KP_5, KeyCode::None},
        {SDL_SCANCODE_UNKNOWN, KeyCode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(SdlKeyMap::FromScancode(c.scancode), c.key);
    }
}

TEST(SdlKeyMapTest, ThePhoneBackKeyIsEscapeWhateverItsScancode) {
    SDL_Keysym back{};
    // With the scancode unknown, the symbol is the one field left that can identify the key.
    back.scancode = SDL_SCANCODE_UNKNOWN;
    back.sym = SDLK_AC_BACK;
    EXPECT_EQ(SdlKeyMap::FromKeysym(back), KeyCode::Escape);
    // Otherwise the position decides: on an AZERTY keyboard the key that types 'a' is Q.
    SDL_Keysym azerty{};
    azerty.scancode = SDL_SCANCODE_Q;
    azerty.sym = SDLK_a;
    EXPECT_EQ(SdlKeyMap::FromKeysym(azerty), KeyCode::Q);
}
