/*
 * Checks that login credentials are kept sealed in the preferences, that the stored text splits
 * into id and password, and that AES-GCM sealing works on its own. The store tests share a fixture
 * that points the data folder at a temporary one and holds the preferences in memory, so a test
 * can look at or spoil the sealed value and the secret file separately. The split and cipher tests
 * need neither and run without the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/crypto/AesGcm.h"
#include "engine/crypto/InstallSecret.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/net/login/LoginDataStore.h"
#include "framework/net/login/LoginRequests.h"
#include "support/TempDir.h"

namespace {

using Vudura::LoginDataStore;

class LoginDataStoreTest : public ::testing::Test {
public:
    // This and SecretPath are public because the spoil lambdas below reach them through a
    // LoginDataStoreTest reference, which C++ refuses for protected members even inside a test
    // derived from the fixture.
    std::string Stored() const { return engine::PlayerPrefs::GetString(LoginDataStore::KEY); }
    std::string SecretPath() const { return m_dir.File(engine::InstallSecret::FILE_NAME); }

protected:
    void SetUp() override {
        // The data folder is a process-wide setting, so the old one is kept here and put back in
        // TearDown for the tests that follow.
        m_previous = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dir.Dir());
        engine::PlayerPrefs::UseInMemory();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataDir(m_previous);
    }
    testsupport::TempDir m_dir;
    std::string m_previous;
};

TEST_F(LoginDataStoreTest, CredentialsAreStoredSealedUnderAnOwnerOnlySecret) {
    ASSERT_TRUE(LoginDataStore::Save("100001_s3cretPassw0rd"));
    const std::string stored = Stored();
    // With a start position of 0, rfind can match only at the very front, so 0 means "begins with
    // the prefix" and anything else gives npos.
    EXPECT_EQ(stored.rfind(LoginDataStore::SEALED_PREFIX, 0), 0u);
    EXPECT_EQ(stored.find("s3cretPassw0rd"), std::string::npos);
    EXPECT_EQ(stored.find("100001"), std::string::npos);
    EXPECT_EQ(LoginDataStore::Load(), "100001_s3cretPassw0rd");
    // Sealing twice never gives the same text (a fresh nonce each time).
    ASSERT_TRUE(LoginDataStore::Save("100001_s3cretPassw0rd"));
    EXPECT_NE(Stored(), stored);

    struct stat info {};
    ASSERT_EQ(stat(SecretPath().c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(engine::InstallSecret::BYTES));
}

TEST_F(LoginDataStoreTest, AnOldClearValueIsReadOnceAndWrittenBackSealed) {
    // Written straight to the preferences, past Save, so the value has no sealed prefix. The first
    // Load must return it and reseal it; the second then reads the sealed form.
    engine::PlayerPrefs::SetString(LoginDataStore::KEY, "42_oldpass");
    EXPECT_EQ(LoginDataStore::Load(), "42_oldpass");
    EXPECT_EQ(Stored().rfind(LoginDataStore::SEALED_PREFIX, 0), 0u);
    EXPECT_EQ(Stored().find("oldpass"), std::string::npos);
    EXPECT_EQ(LoginDataStore::Load(), "42_oldpass");
}

TEST_F(LoginDataStoreTest, AValueThatDoesNotOpenIsDroppedWithALogLine) {
    struct Case {
        const char* name;
        std::function<void(LoginDataStoreTest&)> spoil;
    };
    const Case cases[] = {
        {"a changed byte",
         [](LoginDataStoreTest& t) {
             std::string s = t.Stored();
             // Choosing between two letters guarantees a real change whatever stood there, and
             // both belong to the Base64 alphabet, so the text does not fail merely for a foreign
             // character.
             s[s.size() - 3] = s[s.size() - 3] == 'A' ? 'B' : 'A';
             engine::PlayerPrefs::SetString(LoginDataStore::KEY, s);
         }},
        {"not Base64", [](LoginDataStoreTest&) {
             engine::PlayerPrefs::SetString(LoginDataStore::KEY, std::string(LoginDataStore::SEALED_PREFIX) + "@@@");
         }},
        {"too short", [](LoginDataStoreTest&) {
             // Four Base64 letters decode to 3 bytes, fewer than a nonce and a tag take.
             engine::PlayerPrefs::SetString(LoginDataStore::KEY, std::string(LoginDataStore::SEALED_PREFIX) + "AAAA");
         }},
        // Another install's preferences copied here: this install's secret does not open them.
        {"another install's secret", [](LoginDataStoreTest& t) { std::filesystem::remove(t.SecretPath()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoginDataStore::Save("7_pw"));
        c.spoil(*this);
        // Opened after Save and the spoiling, so the warnings counted below come from Load.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(LoginDataStore::Load());
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(LoginDataStore::KEY));
        EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
    }
}

TEST_F(LoginDataStoreTest, ASecretFileOfTheWrongSizeIsRefusedAndNothingIsStoredInTheClear) {
    // The temporary stream closes at the end of this statement, so the five bytes are on disk
    // before Save looks for the secret.
    std::ofstream(SecretPath()) << "short";
    engine::ScopedLogCapture log;
    EXPECT_FALSE(LoginDataStore::Save("9_pw"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(LoginDataStore::KEY));
    // The file is not replaced: whatever was sealed under it stays recoverable.
    EXPECT_EQ(std::filesystem::file_size(SecretPath()), 5u);
}

TEST(LoginDataSplitTest, IdAndPasswordAreTheFirstTwoParts) {
    struct Case {
        std::string text;
        bool ok;
        std::int64_t id;
        std::string password;
    };
    // Parts are divided by underscores and a third one is ignored. An empty password is accepted,
    // but an id that is not a number, or whose twenty digits overflow 64 bits, is refused.
    const Case cases[] = {
        {"12_abc", true, 12, "abc"},
        {"100001_p_extra", true, 100001, "p"},
        {"12_", true, 12, ""},
        {"12", false, 0, ""},  // one part: nothing is sent
        {"", false, 0, ""},
        {"x1_abc", false, 0, ""},
        {"99999999999999999999_abc", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t id = 0;
        std::string password;
        EXPECT_EQ(Vudura::LoginRequests::SplitLoginData(c.text, id, password), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(password, c.password);
    }
}

TEST(AesGcmTest, SealedBytesOpenOnlyUnderTheirKey) {
    const std::vector<std::uint8_t> key(32, 7), other(32, 8), plain{1, 2, 3};
    const std::vector<std::uint8_t> sealed = engine::AesGcm::Seal(key, plain);
    // The nonce and tag travel with the sealed bytes, which is why Open below needs just the key.
    ASSERT_EQ(sealed.size(), plain.size() + engine::AesGcm::NONCE_BYTES + engine::AesGcm::TAG_BYTES);
    EXPECT_EQ(engine::AesGcm::Open(key, sealed), plain);
    EXPECT_FALSE(engine::AesGcm::Open(other, sealed));
    // A 16-byte key is refused, and the refusal shows as an empty result.
    EXPECT_TRUE(engine::AesGcm::Seal(std::vector<std::uint8_t>(16, 1), plain).empty());
}

}  // namespace
