/*
 * Holds the data, resource and cache folders for the whole process and works out their usual
 * places. The Default methods and InstalledResourceRoot only compute a path; it takes effect once
 * the caller passes it to the matching setter.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Created at the first call, so it is ready even for code that runs during static initialisation.
// Empty until SetDataDir.
std::string& DataDirSlot() {
    static std::string dir;
    return dir;
}
std::string& ResourceRootSlot() {
    static std::string dir = CUBEPAIRS_ASSET_DIR;
    return dir;
}
std::string& CacheDirSlot() {
    static std::string dir;
    return dir;
}

// Only an absolute path in the variable counts. With XDG_DATA_HOME unset, HOME=/home/u and the
// name demo, the result is /home/u/.local/share/demo.
std::string XdgDir(const char* variable, const char* homeFallback, const std::string& appName) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + appName;
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "/tmp";
    return base + "/" + homeFallback + "/" + appName;
}

}  // namespace

std::string Paths::DefaultDataDir(const std::string& appName) { return XdgDir("XDG_DATA_HOME", ".local/share", appName); }
void Paths::SetDataDir(const std::string& dir) { DataDirSlot() = dir; }
const std::string& Paths::DataDir() { return DataDirSlot(); }

void Paths::SetResourceRoot(const std::string& dir) { ResourceRootSlot() = dir; }
const std::string& Paths::ResourceRoot() { return ResourceRootSlot(); }

std::string Paths::ExecutableDir() {
    std::error_code error;
    // On Linux this link names the running program's file, whatever the working directory is.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::string Paths::InstalledResourceRoot(const std::string& appName) {
    const std::string dir = ExecutableDir();
    if (dir.empty()) return {};
    std::error_code error;
    // A program in /opt/demo/bin looks in /opt/demo/share under appName.
    const std::filesystem::path root =
        std::filesystem::weakly_canonical(std::filesystem::path(dir) / ".." / "share" / appName, error);
    // Empty unless the folder exists, so the caller can keep another root.
    if (error || !std::filesystem::is_directory(root, error)) return {};
    return root.string();
}

std::string Paths::DefaultCacheDir(const std::string& appName) { return XdgDir("XDG_CACHE_HOME", ".cache", appName); }
void Paths::SetCacheDir(const std::string& dir) { CacheDirSlot() = dir; }
const std::string& Paths::CacheDir() { return CacheDirSlot(); }

}  // namespace engine
