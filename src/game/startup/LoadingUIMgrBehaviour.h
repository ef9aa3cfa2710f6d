#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/ui/UIMgrBehaviour.h"

namespace game {

// The start-up scene's view manager: the game's screens live under its layout object "Loading"
// in "Main/Canvas3", and its module shows the hall. It lends itself to SimpleRoutineMgr as the
// routine host and starts the music when the scene starts.
class LoadingUIMgrBehaviour : public Vudura::UIMgrBehaviour {
public:
    static constexpr const char* LAYOUT_NAME = "Loading";

    engine::GameObject* mLoadingRoot() const { return m_LoadingRoot.Get(); }

    std::string TypeName() const override { return "LoadingUIMgrBehaviour"; }

protected:
    void OnInit() override;
    void OnStart() override;
    void InitUIViews() override;
    void RegMediators() override;
    void InitFinish() override;
    void OnCleanup() override;

private:
    engine::Ref<engine::GameObject> m_LoadingRoot;
};

}  // namespace game
