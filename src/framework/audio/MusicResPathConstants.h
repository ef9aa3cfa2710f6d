#pragma once

namespace Vudura {

// Sounds the framework itself plays (the pressable buttons) or ships.
struct MusicResPathConstants {
    static constexpr const char* BUTTON1 = "Common/Res/Music/Button/Button1";
    static constexpr const char* BUTTON2 = "Common/Res/Music/Button/Button2";
    static constexpr const char* BUTTON3 = "Common/Res/Music/Button/Button3";
    static constexpr const char* LOGIN_BGM = "Common/Res/Music/Bgm/Hall";
};

}  // namespace Vudura
