#include <gtest/gtest.h>

#include "framework/FrameworkComponents.h"

namespace {

// Template fixtures name framework components; register them as start-up does.
class FrameworkComponentsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Vudura::RegisterFrameworkComponents(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameworkComponentsEnvironment);

}  // namespace
