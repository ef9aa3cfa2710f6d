#pragma once

#include <cstdint>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The game's preferences: one process-wide PrefsStore, reached through static calls from
// anywhere on the main thread.
//
// The store opens on first use at DataDir()/prefs.sqlite (see Paths; the game sets the data
// folder from --data-dir before anything reads a preference). A prefs.sqlite that is a symbolic
// link leading out of the data folder, or to nothing, is refused with an error and the store
// lives in memory for the run. While no data folder is set the
// store lives in memory, with a warning, so nothing written then survives the run. Tests and
// tools pick the file themselves with OpenAt.
//
// Getters give the default for an absent key and for a key holding another type (see
// PrefsStore); every set is on disk when it returns.
class PlayerPrefs {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // A number that changes whenever key is set or deleted through these calls (a write that
    // failed changes nothing, and leaves it), or the store in use changes: a reader that keeps a parsed copy of a value compares it to know the copy holds.
    static uint64_t Revision(const std::string& key);

    // The store in use, opened as described above when none is.
    static PrefsStore& Store();
    // Closes the store in use and opens the one at path (a moved-aside damaged file included).
    static void OpenAt(const std::string& path);
    // Closes the store in use and continues with an empty one in memory.
    static void UseInMemory();
    // Closes the store in use; the next call opens the data folder's store again.
    static void Close();
};

}  // namespace engine
