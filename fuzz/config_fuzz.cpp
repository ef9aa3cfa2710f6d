// libFuzzer target for the configuration formats: the sectioned key-value text, the
// tab-separated tables and the content list of downloadable bundles (Config.txt). Any input must parse or be logged, never crash, hang or allocate
// without bound; every typed read of what was parsed must answer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/util/ConfFileParse.h"
#include "framework/res/VersionInfo.h"
#include "framework/util/ExcelFileParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    Vudura::ConfFileParse conf;
    conf.Load(std::span<const std::uint8_t>(data, size));
    (void)conf.GetSerialString();
    for (const auto& [section, keys] : conf.Sections())
        for (const auto& [key, value] : keys) {
            (void)conf.GetInt(section, key, 0);
            (void)conf.GetFloat(section, key, 0);
            (void)conf.GetIntList(section, key, ',');
            std::vector<int> list;
            (void)conf.ParesSection(list, section, key);
        }

    Vudura::ExcelFileParse table;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (table.LoadStr(text))
        for (int row = 0; row < table.RowCount() && row < 8; ++row) {
            (void)table.GetVector3(row, "id");
            (void)table.GetInt(row, "id", 0);
        }
    if (auto list = Vudura::VersionInfo::Parse(text, "fuzz")) (void)list->ToJson();
    return 0;
}
