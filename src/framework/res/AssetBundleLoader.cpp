/*
 * Finds, opens and caches zip bundles and serves assets from them. As the source of
 * engine::Resources it answers Find and Read through BundleOfFile; direct callers use ABLoader, or
 * ABAysnLoader for a callback. These paths share _dicAssetBundle, the cache of open bundles, and
 * the manifest, which names the bundles to load ahead of a given one. LoadManifest has to run
 * before dependencies are looked up, as an empty manifest simply yields none.
 */
#include "framework/res/AssetBundleLoader.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"
#include "engine/routine/Routine.h"
#include "framework/res/PathTool.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace Vudura {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// `then` is taken by value so that it lives in the coroutine's frame across the wait; a reference
// could dangle by the next frame.
engine::Routine NextFrameThen(std::function<void()> then) {
    engine::NextFrame frame;
    co_await frame;
    then();
}

}  // namespace

AssetBundleLoader::~AssetBundleLoader() {
    // The store may outlive a loader that tests reset.
    engine::Engine* engine = engine::Engine::Current();
    engine::Resources* store = engine ? engine->FindService<engine::Resources>() : nullptr;
    // Detaches only if this loader is still the source, so another one set in the meantime stays
    // in place.
    if (store && store->Source() == this) store->SetSource(nullptr);
}

void AssetBundleLoader::ServeResources(engine::Resources& store) {
    LoadManifest();
    store.SetSource(this);
}

// Forgets the cached bundles, the manifest and the remembered misses together; keeping any of them
// would mix old answers with new files. The manifest is read again on the next lookup. A bundle
// still held by a caller lives on through its shared pointer.
void AssetBundleLoader::ReopenBundles() {
    _dicAssetBundle.clear();
    _assetBundleManifest.clear();
    m_manifestLoaded = false;
    m_missing.clear();
    engine::Engine* engine = engine::Engine::Current();
    engine::Resources* store = engine ? engine->FindService<engine::Resources>() : nullptr;
    if (store && store->Source() == this) store->SetSource(this);
}

// Turns a file path into a bundle name and an entry name, both in lower case apart from the fixed
// name "Scenes". "Prefabs/Login/NetWorkSiteView" gives bundle "prefabs/login.ab" and entry
// "networksiteview". At the top level, "config.json" with its extension gives bundle "config" and
// entry "config.json".
AssetBundleLoader::BundlePtr AssetBundleLoader::BundleOfFile(std::string_view file, bool withExtension,
                                                             std::string& entry) {
    std::string lower = Lower(std::string(file));
    std::size_t slash = lower.rfind('/');
    std::string folder = slash == std::string::npos ? "" : lower.substr(0, slash);
    entry = slash == std::string::npos ? lower : lower.substr(slash + 1);
    // The builder names a bundle after its folder; a file at the top is a bundle of its own.
    std::string name;
    if (folder == "scenes")
        name = "Scenes";
    else if (folder.empty())
        name = withExtension ? entry.substr(0, entry.rfind('.')) : entry;
    else
        name = folder + ".ab";
    if (auto it = _dicAssetBundle.find(name); it != _dicAssetBundle.end()) return it->second;
    // A name that failed once is not tried again until ReopenBundles, which spares repeated file
    // checks and error lines for lookups that miss.
    if (m_missing.count(name)) return nullptr;
    BundlePtr bundle;
    if (name == "Scenes") {
        bundle = LoadScenesAsset(name);
    } else {
        LoadManifest();
        LoadDependenciesAb(name);
        bundle = LoadAssetBundle(name);
    }
    if (!bundle) m_missing.insert(name);
    return bundle;
}

