/*
 * Starts a web request that writes to a temporary file, then follows it from a routine on the
 * shared host. Follow polls once per frame, and when the request ends it either renames the
 * temporary file over the target or deletes it. The progress callback hears the outcome last,
 * after the files are settled.
 */
#include "framework/res/HttpTool.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace Vudura {

namespace {

engine::Routine Follow(std::shared_ptr<engine::WebRequest> request, std::string target, std::string temp,
                       std::function<void(float)> progress) {
    while (!request->isDone()) {
        float share = request->downloadProgress();
        // Shares from 0.99 up are held back, so the caller sees 1 only after the rename has
        // succeeded.
        if (share < 0.99f) {
            engine::Log::Info("下载进度:" + std::to_string(share));
            if (progress) progress(share);
        }
        engine::NextFrame frame;
        co_await frame;
    }
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Warning(request->url() + ": " + request->error());
        engine::FileSystem::Delete(temp);
        if (progress) progress(-1.0f);
        co_return;
    }
    std::error_code ec;
    // The temporary file lies in the target's folder, so this is a rename within one directory
    // that replaces an old target without copying data.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        engine::Log::Error("cannot move the download into " + target + ": " + ec.message());
        engine::FileSystem::Delete(temp);
        if (progress) progress(-1.0f);
        co_return;
    }
    engine::Log::Info("下载完成:" + target);
    if (progress) progress(1.0f);
}

}  // namespace

void HttpTool::DowndLoadProgress(const std::string& downLoadUrl, const std::string& storageLocaPath,
                                 std::function<void(float)> progress) {
    // For example "a/b.zip" is downloaded as "a/b.zip.download".
    std::string temp = storageLocaPath + ".download";
    std::filesystem::path parent = std::filesystem::path(storageLocaPath).parent_path();
    // A bare file name has an empty parent, and then there is no folder to create.
    if (!parent.empty()) engine::FileSystem::CreateDirectories(parent.string());
    auto request = engine::WebRequest::Get(downLoadUrl);
    request->SetDownloadFile(temp);
    request->Send();
    SimpleRoutineMgr::Ins().StartRoutine(Follow(request, storageLocaPath, temp, std::move(progress)));
}

}  // namespace Vudura
