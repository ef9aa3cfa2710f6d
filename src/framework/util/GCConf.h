#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/util/ConfFileParse.h"

namespace Vudura {

// Configuration files by resource path, parsed once and kept. Main thread only.
class GCConf {
public:
    // The cached parse, else a fresh one of the text resource (a missing resource parses as
    // the text "null", which logs one bad-format line and yields an empty configuration);
    // kept when bCache.
    static std::shared_ptr<ConfFileParse> GetConfPare(const std::string& filename, bool bCache);
    static int GetValueInt(const std::string& key, const std::string& filename, const std::string& section, int defval);
    static float GetValueFloat(const std::string& key, const std::string& filename, const std::string& section,
                               float defval);
    static std::string GetValueStr(const std::string& key, const std::string& filename, const std::string& section,
                                   const std::string& defval);
    // The raw text of the resource, "" when it is missing.
    static std::string GetConfStr(const std::string& filename);
    static void CleanCache(const std::string& filename);
    static void CleanCacheAll();

private:
    static std::map<std::string, std::shared_ptr<ConfFileParse>>& m_ConfPareCache();
};

}  // namespace Vudura
