#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke errors on purpose; they read the log through ScopedLogCapture instead.
    engine::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
