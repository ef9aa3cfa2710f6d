#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The game's store in a data folder of the test's own, with every error line caught.
class PlayerPrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDataDir = Paths::DataDir();
        fs::create_directories(DataDir());
        fs::create_directories(Outside());
        PlayerPrefs::Close();
        Paths::SetDataDir(DataDir());
        m_sink = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) m_errors.push_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(m_sink);
        PlayerPrefs::Close();
        Paths::SetDataDir(m_oldDataDir);
    }

    std::string DataDir() const { return m_temp.File("data"); }
    std::string Outside() const { return m_temp.File("elsewhere"); }
    std::string StoreFile() const { return DataDir() + "/" + PlayerPrefs::FILE_NAME; }

    testsupport::TempDir m_temp;
    std::string m_oldDataDir;
    std::vector<std::string> m_errors;
    int m_sink = -1;
};

}  // namespace

// A store file that is a link out of the data folder, or to nothing, is never opened: nothing is
// created or changed where it points, and the player is told why progress will not be kept.
TEST_F(PlayerPrefsFolderTest, AStoreFileLinkingOutOfTheDataFolderIsRefused) {
    struct Case {
        const char* name;
        std::string target;  // what the link names
        bool targetExists;
        std::string expectedReason;
    };
    const Case cases[] = {
        {"dangling, outside", Outside() + "/prefs.sqlite", false, "which does not exist"},
        {"dangling, inside", DataDir() + "/gone.sqlite", false, "which does not exist"},
        {"to a file outside", Outside() + "/other.sqlite", true, "outside the data folder"},
        {"relative, out of the folder", "../elsewhere/relative.sqlite", true, "outside the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        m_errors.clear();
        fs::remove(StoreFile());
        const fs::path resolved = fs::path(DataDir()) / c.target;
        fs::remove(resolved);
        if (c.targetExists) {
            std::FILE* f = std::fopen(resolved.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("not mine", f);
            std::fclose(f);
        }
        fs::create_symlink(c.target, StoreFile());

        PlayerPrefs::SetInt("Level", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3) << "the run goes on with the store in memory";
        EXPECT_TRUE(PlayerPrefs::Store().IsInMemory());
        EXPECT_EQ(fs::exists(resolved), c.targetExists) << "nothing is created where the link points";
        if (c.targetExists) EXPECT_EQ(fs::file_size(resolved), 8u) << "the file it points to is untouched";
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(StoreFile()))) << "the link is left as it was";
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_NE(m_errors[0].find("is a symbolic link"), std::string::npos) << m_errors[0];
        EXPECT_NE(m_errors[0].find(c.expectedReason), std::string::npos) << m_errors[0];
        fs::remove(StoreFile());
    }
}

// A link that stays inside the data folder is the player's own arrangement, and is used.
TEST_F(PlayerPrefsFolderTest, AStoreFileLinkingWithinTheDataFolderIsUsed) {
    fs::create_directories(DataDir() + "/saves");
    {
        PlayerPrefs::OpenAt(DataDir() + "/saves/real.sqlite");
        PlayerPrefs::SetInt("Level", 7);
        PlayerPrefs::Close();
    }
    fs::create_symlink("saves/real.sqlite", StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 7);
    EXPECT_FALSE(PlayerPrefs::Store().IsInMemory());
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

// Readers that keep a parsed copy rely on the number moving with every change of the key and of
// the store, and on it standing still otherwise.
TEST_F(PlayerPrefsFolderTest, TheRevisionOfAKeyMovesWithItsChangesOnly) {
    const uint64_t start = PlayerPrefs::Revision("Record");
    PlayerPrefs::SetInt("Other", 1);
    EXPECT_EQ(PlayerPrefs::Revision("Record"), start) << "another key's change";
    PlayerPrefs::SetString("Record", "a");
    const uint64_t written = PlayerPrefs::Revision("Record");
    EXPECT_NE(written, start);
    EXPECT_EQ(PlayerPrefs::Revision("Record"), written) << "reading changes nothing";
    PlayerPrefs::DeleteKey("Record");
    EXPECT_NE(PlayerPrefs::Revision("Record"), written);
    const uint64_t deleted = PlayerPrefs::Revision("Record");
    PlayerPrefs::DeleteAll();
    EXPECT_NE(PlayerPrefs::Revision("Record"), deleted);
    const uint64_t cleared = PlayerPrefs::Revision("Record");
    PlayerPrefs::UseInMemory();
    EXPECT_NE(PlayerPrefs::Revision("Record"), cleared) << "another store";
}
