/*
 * Puts crash reporting in place at start-up and then asks for a report left behind by an earlier
 * run. When there is one, its path is logged, shown to the player in a toast and returned.
 */
#include "framework/sdk/CrashReportMgr.h"

#include <filesystem>

#include "engine/core/CrashReporter.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/io/Paths.h"
#include "engine/io/UserFolders.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {

std::string CrashReportMgr::Toast(const std::string& report) {
    const std::filesystem::path file(report);
    return engine::TrFormat(TOAST, {file.filename().string(), engine::UserFolders::ForPlayer(file.parent_path().string())});
}

std::string CrashReportMgr::Start(bool debug) {
    const std::string& dataDir = engine::Paths::DataDir();
    if (dataDir.empty()) {
        engine::Log::Warning("crash reporter: no data folder, so no reports");
        return "";
    }
    // Handlers that are already installed are kept as they are. Only when there are none is
    // Install tried, and its failure gives the same "" as having no report.
    if (!engine::CrashReporter::Installed() && !engine::CrashReporter::Install(dataDir, CUBEPAIRS_VERSION)) return "";
    engine::Log::Info(std::string("crash reporter started") + (debug ? " (debug)" : ""));
    engine::Log::Info("crash reports are kept in " + engine::CrashReporter::Folder(dataDir) +
                      " and never sent anywhere");
    const std::string report = engine::CrashReporter::TakeUnseenReport(dataDir);
    if (report.empty()) return "";
    engine::Log::Warning("the last run crashed; its report is " + report);
    TipsMediator::Show(Toast(report));
    return report;
}

}  // namespace Vudura
