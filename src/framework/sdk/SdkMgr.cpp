/*
 * Stands between the game and a replaceable platform object. A request stores the caller's handler
 * and goes to the platform; the answer arrives later through SdkCallbackMgrBehaviour, which calls
 * the On... method that runs the stored handler. There is one slot for each kind of request, so a
 * new request replaces the handler of the one before. Screen captures and picture loading run as
 * routines, and the SMS request goes out as a web form with its own callbacks.
 */
#include "framework/sdk/SdkMgr.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/io/RegularFile.h"
#include "engine/net/NetworkInterfaces.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/res/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/CommEventID.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/WWWForm.h"
#include "framework/res/WWWLoaderHelper.h"
#include "framework/sdk/DesktopSdk.h"
#include "framework/sdk/SdkCallbackMgrBehaviour.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace Vudura {
namespace {

// A number in a log line shows its last four digits only.
std::string MaskedNumber(const std::string& number) {
    // Numbers of four characters or fewer are hidden completely, since showing their last four
    // would show all of them. "123456" becomes "**3456".
    if (number.size() <= 4) return std::string(number.size(), '*');
    return std::string(number.size() - 4, '*') + number.substr(number.size() - 4);
}

// Whatever stops a request before it is sent still answers on a later frame, as a sent one does.
engine::Routine ReportNextFrame(std::function<void(bool, const std::string&)> report, std::string why) {
    // Both parameters are taken by value because the routine runs on after its caller has
    // returned.
    engine::NextFrame next;
    co_await next;
    report(false, why);
}

// The callback receiver is preferred and the routine manager's component is the fallback. The
// result can be null, which CaptureScreen and LoadImage each handle in their own way.
engine::Component* RoutineHost() {
    if (SdkCallbackMgrBehaviour* receiver = SdkCallbackMgrBehaviour::Ins()) return receiver;
    return SimpleRoutineMgr::Ins().Behaviour();
}

void LoadNow(const std::string& imagePath, const SdkMgr::TextureHandler& onHandler) {
    // One leading "/" goes, then the rest is read as "file:///" + rest: an absolute path.
    std::string path = imagePath;
    // "/pics/a.png" and "pics/a.png" both end up as "/pics/a.png". An empty path becomes "/",
    // which is a folder and is refused by the read below.
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    path = "/" + path;
    // The path came from outside the game: only a readable regular file is opened.
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes = engine::RegularFile::Read(path, SdkMgr::MAX_PICTURE_BYTES, &why);
    if (!bytes) {
        engine::Log::Error(std::string(SdkMgr::LOAD_ERROR_LOG) + why);
        return;
    }
    std::shared_ptr<engine::Texture> texture = engine::Texture::Decode(path, std::move(*bytes));
    if (!texture) {
        engine::Log::Error(std::string(SdkMgr::LOAD_ERROR_LOG) + path + ": not a picture");
        return;
    }
    engine::Log::Info(SdkMgr::LOAD_OK_LOG);
    // The handler is called only with a decoded picture; the failures above are logged and the
    // caller is not told.
    if (onHandler) onHandler(texture);
}

engine::Routine LoadImageRoutine(std::string imagePath, SdkMgr::TextureHandler onHandler) {
    engine::NextFrame next;
    co_await next;
    LoadNow(imagePath, onHandler);
}

engine::Routine CaptureRoutine(std::string file, SdkMgr::ScreenRect wanted,
                               SdkMgr::TextHandler callback) {
    engine::EndOfFrame endOfFrame;
    // The capture has to wait until the frame is drawn, or the picture could lack parts of it.
    co_await endOfFrame;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    engine::Engine* engine = engine::Engine::Current();
    engine::Renderer* renderer = engine ? engine->FindService<engine::Renderer>() : nullptr;
    if (!renderer || !renderer->CaptureRgba(rgba, width, height)) {
        engine::Log::Warning("CaptureScreen: no window to capture");
        if (callback) callback("");
        co_return;
    }
    // The rectangle was worked out on the screen's size; the drawable may be larger (a HiDPI
    // screen), so it is scaled, centred, and kept inside the picture.
    const float sx = engine::Screen::width() > 0 ? float(width) / engine::Screen::width() : 1.0f;
    // A screen size of 0 gives a scale of 1 instead of a division by zero. With a screen 1000 wide
    // and a drawable 2000 wide, sx is 2 and a wanted width of 300 becomes 600.
    const float sy = engine::Screen::height() > 0 ? float(height) / engine::Screen::height() : 1.0f;
    // The clamp keeps at least one pixel and at most the whole capture, which the row copy below
    // relies on to stay inside both buffers.
    const int w = std::clamp(int(std::lround(wanted.width * sx)), 1, width);
    const int h = std::clamp(int(std::lround(wanted.height * sy)), 1, height);
    // The position is worked out afresh from the clamped size, and wanted.x and wanted.y are not
    // used: a width of 600 in 2000 starts at 700.
    const int x = (width - w) / 2;
    const int y = (height - h) / 2;
    std::vector<std::uint8_t> cut(std::size_t(w) * h * 4);
    // Pixels take four bytes each. A source row starts at ((y + row) * width + x) * 4, while the
    // rows of the cut follow each other without gaps.
    for (int row = 0; row < h; ++row)
        std::copy_n(rgba.begin() + (std::size_t(y + row) * width + x) * 4, std::size_t(w) * 4,
                    cut.begin() + std::size_t(row) * w * 4);
    engine::NextFrame next;
    // The pixels are already copied, so encoding and writing the file can wait a frame and do not
    // lengthen the captured one.
    co_await next;
    if (!engine::WritePng(file, w, h, cut)) {
        engine::Log::Warning("CaptureScreen: cannot write " + file);
        if (callback) callback("");
        co_return;
    }
    engine::Log::Info("Screenshot saved: " + file);
    // Sent only after a successful write and before the callback; a failed capture is told by the
    // callback's empty text alone.
    EventMsgMgr::Ins().SendEvent(CommEventID::FinishScreenShoot);
    if (callback) callback(file);
}

}  // namespace