std::optional<std::string> AssetBundleLoader::Find(std::string_view path, const std::vector<std::string>& extensions,
                                                   bool anyExtension) {
    std::string leaf;
    BundlePtr bundle = BundleOfFile(path, false, leaf);
    if (!bundle) return std::nullopt;
    // The caller's order of extensions decides when several entries share the name. The result
    // keeps the caller's spelling of the path; only the comparison is in lower case.
    for (const std::string& ext : extensions)
        if (bundle->Has(leaf + Lower(ext))) return std::string(path) + ext;
    if (!anyExtension) return std::nullopt;
    // Names are sorted in the archive, so the choice is the same on every machine.
    for (const std::string& name : bundle->GetAllAssetNames()) {
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot == leaf.size() && name.compare(0, dot, leaf) == 0)
            return std::string(path) + name.substr(dot);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> AssetBundleLoader::Read(const std::string& file) {
    std::string entry;
    BundlePtr bundle = BundleOfFile(file, true, entry);
    // Has requires the exact entry; LoadBytes alone would also accept a name without its
    // extension.
    if (!bundle || !bundle->Has(entry)) return std::nullopt;
    return bundle->LoadBytes(entry);
}

// "ui/hall/hallview" gives file "hallview" and bundle "ui/hall.ab". Without a slash both results
// are the whole path, with no ".ab" added.
void AssetBundleLoader::GetFileNameOrAbName(const std::string& sFilePath, std::string& sFileName, std::string& sAbName) {
    std::size_t slash = sFilePath.rfind('/');
    if (slash == std::string::npos) {
        sFileName = sAbName = sFilePath;
        return;
    }
    sAbName = sFilePath.substr(0, slash) + ".ab";
    sFileName = sFilePath.substr(slash + 1);
}

AssetBundleLoader::BundlePtr AssetBundleLoader::Open(const std::string& file) {
    if (!engine::FileSystem::Exists(file)) {
        engine::Log::Error("资源 为空，无法加载!!!!!!!" + file);
        return nullptr;
    }
    // Counts attempts on files that exist, including those that then fail to open as an archive.
    ++m_filesOpened;
    std::unique_ptr<engine::ZipArchive> archive = engine::ZipArchive::Open(file);
    return archive ? std::make_shared<AssetBundle>(std::move(archive)) : nullptr;
}

void AssetBundleLoader::LoadManifest() {
    if (m_manifestLoaded) return;
    // Set before loading, so a missing or broken manifest is reported once and not read again on
    // each lookup.
    m_manifestLoaded = true;
    BundlePtr platform = LoadAssetBundle(PathTool::GetAppPath());
    if (!platform) return;
    std::optional<std::vector<std::uint8_t>> bytes = platform->LoadBytes("AssetBundleManifest");
    if (!bytes) {
        engine::Log::Error("bundles: " + platform->Path() + " holds no AssetBundleManifest");
        return;
    }
    try {
        nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end());
        for (const auto& [name, deps] : json.at("bundles").items())
            _assetBundleManifest[name] = deps.get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("bundles: the manifest in " + platform->Path() + " is not valid: " + e.what());
        // Entries read before the error are dropped, so a half-read manifest is never used.
        _assetBundleManifest.clear();
    }
}

std::vector<std::string> AssetBundleLoader::GetAllDependencies(const std::string& sAbName) const {
    auto it = _assetBundleManifest.find(sAbName);
    return it == _assetBundleManifest.end() ? std::vector<std::string>{} : it->second;
}

// Opens a bundle at most once while it stays cached. Failures are not remembered here, so a later
// call tries the file again; only BundleOfFile keeps a list of misses.
AssetBundleLoader::BundlePtr AssetBundleLoader::LoadAssetBundle(const std::string& sPath) {
    if (auto it = _dicAssetBundle.find(sPath); it != _dicAssetBundle.end()) return it->second;
    BundlePtr bundle = Open(PathTool::GetABPath(sPath));
    if (bundle) _dicAssetBundle[sPath] = bundle;
    return bundle;
}

void AssetBundleLoader::LoadDependenciesAb(const std::string& sAbName) {
    // Starting with the bundle itself in `seen` ends cycles: if a needs b and b needs a, b is
    // loaded and the way back to a is skipped.
    std::set<std::string> seen{sAbName};
    LoadDependencies(sAbName, seen);
}

void AssetBundleLoader::LoadDependencies(const std::string& sAbName, std::set<std::string>& seen) {
    for (const std::string& name : GetAllDependencies(sAbName)) {
        if (!seen.insert(name).second) continue;
        LoadAssetBundle(name);
        LoadDependencies(name, seen);
    }
}

