#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/messaging/Singleton.h"
#include "framework/net/LoginType.h"
#include "framework/net/PlayerInfoData.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Vudura {

// The player record: who is signed in (nobody in this game), the chosen head and the guide
// and binding flags. PlayerId goes into every packet sent to the server.
class AppPlayerDataVO : public Singleton<AppPlayerDataVO> {
public:
    int PlayerId = 0;
    std::unique_ptr<PlayerInfoData> SelfInfoData;
    LoginType PlayerLoginType = LoginType::None;
    // Set by the screens that need them; owned by the scene.
    engine::Camera* MainCamera = nullptr;
    engine::GameObject* Canvas3 = nullptr;

    int Head = 0;
    std::vector<int> OwnHeads{0};
    std::vector<std::string> HeadResPaths{"Picture/Car/Car1", "Picture/Car/Car2", "Picture/Car/Car3"};

    bool IsShowRegis = false;
    bool IsTheFirstTimeLogin = true;
    bool AlreadyLookGuide = false;
    bool AlreadyGuideReward = false;
    bool IsBindPhone = false;
    bool IsBindBankCard = false;
    bool IsBindZFB = false;

    // Back to nobody signed in: head 0 with [0] owned, no login type, no info, the guide and
    // binding flags off, the next login a first one.
    void Clear();

    // For log lines; the password token shows as "***".
    std::string ToString() const;
};

}  // namespace Vudura