SdkMgr::SdkMgr() : mSdk(std::make_unique<DesktopSdk>()) {}

void SdkMgr::SetSdk(std::unique_ptr<IBaseSdk> sdk) {
    // A null is ignored and the current platform stays, because the other methods use mSdk without
    // checking it.
    if (sdk) mSdk = std::move(sdk);
}

void SdkMgr::Login() {
    engine::Log::Info("SdkMgr: platform sign-in");
    mSdk->Login();
}

void SdkMgr::InstallApk(const std::string& path, TextHandler onRefused) {
    mSdk->InstallApk(path);
    if (onRefused) onRefused(path);
}

void SdkMgr::OpenPhotoAlbum(TextureHandler act) {
    // The handler is stored before the platform is asked, so it is in place even if a platform
    // answers during the call.
    mSCelectionHandler = std::move(act);
    mSdk->OpenPhotoAlbum();
}

void SdkMgr::SavePhotoToLocal(std::vector<std::uint8_t> imgBytes, TextHandler act) {
    mSavePhotoToLocalHandler = std::move(act);
    // The bytes are kept after the call so that OnRequestWritePermission can send them again once
    // the player has allowed writing.
    mImgBytes = std::move(imgBytes);
    mSdk->SavePhotoToLocal(mImgBytes);
}

void SdkMgr::GetAMapPosition(TextHandler act) {
    mGetAMapPosition = std::move(act);
    mSdk->GetAMapPosition();
}

void SdkMgr::GetUUID(TextHandler act) {
    mUuidAction = std::move(act);
    // The desktop's id is at hand: it comes back by the same message a phone would send.
    DesktopSdk::Answer(SdkCallbackMgrBehaviour::ON_GET_UUID, mSdk->GetUUID());
}

void SdkMgr::SmsVerification(const std::string& phoneNumber, const std::string& verificationCode,
                             StatusHandler onStatuHandler) {
    const AppBaseDataVO& settings = AppBaseDataVO::Ins();
    const std::string number = MaskedNumber(phoneNumber);
    // The handler and the masked number are captured by value, since the report runs after this
    // method has returned.
    auto report = [onStatuHandler, number](bool ok, const std::string& detail) {
        if (ok)
            engine::Log::Info("SdkMgr: verification code sent to " + number);
        else
            engine::Log::Warning("SdkMgr: no verification code sent to " + number + ": " + detail);
        if (onStatuHandler) onStatuHandler(ok, detail);
    };
    // Both early refusals report on a later frame, so the caller's handler does not run inside
    // this call.
    if (settings.SmsUrl.empty() || settings.SmsKey.empty()) {
        SimpleRoutineMgr::Ins().StartRoutine(ReportNextFrame(report, "no SMS service is set up"));
        return;
    }
    if (phoneNumber.empty() || verificationCode.empty()) {
        SimpleRoutineMgr::Ins().StartRoutine(ReportNextFrame(report, "a phone number and a code are needed"));
        return;
    }
    WWWForm form;
    form.AddField("phone", phoneNumber);
    form.AddField("code", verificationCode);
    form.AddField("key", settings.SmsKey);
    form.AddField("template", settings.SmsTemplate);
    WWWLoaderHelper::PostForm(
        settings.SmsUrl, form,
        [report](const std::string& answer) {
            // With exceptions turned off, text that is not JSON gives a discarded value, which is
            // no object and so falls into the error branch.
            const nlohmann::json reply = nlohmann::json::parse(answer, nullptr, false);
            auto status = reply.is_object() ? reply.find("status") : reply.end();
            // The order of the tests matters: status is only dereferenced once it is known to
            // point at an entry.
            if (!reply.is_object() || status == reply.end() || !status->is_number_integer()) {
                report(false, "the SMS service's answer is not its JSON");
                return;
            }
            auto msg = reply.find("msg");
            const std::string text = msg != reply.end() && msg->is_string() ? msg->get<std::string>() : std::string();
            // Only a status of 0 is success. {"status":0} reports true with an empty text,
            // {"status":3,"msg":"busy"} reports false with "busy".
            report(status->get<std::int64_t>() == 0, text);
        },
        [report](const std::string& reason) { report(false, reason); });
}

