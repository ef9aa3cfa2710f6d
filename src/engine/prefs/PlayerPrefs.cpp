#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& StoreSlot() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

}  // namespace

PrefsStore& PlayerPrefs::Store() {
    auto& store = StoreSlot();
    if (!store) {
        const std::string& dir = Paths::DataDir();
        if (dir.empty()) {
            Log::Warning("no data folder is set: preferences are kept in memory for this run only");
            store = PrefsStore::OpenInMemory();
        } else {
            store = PrefsStore::Open(dir + "/" + FILE_NAME);
        }
    }
    return *store;
}

void PlayerPrefs::OpenAt(const std::string& path) {
    StoreSlot().reset();
    StoreSlot() = PrefsStore::Open(path);
}

void PlayerPrefs::UseInMemory() {
    StoreSlot().reset();
    StoreSlot() = PrefsStore::OpenInMemory();
}

void PlayerPrefs::Close() { StoreSlot().reset(); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace engine
