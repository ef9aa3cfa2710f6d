/*
 * Keeps one login text in the player preferences, sealed on the way in and opened on the way out.
 * Save and Load each derive the key afresh through Key, so no key is held between calls. Load also
 * cleans up: a clear value goes back through Save, and one that cannot be opened is removed
 * through Clear.
 */
#include "framework/net/login/LoginDataStore.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hkdf.h"
#include "engine/crypto/InstallSecret.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Vudura {
namespace {

std::optional<std::vector<std::uint8_t>> Key() {
    const std::string& dir = engine::Paths::DataDir();
    if (dir.empty()) {
        engine::Log::Error("LoginDataStore: no data folder for the install secret");
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> secret = engine::InstallSecret::Load(dir + "/" + engine::InstallSecret::FILE_NAME);
    if (!secret) return std::nullopt;
    // The two label strings are part of the derivation. Changing either gives another key, and
    // Load then drops the values sealed before the change.
    std::vector<std::uint8_t> key = engine::Hkdf::Sha256(*secret, "cubepairs install", "LoginData v1", engine::AesGcm::KEY_BYTES);
    if (key.empty()) return std::nullopt;
    return key;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<std::string> LoginDataStore::Load() {
    if (!engine::PlayerPrefs::HasKey(KEY)) return std::nullopt;
    const std::string stored = engine::PlayerPrefs::GetString(KEY);
    const std::string_view prefix = SEALED_PREFIX;
    // Searching backwards from position 0 can match at the start alone, which makes this a plain
    // "starts with" test.
    if (stored.rfind(prefix, 0) != 0) {
        // An older build kept it in the clear: used this once, and sealed from now on.
        engine::Log::Info("LoginDataStore: the stored login was in the clear; sealing it");
        // When sealing fails the clear value is deleted, yet the caller still gets it for this one
        // sign-in.
        if (!Save(stored)) Clear();
        return stored;
    }
    std::optional<std::vector<std::uint8_t>> key = Key();
    std::optional<std::vector<std::uint8_t>> sealed = engine::Base64::Decode(std::string_view(stored).substr(prefix.size()));
    std::optional<std::vector<std::uint8_t>> plain;
    if (key && sealed) plain = engine::AesGcm::Open(*key, *sealed);
    if (!plain) {
        engine::Log::Warning("LoginDataStore: the stored login does not open under this install's key; dropped");
        Clear();
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

bool LoginDataStore::Save(const std::string& loginData) {
    std::optional<std::vector<std::uint8_t>> key = Key();
    // An empty result stands for both a missing key and a failed seal. The return below comes
    // before SetString, so a failure leaves the stored value as it was.
    std::vector<std::uint8_t> sealed = key ? engine::AesGcm::Seal(*key, Bytes(loginData)) : std::vector<std::uint8_t>{};
    if (sealed.empty()) {
        engine::Log::Error("LoginDataStore: cannot seal the login; it is not kept");
        return false;
    }
    engine::PlayerPrefs::SetString(KEY, SEALED_PREFIX + engine::Base64::Encode(sealed));
    engine::PlayerPrefs::Save();
    return true;
}

void LoginDataStore::Clear() {
    engine::PlayerPrefs::DeleteKey(KEY);
    engine::PlayerPrefs::Save();
}

}  // namespace Vudura
