/*
 * Checks how a resource name without a suffix becomes a path under Art, by trying suffixes against
 * the files on disk, and that loading an asset this way gives null. The fixture points the
 * resource store's root at the test's own folder before each test, and the lookups search there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "framework/res/AssetDatabaseLoader.h"

using namespace Vudura;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/framework/fixtures/res";

class AssetDatabaseLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { engine.GetService<engine::Resources>().SetRoot(FIXTURES); }
    engine::Engine engine;
};

}  // namespace

TEST_F(AssetDatabaseLoaderTest, SuffixesAreTriedInTheirOrder) {
    // Thing has a .png and a .mat, Click a .wav and an .ogg: the earlier suffix in the list wins.
    EXPECT_EQ(AssetDatabaseLoader::GetsSuffixName("Prefabs/Thing"), ".png");
    // The result is the fixed "Assets/Art/" prefix, the name and the suffix found, not the real
    // location on disk.
    EXPECT_EQ(AssetDatabaseLoader::GetAssetPath("Sounds/Click"), "Assets/Art/Sounds/Click.wav");
    EXPECT_EQ(AssetDatabaseLoader::DataPath(), FIXTURES);
}

TEST_F(AssetDatabaseLoaderTest, AMissingFileLogsWhereItLookedAndLoadsNull) {
    engine::ScopedLogCapture log;
    // With no suffix found, the path comes back without one instead of empty.
    EXPECT_EQ(AssetDatabaseLoader::GetAssetPath("Prefabs/Nope"), "Assets/Art/Prefabs/Nope");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "找不到该文件的后缀名!!!!!!!  ++" + FIXTURES + "/Art/Prefabs/Nope"));
    // Drops the error from the lookup above, so the count below covers the load alone.
    log.Clear();
    EXPECT_EQ(AssetDatabaseLoader::AssetLoader<engine::Template>("Prefabs/Thing"), nullptr)
        << "a shipped game has no asset database, even for a file that exists";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
