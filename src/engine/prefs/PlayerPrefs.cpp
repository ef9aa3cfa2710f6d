#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& StoreSlot() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// Revisions come from one counter for the whole run, so a new store's keys never repeat a
// number a reader saw on the old one.
struct Revisions {
    uint64_t next = 1;
    uint64_t storeOpened = 0;  // the store in use was opened or emptied then
    std::unordered_map<std::string, uint64_t> keys;

    void Touch(const std::string& key) { keys[key] = next++; }
    void Reset() {
        keys.clear();
        storeOpened = next++;
    }
};

Revisions& Revised() {
    static Revisions revisions;
    return revisions;
}

// Why the store file must not be opened, or empty. The file is the player's, inside the data
// folder: a link that leads out of it (or nowhere, so that opening would create its target)
// would have the game write wherever the link says.
std::string LinkRefusal(const std::string& dir, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return {};
    const std::string target = fs::read_symlink(path, ec).string();
    if (!fs::exists(path, ec))
        return path + " is a symbolic link to " + target + ", which does not exist";
    const fs::path real = fs::canonical(path, ec);
    if (ec) return path + " is a symbolic link to " + target + ", which cannot be followed (" + ec.message() + ")";
    const fs::path folder = fs::canonical(dir, ec);
    const fs::path inside = real.lexically_relative(folder);
    if (ec || inside.empty() || *inside.begin() == "..")
        return path + " is a symbolic link to " + real.string() + ", outside the data folder " + dir;
    return {};
}

}  // namespace

PrefsStore& PlayerPrefs::Store() {
    auto& store = StoreSlot();
    if (!store) {
        const std::string& dir = Paths::DataDir();
        if (dir.empty()) {
            Log::Warning("no data folder is set: preferences are kept in memory for this run only");
            store = PrefsStore::OpenInMemory();
        } else if (const std::string path = dir + "/" + FILE_NAME, refusal = LinkRefusal(dir, path); !refusal.empty()) {
            Log::Error(refusal + ": the link is left alone and preferences are kept in memory for this run only");
            store = PrefsStore::OpenInMemory();
        } else {
            store = PrefsStore::Open(path);
        }
        Revised().Reset();
    }
    return *store;
}

uint64_t PlayerPrefs::Revision(const std::string& key) {
    Store();
    const Revisions& r = Revised();
    const auto it = r.keys.find(key);
    return it == r.keys.end() ? r.storeOpened : std::max(it->second, r.storeOpened);
}

void PlayerPrefs::OpenAt(const std::string& path) {
    StoreSlot().reset();
    StoreSlot() = PrefsStore::Open(path);
    Revised().Reset();
}

void PlayerPrefs::UseInMemory() {
    StoreSlot().reset();
    StoreSlot() = PrefsStore::OpenInMemory();
    Revised().Reset();
}

void PlayerPrefs::Close() {
    StoreSlot().reset();
    Revised().Reset();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (Store().SetInt(key, value)) Revised().Touch(key);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (Store().SetFloat(key, value)) Revised().Touch(key);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (Store().SetString(key, value)) Revised().Touch(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Store().DeleteKey(key)) Revised().Touch(key);
}
void PlayerPrefs::DeleteAll() {
    if (Store().DeleteAll()) Revised().Reset();
}
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace engine
