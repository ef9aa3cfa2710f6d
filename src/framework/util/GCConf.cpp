/*
 * Keeps parsed configuration files in a map by file name and reads single values through it. A
 * lookup returns the cached parse or loads, parses and optionally stores a new one. The value
 * getters always cache, while the raw text getter bypasses the cache.
 */
#include "framework/util/GCConf.h"

#include "framework/messaging/Singleton.h"
#include "framework/res/AssetUtilU5.h"

namespace Vudura {

namespace {

// Runs during static initialization, only for its effect of registering the cache clearing with
// the singleton reset.
const bool kReset = [] {
    SingletonRegistry::RegisterReset([] { GCConf::CleanCacheAll(); });
    return true;
}();

}  // namespace

std::map<std::string, std::shared_ptr<ConfFileParse>>& GCConf::m_ConfPareCache() {
    // Built on first use, so it is ready even for a call made during static initialization.
    static std::map<std::string, std::shared_ptr<ConfFileParse>> cache;
    return cache;
}

std::shared_ptr<ConfFileParse> GCConf::GetConfPare(const std::string& filename, bool bCache) {
    auto hit = m_ConfPareCache().find(filename);
    // A hit is returned even when bCache is false. The object is shared, so a Set call on it is
    // seen by all who hold it.
    if (hit != m_ConfPareCache().end()) return hit->second;
    auto parse = std::make_shared<ConfFileParse>();
    std::shared_ptr<engine::TextAsset> text = AssetUtilU5::LoadText(filename, false);
    if (text)
        parse->Load(text->bytes());
    else
        parse->LoadStr("null");
    if (bCache) m_ConfPareCache()[filename] = parse;
    return parse;
}

int GCConf::GetValueInt(const std::string& key, const std::string& filename, const std::string& section, int defval) {
    return GetConfPare(filename, true)->GetInt(section, key, defval);
}

float GCConf::GetValueFloat(const std::string& key, const std::string& filename, const std::string& section,
                            float defval) {
    return GetConfPare(filename, true)->GetFloat(section, key, defval);
}

std::string GCConf::GetValueStr(const std::string& key, const std::string& filename, const std::string& section,
                                const std::string& defval) {
    return GetConfPare(filename, true)->GetString(section, key, defval);
}

std::string GCConf::GetConfStr(const std::string& filename) {
    std::shared_ptr<engine::TextAsset> text = AssetUtilU5::LoadText(filename, true);
    return text ? text->text() : std::string();
}

// Only the cache's reference is dropped; callers that still hold the parse can go on using it.
void GCConf::CleanCache(const std::string& filename) { m_ConfPareCache().erase(filename); }
void GCConf::CleanCacheAll() { m_ConfPareCache().clear(); }

}  // namespace Vudura
