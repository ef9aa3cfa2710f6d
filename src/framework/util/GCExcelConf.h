#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/util/ExcelFileParse.h"

namespace Vudura {

// Tab-separated tables by resource path, parsed once and kept. Main thread only.
class GCExcelConf {
public:
    // The cached parse, else a fresh one of the text resource (missing: an empty table; a
    // table that does not load is logged and not kept); kept when bCache.
    static std::shared_ptr<ExcelFileParse> GetConfPare(const std::string& filename, bool bCache);
    static std::string GetConfStr(const std::string& filename);
    static void CleanCache(const std::string& filename);
    static void CleanCacheAll();

private:
    static std::map<std::string, std::shared_ptr<ExcelFileParse>>& m_ConfPareCache();
};

}  // namespace Vudura
