/*
 * Brings one group of content files up to date with the server. CheckAsset reads the device list,
 * fetches the server list and hands both to CompareVersion, which picks the files to download.
 * Each file is checked in a staging folder; after the last one a journal is written and Commit
 * moves everything into place, so an interrupted move can be finished later. Failures go through
 * Retry, and End closes a run with a result code. Callbacks compare m_generation with the value
 * they captured, so answers from a stopped run are ignored.
 */
#include "framework/res/UpdateHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/crypto/Md5.h"
#include "engine/io/FileSystem.h"
#include "engine/net/WebRequest.h"
#include "framework/res/PathTool.h"
#include "framework/res/WWWLoaderHelper.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/timing/TimerCountHelper.h"
#include "framework/util/TextNumbers.h"

namespace Vudura {

namespace fs = std::filesystem;

// PlatformUrl appends the platform folder directly, so a non-empty value has to end with "/".
std::string UpdateHelper::AssetUrl;

namespace {

const char* kTimeOutTag = "AssetUpdateOutTimeEvent";

const bool kReset = [] {
    SingletonRegistry::RegisterReset([] { UpdateHelper::AssetUrl.clear(); });
    return true;
}();

// The unsigned char parameter matters: std::tolower is undefined for negative values. Used to
// compare MD5 texts regardless of letter case.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string DevicePath(const std::string& path) { return PathTool::GetPersistentDataPath() + "/" + path; }
std::string ListPath() { return PathTool::GetPersistentDataPath() + "/" + UpdateHelper::ConfigName; }
std::string JournalPath() { return ListPath() + ".pending"; }
// Staging sits inside the persistent folder, so Commit can move files by renaming instead of
// copying.
std::string StagingRoot() { return PathTool::GetPersistentDataPath() + "/.staging"; }

}  // namespace

// Accepts relative paths with "/" that stay below the persistent folder. "a/b.ab" passes; "/a",
// "c:a" and "a/../b" are refused, the last even though it would resolve inside the folder.
bool UpdateHelper::IsSafeContentPath(const std::string& path) {
    if (path.empty() || path.size() > 1024 || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    const fs::path root = fs::path(PathTool::GetPersistentDataPath()).lexically_normal();
    const fs::path joined = (root / path).lexically_normal();
    // Compares whole path components, not characters, so a root /data/app does not count as the
    // start of /data/app2/x. The second test refuses a path that resolves to the root itself.
    auto [rootEnd, rest] = std::mismatch(root.begin(), root.end(), joined.begin(), joined.end());
    return rootEnd == root.end() && joined != root;
}

// Takes the numbers before the first dot and after the last one, ignoring what lies between:
// "1.4.7" gives 1 and 7, "1.4" gives 1 and 4. A text without a dot, or with an unreadable number
// at either end, gives nothing.
std::optional<std::pair<int, int>> UpdateHelper::SplitVersion(const std::string& version) {
    std::size_t first = version.find('.');
    std::size_t last = version.rfind('.');
    if (first == std::string::npos) return std::nullopt;
    std::optional<int> major = TextNumbers::ParseInt(version.substr(0, first));
    std::optional<int> minor = TextNumbers::ParseInt(version.substr(last + 1));
    if (!major || !minor) return std::nullopt;
    return std::make_pair(*major, *minor);
}

std::string UpdateHelper::StagingPath(const std::string& path) { return StagingRoot() + "/" + path; }

// Needs the journal on disk already. It can be run again after an interruption, because files
// moved earlier are no longer in staging and are skipped.
bool UpdateHelper::Commit(const VersionInfo& list) {
    std::error_code ec;
    for (const AssetBundleInfo& e : list.Configs) {
        if (!IsSafeContentPath(e.Path)) continue;
        std::string staged = StagingPath(e.Path);
        if (!fs::exists(staged, ec)) continue;  // already moved, or unchanged
        engine::FileSystem::CreateDirectories(fs::path(DevicePath(e.Path)).parent_path().string());
        fs::rename(staged, DevicePath(e.Path), ec);
        if (ec) {
            engine::Log::Error("content update: cannot move " + staged + " into place: " + ec.message());
            return false;
        }
    }
    // Comes after all the moves: while the journal exists the update counts as unfinished, and
    // this one rename both publishes the new list and ends that state.
    fs::rename(JournalPath(), ListPath(), ec);
    if (ec) {
        engine::Log::Error("content update: cannot write the device list: " + ec.message());
        return false;
    }
    // Clears leftovers only; the content is already in place, so an error here does not fail the
    // commit.
    fs::remove_all(StagingRoot(), ec);
    return true;
}

void UpdateHelper::RecoverInterruptedUpdate() {
    std::optional<std::string> journal = engine::FileSystem::ReadText(JournalPath());
    if (!journal) return;
    std::optional<VersionInfo> list = VersionInfo::Parse(*journal, JournalPath());
    if (!list) {
        // Without a readable journal there is no telling what to move, so it is dropped and the
        // existing device list stays in force.
        engine::FileSystem::Delete(JournalPath());
        return;
    }
    engine::Log::Warning("content update: finishing an update that was cut short");
    Commit(*list);
}

// Example: the device has A with MD5 x and B; the server lists A with MD5 y and C, both of this
// type. Then downloads holds A and C, and merged holds A with y, B and C.
void UpdateHelper::Compare(const VersionInfo& device, const VersionInfo& server, int type,
                           std::vector<AssetBundleInfo>& downloads, VersionInfo& merged) {
    downloads.clear();
    merged.Version = server.Version;
    // Starting from the device's entries keeps other groups, and files the server does not list,
    // in the merged result.
    merged.Configs = device.Configs;
    for (const AssetBundleInfo& entry : server.Configs) {
        if (entry.SvrType != type) continue;
        auto have = std::find_if(device.Configs.begin(), device.Configs.end(),
                                 [&](const AssetBundleInfo& d) { return d.Path == entry.Path; });
        if (have == device.Configs.end() || have->MD5 != entry.MD5) downloads.push_back(entry);
        auto mine = std::find_if(merged.Configs.begin(), merged.Configs.end(),
                                 [&](const AssetBundleInfo& d) { return d.Path == entry.Path; });
        if (mine != merged.Configs.end()) {
            mine->MD5 = entry.MD5;
            mine->SvrType = entry.SvrType;
            mine->NSize = entry.NSize;
        } else {
            merged.Configs.push_back(entry);
        }
    }
}

std::string UpdateHelper::PlatformUrl() const {
    return AssetUrl + PathTool::GetAppPlatformPath(PathTool::RuntimePlatform::Desktop) + "/";
}

// One update runs at a time: a call made during another is dropped with a warning and neither of
// its callbacks is ever called. An outTimer of zero or less means no time limit.
void UpdateHelper::CheckAsset(int type, std::function<void(float)> intervalAction,
                              std::function<void(int)> successAction, float outTimer) {
    if (_isUse) {
        engine::Log::Warning("正在更新其他游戏,请稍后...");
        return;
    }
    _isUse = true;
    ++m_generation;
    m_type = type;
    m_interval = std::move(intervalAction);
    m_success = std::move(successAction);
    m_outTimer = outTimer;
    // Both lists stay in memory between runs, so a later call for another group can go straight to
    // the comparison.
    if (!m_device) ReadDeviceList();
    if (!m_server)
        FetchServerList(1);
    else
        CompareVersion();
}

void UpdateHelper::ReadDeviceList() {
    // Must come before the read below, since finishing the old update replaces the list file.
    RecoverInterruptedUpdate();
    std::string path = PathTool::GetABPath(ConfigName);
    engine::Log::Info("拉取本地列表清单 >>>> " + path);
    if (std::optional<std::string> text = engine::FileSystem::ReadText(path)) m_device = VersionInfo::Parse(*text, path);
    if (!m_device) {
        // A missing or damaged list: every bundle of the group comes again.
        engine::Log::Info("本地不存在列表清单!!!!!!");
        m_device = VersionInfo{CUBEPAIRS_VERSION, {}};
    }
}

void UpdateHelper::FetchServerList(int attempt) {
    std::string url = PlatformUrl() + ConfigName;
    engine::Log::Info("拉取服务器列表清单 >>>> " + url);
    int generation = m_generation;
    auto request = engine::WebRequest::Get(url);
    request->SetTimeout(20);
    request->SetMaxBytes(kListMaxBytes);
    request->Send();
    engine::WaitUntil answered{[request] { return request->isDone(); }};
    // The coroutine captures nothing and takes all it needs as parameters: those are copied into
    // its frame, while captures would die with the lambda object.
    auto follow = [](engine::WaitUntil wait, std::shared_ptr<engine::WebRequest> r,
                     std::function<void(std::shared_ptr<engine::WebRequest>)> then) -> engine::Routine {
        co_await std::move(wait);
        then(r);
    };
    engine::RoutineHandle handle = SimpleRoutineMgr::Ins().StartRoutine(
        follow(std::move(answered), request, [this, url, attempt, generation](std::shared_ptr<engine::WebRequest> r) {
            if (generation != m_generation || !_isUse) return;
            std::optional<VersionInfo> list;
            // A reply that does not parse leaves the list empty and is retried just like a failed
            // request.
            if (r->result() == engine::WebRequest::Result::Success) list = VersionInfo::Parse(r->text(), url);
            if (!list) {
                engine::Log::Error("拉取服务器列表清单 失败 ！！！>>>> " + url + " " + r->error());
                Retry([this](int next) { FetchServerList(next); }, attempt, "the content list");
                return;
            }
            m_server = std::move(list);
            CompareVersion();
        }));
    // Kept so that StopUpdateAssets can stop the wait.
    m_waits.push_back(handle);
}

// Attempts count from 1. When the last allowed one fails, the whole update ends with code 3, not
// just the one file.
void UpdateHelper::Retry(std::function<void(int)> again, int attempt, const std::string& what) {
    if (attempt >= kMaxAttempts) {
        engine::Log::Error("资源更新失败: " + what + " failed " + std::to_string(attempt) + " times; the update stops");
        End(3);
        return;
    }
    // The pause doubles each time: with a first pause of 1 second, attempts 1, 2 and 3 are
    // followed by 1, 2 and 4 seconds.
    float pause = firstRetryPause * std::pow(2.0f, float(attempt - 1));
    int generation = m_generation;
    m_waits.push_back(SimpleRoutineMgr::Ins().WaitSecondDoAction(pause, [this, again, attempt, generation] {
        if (generation == m_generation && _isUse) again(attempt + 1);
    }));
}

void UpdateHelper::CompareVersion() {
    if (!m_device || !m_server) return;
    engine::Log::Info(std::string("本地版号:") + CUBEPAIRS_VERSION + " -- 服务端版号:" + m_server->Version);
    auto app = SplitVersion(CUBEPAIRS_VERSION);
    auto server = SplitVersion(m_server->Version);
    if (!app || !server) {
        engine::Log::Error("资源更新失败: the version " + m_server->Version + " cannot be read");
        End(3);
        return;
    }
    // Only the number after the last dot decides: a game at 1.0.3 stops at server release 1.0.4
    // but goes on with 1.0.2.
    if (server->second > app->second) {
        // A new release of the game itself: this platform has no package to fetch.
        engine::Log::Warning("检测到版本更新: the server has release " + m_server->Version + "; this game is " +
                             CUBEPAIRS_VERSION + " and cannot take its content");
        End(3);
        return;
    }
    std::vector<AssetBundleInfo> downloads;
    Compare(*m_device, *m_server, m_type, downloads, m_merged);
    // Entries the device must never write are dropped from both lists.
    auto unsafe = [](const AssetBundleInfo& e) {
        bool bad = !IsSafeContentPath(e.Path) || e.NSize < 0;
        if (bad) engine::Log::Error("content list: refused entry \"" + e.Path + "\"");
        return bad;
    };
    // A negative size is refused here because the download check later converts the size to an
    // unsigned type.
    std::erase_if(downloads, unsafe);
    std::erase_if(m_merged.Configs, [](const AssetBundleInfo& e) { return !IsSafeContentPath(e.Path) || e.NSize < 0; });
    m_downloads = std::move(downloads);
    NAllAssetSize = 0;
    for (const auto& e : m_downloads) NAllAssetSize += e.NSize;
    if (m_downloads.empty()) {
        End(0);
        return;
    }
    // The limit covers the downloads only; fetching the list has its own request timeout and
    // retries.
    if (m_outTimer > 0) TimerCountHelper::In(kTimeOutTag, m_outTimer, [this] {
            engine::Log::Warning("资源更新超时!!!!!!");
            End(3);
        });
    m_progress.assign(m_downloads.size(), 0.0f);
    m_finished = 0;
    // NCnt is the index of the next file to start. The first batch starts here, and OnDownloaded
    // starts one more for each file that arrives.
    NCnt = 0;
    while (NCnt < m_downloads.size() && NCnt <= NMaxDownLoadCount) StartDownload(NCnt++, 1);
}

void UpdateHelper::StartDownload(std::size_t index, int attempt) {
    const AssetBundleInfo& entry = m_downloads[index];
    std::string url = PlatformUrl() + entry.Path;
    std::string target = StagingPath(entry.Path);
    engine::FileSystem::CreateDirectories(fs::path(target).parent_path().string());
    engine::Log::Info("开始下载网络资源!  : " + url);
    int generation = m_generation;
    // The callback runs repeatedly: while the request is unfinished it only passes on progress,
    // and once it is done it checks and stages the file.
    _listDownCor[index] = WWWLoaderHelper::RepeateCallBackDownLoad(
        url, FInterval,
        [this, index, attempt, generation, target](WWWLoaderHelper::RequestPtr r) {
            if (generation != m_generation || !_isUse) return;
            if (!r->isDone()) {
                Report(index, r->downloadProgress());
                return;
            }
            if (r->result() != engine::WebRequest::Result::Success) {
                OnDownloaded(index, attempt, false, r->error());
                return;
            }
            const AssetBundleInfo& e = m_downloads[index];
            std::string temp = target + ".download";
            std::error_code ec;
            auto size = fs::file_size(temp, ec);
            std::optional<std::string> md5 = engine::Md5::OfFile(temp);
            // The error code is tested first, because file_size returns a meaningless size when it
            // fails. Any mismatch deletes the file, so the retry starts from nothing.
            if (ec || size != static_cast<std::uintmax_t>(e.NSize) || !md5 || Lower(*md5) != Lower(e.MD5)) {
                engine::FileSystem::Delete(temp);
                OnDownloaded(index, attempt, false, "size or MD5 does not match the list");
                return;
            }
            // The file gets its staging name only after passing the checks; Commit moves whatever
            // bears that name without checking again.
            fs::rename(temp, target, ec);
            if (ec) {
                engine::FileSystem::Delete(temp);
                OnDownloaded(index, attempt, false, "cannot move into place: " + ec.message());
                return;
            }
            engine::Log::Info("资源下载完成 : " + DevicePath(e.Path));
            // At this point the file is still in staging; it reaches its device path in Commit.
            if (onFileInstalled) onFileInstalled(e.Path);
            OnDownloaded(index, attempt, true, {});
        },
        20, target + ".download", entry.NSize);
}

void UpdateHelper::OnDownloaded(std::size_t index, int attempt, bool ok, const std::string& why) {
    // The handle goes first, since a retry stores a new one under the same index.
    _listDownCor.erase(index);
    if (!ok) {
        engine::Log::Warning("Down Load File Is Error: " + PlatformUrl() + m_downloads[index].Path + " (" + why +
                             ")   开始重新下载!");
        Retry([this, index](int next) { StartDownload(index, next); }, attempt, m_downloads[index].Path);
        return;
    }
    Report(index, 1.0f);
    // The progress callback just called may have stopped the update, in which case nothing more
    // may be started or committed.
    if (!_isUse) return;
    ++m_finished;
    if (NCnt < m_downloads.size()) StartDownload(NCnt++, 1);
    if (m_finished < m_downloads.size()) return;
    // Every file has arrived and holds: the journal says what the device will hold, then the
    // files move in and the journal becomes the list.
    std::string list = m_merged.ToJson();
    // The journal is written whole before the first move. If Commit then fails, the journal
    // remains, and the next RecoverInterruptedUpdate tries again.
    if (!engine::FileSystem::WriteAtomic(JournalPath(), list.data(), list.size()) || !Commit(m_merged)) {
        End(3);
        return;
    }
    // Later runs compare against the content now installed without reading the list again.
    m_device = m_merged;
    if (m_interval) m_interval(1.0f);
    engine::Log::Info("资源全部下载完成 !!!!  ");
    End(1);
}

// Averages the files equally, whatever their size, and rounds to hundredths: four files at 1, 0.5,
// 0 and 0 give 0.375, sent as 0.38.
void UpdateHelper::Report(std::size_t index, float progress) {
    if (index >= m_progress.size()) return;
    // Keeps the highest value seen, so a file that restarts does not move the total backwards.
    m_progress[index] = std::max(m_progress[index], progress);
    float sum = 0;
    for (float p : m_progress) sum += p > 0 ? p : 0;
    float overall = sum / float(m_progress.size());
    float rounded = std::nearbyint(overall * 100.0f) / 100.0f;
    // A total that rounds to 1 is held back; OnDownloaded sends 1 itself once the files are in
    // place.
    if (rounded < 1.0f && m_interval) m_interval(rounded);
}

void UpdateHelper::StopUpdateAssets() {
    TimerCountHelper::Cancel(std::string(kTimeOutTag));
    for (auto& [index, handle] : _listDownCor) {
        SimpleRoutineMgr::Ins().StopRoutine(handle);
        // A stopped routine lets go of its request only at the routine runner's next walk; a
        // transfer that finishes before then hands its file to nobody. What was on its way is
        // of no use to a stopped update, so it goes now.
        if (index < m_downloads.size()) engine::FileSystem::Delete(StagingPath(m_downloads[index].Path) + ".download");
    }
    _listDownCor.clear();
    for (auto& handle : m_waits) SimpleRoutineMgr::Ins().StopRoutine(handle);
    m_waits.clear();
    // Makes callbacks still on their way from this run fail their generation check, even if a new
    // run has started by then.
    ++m_generation;
    _isUse = false;
}

// Ends a running update silently: the success callback is not called.
void UpdateHelper::ChangeScenesHandle() {
    if (_isUse) StopUpdateAssets();
}

// Codes: 0 when there was nothing to download, 1 when the update was installed, 3 when it failed
// or timed out. The callback is taken out first and called last, when _isUse is already false, so
// it may start the next CheckAsset itself.
void UpdateHelper::End(int code) {
    std::function<void(int)> success = std::move(m_success);
    StopUpdateAssets();
    if (success) success(code);
}

}  // namespace Vudura
