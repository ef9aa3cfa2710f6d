#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/VersionInfo.h"

namespace Vudura {

// Brings the bundles on the device up to the content server's list. Each bundle streams into
// a staging folder and is checked against the list's size and MD5; only when every one has
// arrived is the new list written as a pending journal, the staged files renamed into place and
// the journal renamed over the device list. An update killed before the journal leaves the old
// content whole; one killed after it is finished by RecoverInterruptedUpdate (run before the
// device list is read), so the device holds the old content or the new, never a mix. Failed fetches are
// retried after growing pauses up to a limit. Paths from the server are checked before
// anything is written. Result codes: 0 nothing to do, 1 done, 3 stopped (time-out, failures
// past the limit, or a release the device cannot take).
class UpdateHelper : public Singleton<UpdateHelper> {
public:
    static constexpr const char* ConfigName = "Config.txt";
    static constexpr int NMaxDownLoadCount = 10;
    static constexpr float FInterval = 0.05f;
    static constexpr int kMaxAttempts = 5;          // per file and for the list
    static constexpr float kFirstRetryPause = 0.5f;  // doubled after each failure
    static constexpr int kListMaxBytes = 4 * 1024 * 1024;

    // The content server, ending in "/" ("" : no update); a setting.
    static std::string AssetUrl;

    void CheckAsset(int type, std::function<void(float)> intervalAction, std::function<void(int)> successAction,
                    float outTimer);
    void StopUpdateAssets();
    void ChangeScenesHandle();
    bool IsUse() const { return _isUse; }

    // A list path that may be written under the persistent folder: relative, "/"-separated,
    // no "..", backslash, drive letter or NUL, and still inside the folder once joined.
    static bool IsSafeContentPath(const std::string& path);
    // Finishes an update that was cut short after all its files had been checked; does nothing
    // otherwise. Safe to run at any time no update is running.
    static void RecoverInterruptedUpdate();
    static std::string StagingPath(const std::string& path);
    // The first and the last dot-separated parts as integers; nothing when they are not.
    static std::optional<std::pair<int, int>> SplitVersion(const std::string& version);
    // The download list and the merged new list for one content group.
    static void Compare(const VersionInfo& device, const VersionInfo& server, int type,
                        std::vector<AssetBundleInfo>& downloads, VersionInfo& merged);

    const std::optional<VersionInfo>& LoaclVersion() const { return m_device; }
    const std::optional<VersionInfo>& SvrVersion() const { return m_server; }
    int NAllAssetSize = 0;
    // The pause before the first retry, doubled after each failure (tests shorten it).
    float firstRetryPause = kFirstRetryPause;
    // Told of every file put in place (the --update command prints them).
    std::function<void(const std::string&)> onFileInstalled;

private:
    void ReadDeviceList();
    void FetchServerList(int attempt);
    void CompareVersion();
    void StartDownload(std::size_t index, int attempt);
    void OnDownloaded(std::size_t index, int attempt, bool ok, const std::string& why);
    void Retry(std::function<void(int)> again, int attempt, const std::string& what);
    void Report(std::size_t index, float progress);
    static bool Commit(const VersionInfo& list);
    void End(int code);
    std::string PlatformUrl() const;

    bool _isUse = false;
    int m_type = 0;
    std::function<void(float)> m_interval;
    std::function<void(int)> m_success;
    float m_outTimer = 0;
    std::optional<VersionInfo> m_device;
    std::optional<VersionInfo> m_server;
    VersionInfo m_merged;
    std::vector<AssetBundleInfo> m_downloads;
    std::vector<float> m_progress;
    std::size_t NCnt = 0;
    std::size_t m_finished = 0;
    std::map<std::size_t, engine::RoutineHandle> _listDownCor;
    std::vector<engine::RoutineHandle> m_waits;
    int m_generation = 0;  // callbacks of a stopped update find a newer generation and do nothing
};

}  // namespace Vudura
