/*
 * Checks the key-value store itself and the process-wide PlayerPrefs in front of it. The store
 * tests write through one PrefsStore, close it and read through a new one on the same file, so
 * that what they see came from disk. The PlayerPrefs tests point the data folder at a temporary
 * one and close the current store, since the next access decides which store to open. Both
 * settings outlive a test, so that fixture puts the folder back and closes the store afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace {

using engine::PrefsStore;

class PrefsStoreTest : public ::testing::Test {
protected:
    void Reopen() {
        // Releases the old store before opening the new one. A plain assignment would open the
        // file a second time while the first store still held it.
        m_store.reset();
        m_store = PrefsStore::Open(m_path);
    }

    testsupport::TempDir m_dir;
    // The order of these members matters: the path needs the folder and the store needs the path.
    // Destruction runs in reverse, so the store is closed before its folder goes.
    std::string m_path = m_dir.File("prefs.sqlite");
    std::unique_ptr<PrefsStore> m_store = PrefsStore::Open(m_path);
};

TEST_F(PrefsStoreTest, ValuesComeBackExactlyAfterReopening) {
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // These are values that a detour through text or a careless comparison would lose: negative
    // zero, a denormal, the largest float and infinity.
    const float floats[] = {0.2f, 0.5f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    // The explicit length 3 keeps the zero byte; built from the bare literal, the string would end
    // after "a".
    const std::string strings[] = {"", "康乃馨", std::string("a\0b", 3), std::string(100000, 'x'),
                                   "{\"iRearrangeNum\":5,\"iEliminateNum\":5}"};
    for (const int v : ints) {
        ASSERT_TRUE(m_store->SetInt("i" + std::to_string(v), v));
    }
    for (std::size_t n = 0; n < std::size(floats); ++n) ASSERT_TRUE(m_store->SetFloat("f" + std::to_string(n), floats[n]));
    for (std::size_t n = 0; n < std::size(strings); ++n) ASSERT_TRUE(m_store->SetString("s" + std::to_string(n), strings[n]));
    // NaN is kept out of the table because it never compares equal, not even to itself.
    ASSERT_TRUE(m_store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));

    Reopen();
    ASSERT_FALSE(m_store->IsInMemory());
    // 42 is not among the stored values, so a lost key cannot pass for a stored one. The "?" below
    // does the same for the empty string.
    for (const int v : ints) EXPECT_EQ(m_store->GetInt("i" + std::to_string(v), 42), v);
    for (std::size_t n = 0; n < std::size(floats); ++n) {
        const float got = m_store->GetFloat("f" + std::to_string(n), 42.f);
        EXPECT_EQ(got, floats[n]);
        // -0.0f equals 0.0f, so EXPECT_EQ alone would not notice a lost sign.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[n])) << n;
    }
    for (std::size_t n = 0; n < std::size(strings); ++n) EXPECT_EQ(m_store->GetString("s" + std::to_string(n), "?"), strings[n]);
    EXPECT_TRUE(std::isnan(m_store->GetFloat("nan", 1.f)));
}

TEST_F(PrefsStoreTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    EXPECT_FALSE(m_store->HasKey("k"));
    EXPECT_FALSE(m_store->KindOf("k"));
    EXPECT_EQ(m_store->GetInt("k", 7), 7);
    EXPECT_EQ(m_store->GetString("k", "d"), "d");

    m_store->SetInt("k", 3);
    EXPECT_TRUE(m_store->HasKey("k"));
    EXPECT_EQ(m_store->KindOf("k"), PrefsStore::Kind::Int);
    // A read of another type is not converted: the stored int 3 gives the default 7.5 and not 3.0.
    // Likewise the string "3" below is not parsed as an int.
    EXPECT_EQ(m_store->GetFloat("k", 7.5f), 7.5f);
    EXPECT_EQ(m_store->GetString("k", "d"), "d");

    // A set of another type replaces the value and its type.
    m_store->SetString("k", "3");
    EXPECT_EQ(m_store->KindOf("k"), PrefsStore::Kind::String);
    EXPECT_EQ(m_store->GetInt("k", 7), 7);
    m_store->SetFloat("k", 3.f);
    EXPECT_EQ(m_store->GetInt("k", 7), 7);
    EXPECT_EQ(m_store->GetFloat("k", 7.f), 3.f);
}

TEST_F(PrefsStoreTest, KeysAreExactBytes) {
    m_store->SetInt("Key", 1);
    m_store->SetInt("key", 2);
    // Neither case nor a trailing space is folded, so these are three separate entries.
    m_store->SetInt("key ", 3);
    EXPECT_EQ(m_store->GetInt("Key"), 1);
    EXPECT_EQ(m_store->GetInt("key"), 2);
    EXPECT_EQ(m_store->GetInt("key "), 3);
}

TEST_F(PrefsStoreTest, DeletesLastAcrossReopening) {
    m_store->SetInt("a", 1);
    m_store->SetString("b", "x");
    m_store->SetFloat("c", 1.f);
    ASSERT_TRUE(m_store->DeleteKey("a"));
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(m_store->DeleteKey("never-there"));
    Reopen();
    EXPECT_FALSE(m_store->HasKey("a"));
    EXPECT_TRUE(m_store->HasKey("b"));
    ASSERT_TRUE(m_store->DeleteAll());
    Reopen();
    EXPECT_FALSE(m_store->HasKey("b"));
    EXPECT_FALSE(m_store->HasKey("c"));
}

TEST_F(PrefsStoreTest, SaveLeavesOneSelfContainedFile) {
    for (int n = 0; n < 50; ++n) m_store->SetString("k" + std::to_string(n), std::string(500, 'a'));
    ASSERT_TRUE(m_store->Save());
    // While the store is open its write-ahead log stays in place but is emptied. file_size throws
    // if the file is missing, so a removed log would fail here as well.
    EXPECT_EQ(std::filesystem::file_size(m_path + "-wal"), 0u);
    EXPECT_EQ(m_store->IntegrityCheck(), "ok");

    // A copy of the main file alone holds everything.
    const std::string copy = m_dir.File("copy.sqlite");
    // The copy is made while m_store is still open, so it is complete only because Save has moved
    // the log's content into the main file.
    std::filesystem::copy_file(m_path, copy);
    auto copied = PrefsStore::Open(copy);
    EXPECT_EQ(copied->GetString("k49"), std::string(500, 'a'));
}

TEST(PrefsStoreMemoryTest, KeepsValuesForTheRunOnly) {
    auto store = PrefsStore::OpenInMemory();
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(store->SetInt("a", 5));
    EXPECT_EQ(store->GetInt("a"), 5);
    EXPECT_TRUE(PrefsStore::OpenInMemory()->Path().empty());
    // Each call opens a store of its own; the value set above is not shared with it.
    EXPECT_FALSE(PrefsStore::OpenInMemory()->HasKey("a"));
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { m_oldDataDir = engine::Paths::DataDir(); }
    void TearDown() override {
        // Closing comes before the temporary folder is removed, and makes the next access open a
        // store again under the restored data folder.
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataDir(m_oldDataDir);
    }

    testsupport::TempDir m_dir;
    std::string m_oldDataDir;
};

TEST_F(PlayerPrefsTest, OpensTheDataFoldersStoreOnFirstUse) {
    engine::Paths::SetDataDir(m_dir.Dir());
    // Drops any store left open earlier; otherwise SetInt would write there and never look at the
    // new data folder.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::SetInt("LOGIN_PORT", 6101);
    EXPECT_EQ(engine::PlayerPrefs::Store().Path(), m_dir.File("prefs.sqlite"));
    engine::PlayerPrefs::Close();

    // Reads the file through PrefsStore directly, which shows that the value reached disk and not
    // just the open PlayerPrefs store.
    auto store = PrefsStore::Open(m_dir.File("prefs.sqlite"));
    EXPECT_EQ(store->GetInt("LOGIN_PORT"), 6101);
}

TEST_F(PlayerPrefsTest, WithoutADataFolderKeepsValuesInMemory) {
    engine::Paths::SetDataDir("");
    engine::PlayerPrefs::Close();
    // The capture has to start before SetFloat, because the warning is logged when that first
    // access opens the store.
    engine::ScopedLogCapture log;
    engine::PlayerPrefs::SetFloat("BGM_KEY", 0.2f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "in memory"));
    EXPECT_TRUE(engine::PlayerPrefs::Store().IsInMemory());
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("BGM_KEY"), 0.2f);
}

TEST_F(PlayerPrefsTest, OpenAtSwitchesStores) {
    engine::PlayerPrefs::OpenAt(m_dir.File("a.sqlite"));
    engine::PlayerPrefs::SetString("OPEN_ID", "a");
    engine::PlayerPrefs::OpenAt(m_dir.File("b.sqlite"));
    // The key set in a.sqlite must not show through b.sqlite, yet it must be there again once
    // a.sqlite is reopened.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("OPEN_ID"));
    engine::PlayerPrefs::OpenAt(m_dir.File("a.sqlite"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("OPEN_ID"), "a");
    engine::PlayerPrefs::DeleteKey("OPEN_ID");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("OPEN_ID"));
}

}  // namespace
