#pragma once

#include <string>

#include "framework/res/ResLoadType.h"
#include "framework/scene/InitMgrBehaviour.h"

namespace game {

// The start-up scene's initialiser: copies the scene's switches and the deployment's keys into
// the application data record, picks the configuration services and builds the scene's view
// manager, which brings up the hall.
//
// Scene data sets the switches (properties "IsOpenCheckAsset", "ResLoadType" 0 bundles / 1
// resources, "GameType" 0 debug data set / other regular, "IsOpenTestPanel", "IsOpenDebug").
// The keys and passwords come from StartupSettings; written into the scene they are ignored.
class LoadingInitMgrBehaviour : public Vudura::InitMgrBehaviour {
public:
    std::string SKey;
    std::string SSvrKey;
    std::string SecretKey;
    std::string SPublicKey;
    std::string SPassWords;
    bool IsOpenCheckAsset = false;
    Vudura::ResLoadType ResLoadType = Vudura::ResLoadType::Resource;
    int GameType = 0;
    bool IsOpenTestPanel = true;
    bool IsOpenDebug = true;

    std::string TypeName() const override { return "LoadingInitMgrBehaviour"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void OnInit() override;
    // The scene's switches and the deployment's settings into the application data record.
    void ApplySettings();
};

}  // namespace game
