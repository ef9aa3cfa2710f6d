/*
 * Checks what opening a store does when the file at its path cannot be used. A table of damage
 * functions each leaves a bad file in a fresh folder; Open must then move it aside unchanged, log
 * the new name and carry on with an empty store on disk. Further tests cover two breakages in
 * quick succession, a zero-length file, which counts as a sound empty store, and a folder that
 * does not exist, where the store lives in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes, zeros and line ends included. A file that cannot be
    // opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file is closed before anyone opens it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A real store big enough to span many pages, checkpointed so everything is in the main file.
void WriteSoundStore(const std::string& path) {
    auto store = PrefsStore::Open(path);
    // 200 values of 300 characters make 60,000 bytes, so cutting the file in half loses real
    // content and not just slack.
    for (int n = 0; n < 200; ++n) store->SetString("key" + std::to_string(n), std::string(300, char('a' + n % 26)));
    store->Save();
}

void Truncate(const std::string& path, std::uintmax_t size) { fs::resize_file(path, size); }

// Makes a well-formed SQLite file that even has a table named prefs, but with columns of its own.
// It cannot be told from a store by looking for corruption. Its row 'a' is what the test later
// looks for in the fresh store.
void WriteForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    // Receives a path where nothing exists yet and must leave the bad file there, closed.
    std::function<void(const std::string&)> damage;
};

const DamageCase kDamage[] = {
    {"garbage bytes", [](const std::string& p) { WriteAll(p, std::string(5000, '\x5a') + "not a database"); }},
    {"text file", [](const std::string& p) { WriteAll(p, "{\"IsInGuider\":1}\n"); }},
    {"truncated to half",
     [](const std::string& p) {
         WriteSoundStore(p);
         Truncate(p, fs::file_size(p) / 2);
     }},
    {"truncated inside the header",
     [](const std::string& p) {
         WriteSoundStore(p);
         // 60 bytes is less than SQLite's 100-byte file header, so not even that can be read
         // whole.
         Truncate(p, 60);
     }},
    {"page damaged",
     [](const std::string& p) {
         WriteSoundStore(p);
         // The first 4096 bytes, file header included, stay as they were, so this damage does not
         // show in the header.
         std::string bytes = ReadAll(p);
         // Overwrites the root page's b-tree header, past the 100-byte file header.
         for (std::size_t i = 4096 + 0; i < 4096 + 64 && i < bytes.size(); ++i) bytes[i] = '\x7f';
         WriteAll(p, bytes);
     }},
    {"another program's database", WriteForeignDatabase},
};

TEST(PrefsRecoveryTest, AnUnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    for (const auto& c : kDamage) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        c.damage(path);
        // Has to be read before Open, which moves the file away.
        const std::string damaged = ReadAll(path);

        engine::ScopedLogCapture log;
        auto store = PrefsStore::Open(path);

        // The damaged bytes are kept, untouched, under a dated name the log line gives.
        std::string aside;
        for (const auto& name : fs::directory_iterator(dir.Dir())) {
            const std::string file = name.path().filename().string();
            // regex_match must cover the whole name, so a companion file with a further suffix
            // such as -wal is not taken for the store itself.
            if (std::regex_match(file, std::regex(R"(prefs\.sqlite\.broken-\d{8}-\d{6})"))) aside = name.path().string();
        }
        ASSERT_FALSE(aside.empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data.
        EXPECT_TRUE(ReadAll(aside) == damaged) << "the moved file differs from the damaged one";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, aside));

        // The fresh store is a real file that keeps what is written to it.
        ASSERT_FALSE(store->IsInMemory());
        // key0 comes from the sound store and a from the foreign database; finding either would
        // mean old content leaked into the fresh store.
        EXPECT_FALSE(store->HasKey("key0"));
        EXPECT_FALSE(store->HasKey("a"));
        ASSERT_TRUE(store->SetInt("IsInGuider", 1));
        // Closes the store first, so the reopened one has to read the value from disk, and has to
        // accept the fresh file as sound.
        store.reset();
        auto reopened = PrefsStore::Open(path);
        EXPECT_EQ(reopened->GetInt("IsInGuider"), 1);
        EXPECT_EQ(reopened->IntegrityCheck(), "ok");
    }
}

TEST(PrefsRecoveryTest, ASecondBreakageTheSameSecondGetsItsOwnName) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    WriteAll(path, "first");
    // Each Open moves one bad file aside, and reset closes the new store so that the next WriteAll
    // can replace its file. If the clock's second happens to turn between the two, the names
    // differ anyway and the test still passes.
    PrefsStore::Open(path).reset();
    WriteAll(path, "second");
    PrefsStore::Open(path).reset();

    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.Dir())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".broken-") != std::string::npos && !name.ends_with("-wal"))
            contents.push_back(ReadAll(entry.path().string()));
    }
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(PrefsRecoveryTest, AnEmptyFileIsAnEmptyStoreNotABrokenOne) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    WriteAll(path, "");
    engine::ScopedLogCapture log;
    auto store = PrefsStore::Open(path);
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(store->SetString("OPEN_ID", "x"));
}

TEST(PrefsRecoveryTest, AFolderThatCannotHoldAStoreFallsBackToMemory) {
    testsupport::TempDir dir;
    engine::ScopedLogCapture log;
    // Open must not create the missing folder; it reports the error and still hands back a store
    // that works.
    auto store = PrefsStore::Open(dir.File("missing-folder/prefs.sqlite"));
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "in memory"));
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(store->GetInt("a"), 1);
}

}  // namespace