int SdkMgr::GetNetworkInfo() { return static_cast<int>(engine::NetworkInterfaces::Current()); }

SdkMgr::ScreenRect SdkMgr::GetScreenshotRect(float sx, float sy, float W, float H) {
    ScreenRect rect;
    // The bracket comes down to 1.7777778 * H, so apart from rounding the width depends on the
    // height and not on W. For sx and sy of 1000 on a 1600 by 900 screen, the width is 1600 * 0.66
    // = 1056 and x is 272. The height is 900 * 1.05 = 945, more than the screen has, and
    // CaptureRoutine cuts it back.
    rect.width = sx * (W - (W - 1.7777778f * H)) / 1000.0f * 0.66f;
    rect.height = sy * H / 1000.0f * 1.05f;
    rect.x = W / 2 - rect.width / 2;
    rect.y = H / 2 - rect.height / 2;
    return rect;
}

SdkMgr::ScreenRect SdkMgr::GetScreenshotRect(const engine::RectTransform* rectTransform) const {
    // Without a transform the size is 1000 by 1000, which cancels the division by 1000 in the
    // formula.
    const glm::vec2 size = rectTransform ? rectTransform->size() : glm::vec2(1000.0f, 1000.0f);
    return GetScreenshotRect(size.x, size.y, float(engine::Screen::width()), float(engine::Screen::height()));
}

void SdkMgr::CaptureScreen(const engine::RectTransform* rectTransform, TextHandler callback) {
    const std::string file = (std::filesystem::path(engine::Paths::CacheDir()) / LAST_SCREENSHOT).string();
    EventMsgMgr::Ins().SendEvent(CommEventID::StartScreenShoot);
    engine::Log::Info(file);
    // Removing the old file first means that a failed capture leaves no earlier picture under this
    // name.
    if (engine::FileSystem::Exists(file)) {
        engine::FileSystem::Delete(file);
        engine::Log::Info(std::string(LAST_SCREENSHOT) + " deleted first!");
    }
    engine::FileSystem::CreateDirectories(engine::Paths::CacheDir());
    // The size is read now and only the rectangle goes into the routine, so the transform need not
    // outlive this call.
    const ScreenRect rect = GetScreenshotRect(rectTransform);
    engine::Component* host = RoutineHost();
    if (!host) {
        engine::Log::Warning("CaptureScreen: nothing runs routines yet");
        if (callback) callback("");
        return;
    }
    host->StartRoutine(CaptureRoutine(file, rect, std::move(callback)));
}

std::string SdkMgr::ChatPictureSaveLocal(const std::vector<std::uint8_t>& imgBytes, const std::string& path) {
    const std::string file = path + "/" + engine::DateTime::Now().Format("yyyy-MM-dd HH-mm-ss") + ".png";
    if (!engine::FileSystem::IsDirectory(path) && !engine::FileSystem::CreateDirectories(path)) {
        engine::Log::Warning("ChatPictureSaveLocal: cannot make " + path);
        return "";
    }
    if (!engine::FileSystem::WriteAtomic(file, imgBytes.data(), imgBytes.size())) {
        engine::Log::Warning("ChatPictureSaveLocal: cannot write " + file);
        return "";
    }
    return file;
}

void SdkMgr::LoadImage(const std::string& imagePath, TextureHandler onHandler) {
    // With a host the loading starts on the next frame; without one it is done before this call
    // returns, so a handler must cope with both.
    engine::Component* host = RoutineHost();
    if (!host) {
        LoadNow(imagePath, onHandler);
        return;
    }
    host->StartRoutine(LoadImageRoutine(imagePath, std::move(onHandler)));
}

void SdkMgr::OnScelectionPhoto(const std::string* imagePath) {
    if (!imagePath) {
        engine::Log::Warning(EMPTY_PICTURE_WARNING);
        return;
    }
    // The stored handler is copied, not moved, and would serve a further answer too.
    LoadImage(*imagePath, mSCelectionHandler);
}

void SdkMgr::OnGetAMapPosition(const std::string& position) {
    engine::Log::Info(POSITION_LOG + position);
    if (mGetAMapPosition) mGetAMapPosition(position);
}

void SdkMgr::OnSavePhotoToLocal(const std::string& statu) {
    if (mSavePhotoToLocalHandler) mSavePhotoToLocalHandler(statu);
}

void SdkMgr::OnRequestWritePermission(const std::string& statu) {
    // Only the exact text "true" counts as granted, and nothing is sent when no photo was kept.
    // The handler from the original request is still stored and receives the result of this second
    // save.
    if (statu == "true" && !mImgBytes.empty()) mSdk->SavePhotoToLocal(mImgBytes);
}

void SdkMgr::OnGetUUID(const std::string& uuid) {
    if (mUuidAction) mUuidAction(uuid);
}

}  // namespace Vudura
