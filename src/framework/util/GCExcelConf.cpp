/*
 * Keeps parsed tables in a map by file name, loading a table on the first request for it. The raw
 * text getter loads the resource without touching that map.
 */
#include "framework/util/GCExcelConf.h"

#include "framework/messaging/Singleton.h"
#include "framework/res/AssetUtilU5.h"

namespace Vudura {

namespace {

const bool kReset = [] {
    SingletonRegistry::RegisterReset([] { GCExcelConf::CleanCacheAll(); });
    return true;
}();

}  // namespace

std::map<std::string, std::shared_ptr<ExcelFileParse>>& GCExcelConf::m_ConfPareCache() {
    static std::map<std::string, std::shared_ptr<ExcelFileParse>> cache;
    return cache;
}

std::shared_ptr<ExcelFileParse> GCExcelConf::GetConfPare(const std::string& filename, bool bCache) {
    auto hit = m_ConfPareCache().find(filename);
    if (hit != m_ConfPareCache().end()) return hit->second;
    auto parse = std::make_shared<ExcelFileParse>();
    std::shared_ptr<engine::TextAsset> text = AssetUtilU5::LoadText(filename, false);
    bool loaded = parse->LoadStr(text ? text->text() : std::string());
    // A table that fails to load is not stored, so the next request loads and logs it again. A
    // missing resource parses as empty text, which succeeds and is therefore cached. The caller
    // gets a non-null table in either case.
    if (bCache && loaded) m_ConfPareCache()[filename] = parse;
    return parse;
}

std::string GCExcelConf::GetConfStr(const std::string& filename) {
    std::shared_ptr<engine::TextAsset> text = AssetUtilU5::LoadText(filename, true);
    return text ? text->text() : std::string();
}

void GCExcelConf::CleanCache(const std::string& filename) { m_ConfPareCache().erase(filename); }
void GCExcelConf::CleanCacheAll() { m_ConfPareCache().clear(); }

}  // namespace Vudura
