#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/Pool.h"
#include "framework/res/PoolToolMgr.h"

namespace pooltest {

inline const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/framework/fixtures/res";
inline const std::string BLOCK = "Prefabs/Pool/Block";
inline const std::string HIDDEN_BLOCK = "Prefabs/Pool/HiddenBlock";

// A headless engine on the framework fixtures, stepped in quarter seconds (exact in binary, so
// sweep times land on whole frames).
class PoolTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.25f;

    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine = std::make_unique<engine::Engine>();
        engine->GetService<engine::Resources>().SetRoot(FIXTURES);
    }
    void TearDown() override {
        engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    // Steps until at least `seconds` of time have passed since start-up.
    void RunUntil(float seconds) {
        while (engine::Time::realtimeSinceStartup() < seconds) engine->Step(DT);
    }

    std::shared_ptr<Vudura::Pool> MakePool(const std::string& name = "Card3DPool", const std::string& path = BLOCK,
                                           float timeOut = 120.0f) {
        return Vudura::PoolToolMgr::Ins().PoolCreatePool(name, path, timeOut);
    }

    static bool Alive(const engine::Ref<engine::GameObject>& ref) { return ref.Get() && !ref->IsDestroying(); }

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace pooltest