std::shared_ptr<engine::TextAsset> AssetBundleLoader::ABLoader(const std::string& sPath) {
    LoadManifest();
    std::string asset, bundleName;
    GetFileNameOrAbName(Lower(sPath), asset, bundleName);
    // A cached bundle skips the walk over its dependencies.
    if (!_dicAssetBundle.count(bundleName)) LoadDependenciesAb(bundleName);
    BundlePtr bundle = LoadAssetBundle(bundleName);
    return bundle ? bundle->LoadText(asset) : nullptr;
}

// Gives the bundle to the callback, or null if it cannot be loaded. A cached bundle is answered
// inside this call, others on a later frame, so callers must cope with both. Requests for the same
// path made while one is pending share a single load.
void AssetBundleLoader::LoadAsynAssetBundle(const std::string& sPath, std::function<void(BundlePtr)> callback) {
    if (auto it = _dicAssetBundle.find(sPath); it != _dicAssetBundle.end()) {
        if (callback) callback(it->second);
        return;
    }
    auto& waiting = _dicAssetLoadingBundle[sPath];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // the load in flight answers this one too
    engine::RoutineHandle handle = SimpleRoutineMgr::Ins().StartRoutine(NextFrameThen([this, sPath] {
        // The waiting list is taken out and its key erased before any callback runs, so a callback
        // may request the same path again without changing the list being walked.
        std::vector<std::function<void(BundlePtr)>> callbacks = std::move(_dicAssetLoadingBundle[sPath]);
        _dicAssetLoadingBundle.erase(sPath);
        BundlePtr bundle = LoadAssetBundle(sPath);
        for (auto& cb : callbacks)
            if (cb) cb(bundle);
    }));
    // No routine was started, so nothing would ever answer the waiting callbacks; they get null
    // here, and the erased key lets the next request start afresh.
    if (!handle) {
        engine::Log::Error("sAbPath req 为空:" + PathTool::GetABPath(sPath));
        std::vector<std::function<void(BundlePtr)>> callbacks = std::move(_dicAssetLoadingBundle[sPath]);
        _dicAssetLoadingBundle.erase(sPath);
        for (auto& cb : callbacks)
            if (cb) cb(nullptr);
    }
}

// The asynchronous counterpart of ABLoader: the callback gets the text asset, or null when the
// bundle or the asset is missing.
void AssetBundleLoader::ABAysnLoader(const std::string& sPath,
                                     std::function<void(std::shared_ptr<engine::TextAsset>)> callback) {
    LoadManifest();
    std::string asset, bundleName;
    GetFileNameOrAbName(Lower(sPath), asset, bundleName);
    if (auto it = _dicAssetBundle.find(bundleName); it != _dicAssetBundle.end()) {
        if (callback) callback(it->second->LoadText(asset));
        return;
    }
    // Dependencies one after another, in list order, then the bundle itself.
    auto deps = std::make_shared<std::vector<std::string>>(GetAllDependencies(bundleName));
    // The step holds itself only weakly; each pending callback holds it strongly until called.
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    // A strong pointer stored inside the function it points to would form a cycle and never be
    // freed.
    std::weak_ptr<std::function<void(std::size_t)>> weakStep = step;
    *step = [this, deps, weakStep, bundleName, asset, callback](std::size_t index) {
        auto self = weakStep.lock();
        if (index < deps->size()) {
            // The dependency's result is ignored: one that fails to load does not stop the chain.
            // `self` keeps the step alive after this function has returned.
            LoadAsynAssetBundle((*deps)[index], [self, index](BundlePtr) { (*self)(index + 1); });
            return;
        }
        LoadAsynAssetBundle(bundleName, [asset, callback](BundlePtr bundle) {
            if (callback) callback(bundle ? bundle->LoadText(asset) : nullptr);
        });
    };
    (*step)(0);
}

// The scenes bundle has its own file path and is opened without a dependency walk, but it shares
// the cache under the name passed in.
AssetBundleLoader::BundlePtr AssetBundleLoader::LoadScenesAsset(const std::string& sScenesName) {
    if (auto it = _dicAssetBundle.find(sScenesName); it != _dicAssetBundle.end()) return it->second;
    BundlePtr bundle = Open(PathTool::GetScenesPath());
    if (bundle) _dicAssetBundle[sScenesName] = bundle;
    return bundle;
}

}  // namespace Vudura
