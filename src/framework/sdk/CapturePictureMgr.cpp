/*
 * Captures the screen, or a part of it, as a JPEG in the data folder and hands the file's path to
 * the caller. Both entry points go through Start, which picks a component to run the routine. The
 * routine waits for the end of the frame, then captures, cuts, encodes and writes in one go. The
 * caller's callback runs only on success; a failure is logged and shown as a tip instead.
 */
#include "framework/sdk/CapturePictureMgr.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "framework/sdk/SdkCallbackMgrBehaviour.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {
namespace {

// While whole is true the four numbers are ignored; otherwise they are in pixels of the captured
// image.
struct Area {
    bool whole = true;
    int x = 0, y = 0, width = 0, height = 0;
};

bool CaptureNow(const Area& area, const CapturePictureMgr::Finish& finish) {
    engine::Engine* engine = engine::Engine::Current();
    engine::Renderer* renderer = engine ? engine->FindService<engine::Renderer>() : nullptr;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer || !renderer->CaptureRgba(rgba, width, height)) return false;
    int x = 0, y = 0, w = width, h = height;
    if (!area.whole) {
        x = std::clamp(area.x, 0, width);
        y = std::clamp(area.y, 0, height);
        // The size is limited to what remains right of x: with a capture 1920 wide, x = 1900 and
        // width = 100 give 20. A negative x becomes 0 without shortening the width.
        w = std::clamp(area.width, 0, width - x);
        h = std::clamp(area.height, 0, height - y);
    }
    if (w <= 0 || h <= 0) return false;
    // Four bytes per pixel, rows packed without gaps; each row is copied separately because the
    // capture's rows may be wider.
    std::vector<std::uint8_t> cut(std::size_t(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::copy_n(rgba.begin() + (std::size_t(y + row) * width + x) * 4, std::size_t(w) * 4,
                    cut.begin() + std::size_t(row) * w * 4);
    const std::vector<std::uint8_t> jpeg = engine::ImageEncoder::Jpeg(w, h, cut);
    const std::string file = (std::filesystem::path(engine::Paths::DataDir()) / CapturePictureMgr::SHARE_FILE).string();
    if (jpeg.empty() || !engine::FileSystem::WriteAtomic(file, jpeg.data(), jpeg.size())) return false;
    if (finish) finish(file);
    return true;
}

// The area and callback are taken by value, since the coroutine must own them after Start has
// returned.
engine::Routine CaptureRoutine(Area area, CapturePictureMgr::Finish finish) {
    engine::EndOfFrame endOfFrame;
    co_await endOfFrame;
    if (!CaptureNow(area, finish)) {
        engine::Log::Warning("CapturePictureMgr: the screen could not be captured");
        TipsMediator::Show(engine::Tr(CapturePictureMgr::ERROR_TIP));
    }
}

void Start(Area area, CapturePictureMgr::Finish finish) {
    engine::Component* host = SdkCallbackMgrBehaviour::Ins();
    if (!host) host = SimpleRoutineMgr::Ins().Behaviour();
    if (!host) {
        engine::Log::Warning("CapturePictureMgr: nothing runs routines yet");
        TipsMediator::Show(engine::Tr(CapturePictureMgr::ERROR_TIP));
        return;
    }
    host->StartRoutine(CaptureRoutine(area, std::move(finish)));
}

}  // namespace

void CapturePictureMgr::SyncCapturePicture(Finish finish) { Start(Area{}, std::move(finish)); }

void CapturePictureMgr::SyncCapturePicture(Finish finish, int x, int y, int width, int height) {
    Start(Area{false, x, y, width, height}, std::move(finish));
}

}  // namespace Vudura
