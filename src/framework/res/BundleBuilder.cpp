/*
 * Groups loose asset files by folder into in-memory entry maps, then writes each map as a zip
 * archive and records its hash and size in the content list. The steps depend on each other: the
 * manifest needs the full set of bundle names, the list needs the finished archives, and the
 * platform copies come last so that they include the list. A failure ends the build with false and
 * leaves on disk what was written so far.
 */
#include "framework/res/BundleBuilder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/Md5.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ZipArchive.h"
#include "framework/res/PathTool.h"
#include "framework/res/VersionInfo.h"

namespace Vudura {

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::vector<std::uint8_t>>;
// Uses forward slashes because it is compared with a generic_string path, which has them on every
// platform.
constexpr const char* SETTINGS_FILE = "Config/settings.json";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Entry names keep only the lower-cased file name, so "Hall.json" and "hall.json" in one folder
// clash; the emplace refuses the second and the build stops.
bool AddFile(Entries& entries, const fs::path& file, const std::string& bundle) {
    std::string name = Lower(file.filename().string());
    std::optional<std::vector<std::uint8_t>> bytes = engine::FileSystem::ReadBytes(file.string());
    if (!bytes) return false;
    if (!entries.emplace(name, std::move(*bytes)).second) {
        engine::Log::Error("bundle " + bundle + ": two files are named " + name + " once lower-cased");
        return false;
    }
    return true;
}

}  // namespace

bool BundleBuilder::Build(const std::string& assetsDir, const std::string& outDir, const std::string& version) {
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) {
        engine::Log::Error("bundles: " + assetsDir + " is not a folder");
        return false;
    }
    // Bundle name -> entries, for every folder that holds files.
    std::map<std::string, Entries> bundles;
    Entries scenes;
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(assetsDir))
        if (item.is_regular_file()) files.push_back(item.path());
    // Directory iteration has no specified order; sorting fixes which unreadable or clashing file
    // is met first.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The deployment's keys and passwords stay on the machine; a content server is public.
        if (fs::relative(file, assetsDir).generic_string() == SETTINGS_FILE) continue;
        std::string folder = fs::relative(file.parent_path(), assetsDir).generic_string();
        // A file directly in assetsDir has folder "." and goes into a bundle named by its stem
        // without ".ab": "Logo.png" goes into "logo".
        std::string bundle = folder == "." ? Lower(file.stem().string()) : Lower(folder) + ".ab";
        if (!AddFile(bundles[bundle], file, bundle)) return false;
        // Scene files are stored twice, in "scenes.ab" and in the common archive. Files in
        // subfolders of the scenes folder go only into their own bundle.
        if (Lower(folder) == "scenes" && !AddFile(scenes, file, "common/scenes.u3d")) return false;
    }

    nlohmann::ordered_json manifest;
    manifest["bundles"] = nlohmann::ordered_json::object();
    // Each bundle is listed with an empty dependency array. The map is sorted, so the text comes
    // out in the same order on every run.
    for (const auto& [name, entries] : bundles) manifest["bundles"][name] = nlohmann::ordered_json::array();
    std::string manifestText = manifest.dump();

    const std::string main = outDir + "/" + PathTool::GetAppPath();
    // Clears the previous output, so a bundle whose folder is gone does not linger.
    fs::remove_all(main, ec);
    std::map<std::string, Entries> archives = bundles;
    // The platform bundle and the scene archive join after the manifest text is made, so neither
    // appears in it.
    archives[PathTool::GetAppPath()] = {{"AssetBundleManifest", {manifestText.begin(), manifestText.end()}}};
    // SScenesPath starts with a slash because PathTool appends it straight to a folder; names here
    // are relative, so it is cut off.
    archives[std::string(PathTool::SScenesPath).substr(1)] = scenes;

    VersionInfo list;
    list.Version = version;
    for (const auto& [name, entries] : archives) {
        std::string file = main + "/" + name;
        engine::FileSystem::CreateDirectories(fs::path(file).parent_path().string());
        if (!engine::ZipArchive::WriteDeterministic(file, entries)) return false;
        std::optional<std::string> md5 = engine::Md5::OfFile(file);
        if (!md5) return false;
        auto size = static_cast<std::int32_t>(fs::file_size(file, ec));
        // Ids count from 1 in the sorted order of the archive names.
        list.Configs.push_back({static_cast<std::int32_t>(list.Configs.size() + 1), name, *md5, 0, size});
    }
    std::string listText = list.ToJson();
    if (!engine::FileSystem::WriteAtomic(main + "/Config.txt", listText.data(), listText.size())) return false;

    // The same content under every platform folder a device may ask for.
    for (const char* platform : {"IPhone", "Windows"}) {
        std::string copy = outDir + "/" + platform;
        // fs::copy reports an error for a file that already exists, so the old copy has to go
        // first.
        fs::remove_all(copy, ec);
        fs::copy(main, copy, fs::copy_options::recursive, ec);
        if (ec) {
            engine::Log::Error("bundles: cannot copy into " + copy + ": " + ec.message());
            return false;
        }
    }
    engine::Log::Info("bundles: " + std::to_string(list.Configs.size()) + " files in " + outDir);
    return true;
}

}  // namespace Vudura
