/*
 * Turns a key press or a TakeScreenshot call into a saved PNG and a toast. A routine waits for the
 * end of the frame, reads back the pixels, encodes them and gives them to SdkMgr, whose later
 * answer comes back to Saved. Failures before that point call Saved with an empty path, so one
 * function chooses between the two toasts.
 */
#include "framework/sdk/ScreenshotKeyBehaviour.h"

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/input/Input.h"
#include "engine/io/UserFolders.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {
namespace {

void Saved(const std::string& path) {
    if (path.empty()) {
        TipsMediator::Show(engine::Tr(ScreenshotKeyBehaviour::FAILED_TOAST));
        return;
    }
    engine::Log::Info("screenshot saved to " + path);
    TipsMediator::Show(ScreenshotKeyBehaviour::SavedToast(path));
}

engine::Routine CaptureAtEndOfFrame() {
    engine::EndOfFrame endOfFrame;
    // The pixels are read only once the frame is drawn; an earlier read could miss what is still
    // to come.
    co_await endOfFrame;
    engine::Engine* engine = engine::Engine::Current();
    engine::Renderer* renderer = engine ? engine->FindService<engine::Renderer>() : nullptr;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer || !renderer->CaptureRgba(rgba, width, height)) {
        engine::Log::Warning("screenshot: no window to take it of");
        Saved("");
        co_return;
    }
    std::vector<std::uint8_t> png = engine::ImageEncoder::Png(width, height, rgba);
    if (png.empty()) {
        Saved("");
        co_return;
    }
    // Saved takes the place of any photo handler SdkMgr was still holding.
    SdkMgr::Ins().SavePhotoToLocal(std::move(png), Saved);
}

}  // namespace

std::string ScreenshotKeyBehaviour::SavedToast(const std::string& path) {
    const std::filesystem::path file(path);
    return engine::TrFormat(SAVED_TOAST, {engine::UserFolders::ForPlayer(file.parent_path().string()), file.filename().string()});
}

void ScreenshotKeyBehaviour::TakeScreenshot() { StartRoutine(CaptureAtEndOfFrame()); }

void ScreenshotKeyBehaviour::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F12)) TakeScreenshot();
}

}  // namespace Vudura
