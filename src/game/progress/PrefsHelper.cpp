/*
 * Passes typed reads and writes of single keys to PlayerPrefs, and holds the two failure paths
 * that the SaveObj and GetObj templates take from their catch blocks. No value is cached here, so
 * a read asks the store again.
 */
#include "game/progress/PrefsHelper.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

// The default is mapped to 1 or 0 first, so the comparison gives it back unchanged; a stored 2
// reads as false even when the default is true.
bool PrefsHelper::GetBool(const std::string& key, bool defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void PrefsHelper::SaveBool(const std::string& key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

std::string PrefsHelper::GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}
void PrefsHelper::SaveString(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }

int PrefsHelper::GetInt(const std::string& key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void PrefsHelper::SaveInt(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }

float PrefsHelper::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
void PrefsHelper::SaveFloat(const std::string& key, float value) { PlayerPrefs::SetFloat(key, value); }

bool PrefsHelper::HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }
void PrefsHelper::DeleteKey(const std::string& key) { PlayerPrefs::DeleteKey(key); }

void PrefsHelper::SetAsideUnreadable(const std::string& key, const std::string& text, std::string_view reason) {
    // One fixed backup name per key, so a later unreadable text under the same key replaces the
    // earlier backup.
    const std::string backup = key + CORRUPT_SUFFIX;
    // Copied before the key goes, so a failure in between loses nothing.
    PlayerPrefs::SetString(backup, text);
    // With the key gone, the next GetObj stops at HasKey instead of parsing the bad text again.
    PlayerPrefs::DeleteKey(key);
    engine::Log::Error("stored \"" + key + "\" is unreadable (" + std::string(reason) + "); kept it under \"" + backup +
                       "\" and went on with the default");
}

// SaveObj returns right after this call without reaching SaveString, which is what makes the
// message true.
void PrefsHelper::ReportUnwritable(const std::string& key, std::string_view reason) {
    engine::Log::Error("cannot write \"" + key + "\" as JSON (" + std::string(reason) + "); the stored value is unchanged");
}

}  // namespace game
