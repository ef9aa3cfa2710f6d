#include <gtest/gtest.h>

#include "engine/res/EngineComponents.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "game/GameComponents.h"

namespace {

// Template fixtures name engine, framework and game components; register them as start-up does.
class FrameworkComponentsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::RegisterEngineComponents();
        engine::RegisterUiComponents();
        Vudura::RegisterFrameworkComponents();
        game::RegisterGameComponents();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameworkComponentsEnvironment);

}  // namespace
