#pragma once

namespace Vudura {

// Keys of the local message queue, with the body each carries.
class LocalMsgIdConstants {
public:
    static constexpr int SHOW_MSG_VIEW = 10001;                // std::string: the text to show
    static constexpr int HIDE_MSG_VIEW = 10002;                // no body
    static constexpr int BGM_VOLUMN_CHANGED = 10003;           // float volume 0-1
    static constexpr int SOUND_EFFECT_VOLUMN_CHANGED = 10004;  // float volume 0-1
    static constexpr int SDK_ANSWER = 10005;                   // SdkAnswer: a platform answer by message name
};

}  // namespace Vudura
