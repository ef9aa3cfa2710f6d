/*
 * Carries out the game's platform requests with what a desktop offers. Battery, Wi-Fi, clipboard
 * and device id are answered directly by the return value. The picture dialog, photo saving and
 * location instead reply through Answer, which posts a named SdkAnswer to the local message queue,
 * so their callers hear the result later from the receiver. PictureDialog, PhotoFolder and
 * WritePhoto post nothing themselves, which lets them be used apart from that path.
 */
#include "framework/sdk/DesktopSdk.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/DeviceId.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/io/UserFolders.h"
#include "engine/net/WirelessLink.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DesktopFileDialog.h"
#include "engine/platform/PowerSupply.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/sdk/SdkAnswer.h"
#include "framework/sdk/SdkCallbackMgrBehaviour.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {

void DesktopSdk::Login() { engine::Log::Info("DesktopSdk: no platform account on a desktop; nothing to sign in to"); }

int DesktopSdk::GetBatteryElectric() { return engine::PowerSupply::BatteryPercent(); }

int DesktopSdk::GetWifiStrength() { return engine::WirelessLink::SignalBars(); }

void DesktopSdk::CopyClipBoard(const std::string& info) { engine::Clipboard::SetText(info); }

std::string DesktopSdk::GetTextFromClipboard() { return engine::Clipboard::GetText(); }

engine::DesktopFileDialog::Options DesktopSdk::PictureDialog() {
    engine::DesktopFileDialog::Options options;
    options.kind = engine::DesktopFileDialog::Kind::Open;
    options.title = engine::Tr(PICTURE_DIALOG_TITLE);
    options.folder = engine::UserFolders::Pictures();
    options.filterName = engine::Tr(PICTURE_FILTER_NAME);
    // The dialogs match patterns by case.
    options.patterns = {"*.png", "*.jpg", "*.jpeg", "*.PNG", "*.JPG", "*.JPEG"};
    return options;
}

void DesktopSdk::OpenPhotoAlbum() {
    // There are two ways to get no picture: no value means that no dialog program was found, an
    // empty string that the player cancelled. Neither posts an answer, so a handler waiting for
    // the picture is not called.
    const std::optional<std::string> path = engine::DesktopFileDialog::Choose(PictureDialog());
    if (!path) {
        engine::Log::Warning("DesktopSdk: OpenPhotoAlbum has no file dialog (zenity or kdialog) on the PATH; no picture is picked");
        return;
    }
    if (path->empty()) {
        engine::Log::Info("DesktopSdk: the picture dialog was cancelled");
        return;
    }
    // The path is checked where every picture path is, when the answer is loaded.
    Answer(SdkCallbackMgrBehaviour::GET_TAKE_IMAGE_PATH, *path);
}

std::string DesktopSdk::PhotoFolder() {
    const std::string pictures = engine::UserFolders::Pictures();
    // Without this check the join would give the relative path "Cube Pairs", and photos would land
    // in the working folder.
    if (pictures.empty()) return "";
    return (std::filesystem::path(pictures) / PICTURES_SUBFOLDER).string();
}

std::string DesktopSdk::WritePhoto(const std::vector<std::uint8_t>& imgBytes) {
    const std::string folder = PhotoFolder();
    if (folder.empty()) {
        engine::Log::Warning("DesktopSdk: no pictures folder (no home folder); the photo is not saved");
        return "";
    }
    // The folder is made when the first photo needs it, so a player who saves none gets no empty
    // folder.
    if (!engine::FileSystem::IsDirectory(folder)) {
        if (!engine::FileSystem::CreateDirectories(folder)) {
            engine::Log::Warning("DesktopSdk: cannot make the folder " + folder + "; the photo is not saved");
            return "";
        }
        engine::Log::Info("DesktopSdk: made the folder " + folder);
    }
    // Two photos within one second keep both: a player's earlier picture is never replaced.
    const std::string stem = engine::DateTime::Now().Format("yyyy-MM-dd HH-mm-ss");
    std::string path = (std::filesystem::path(folder) / (stem + ".png")).string();
    // Counting starts at 2 because the plain name is the first: with a.png and a (2).png present,
    // the loop stops at a (3).png.
    for (int n = 2; engine::FileSystem::Exists(path); ++n)
        path = (std::filesystem::path(folder) / (stem + " (" + std::to_string(n) + ").png")).string();
    if (!engine::FileSystem::WriteAtomic(path, imgBytes.data(), imgBytes.size())) {
        engine::Log::Warning("DesktopSdk: cannot write the photo " + path);
        return "";
    }
    return path;
}

void DesktopSdk::SavePhotoToLocal(const std::vector<std::uint8_t>& imgBytes) {
    // A failed write goes out as an empty text under the same message name, so the receiver tells
    // success from failure by whether the path is empty.
    Answer(SdkCallbackMgrBehaviour::ON_SAVE_PHOTO_TO_LOCAL_ALPUM, WritePhoto(imgBytes));
}

void DesktopSdk::GetAMapPosition() {
    engine::Log::Warning("DesktopSdk: GetAMapPosition refused: a desktop has no positioning service");
    // The refusal is still answered, with an empty text, so that the waiting handler is called.
    Answer(SdkCallbackMgrBehaviour::ON_GET_AMAP_POSITION, "");
}

void DesktopSdk::ToastMsg(const std::string& msg) { TipsMediator::Show(msg); }

void DesktopSdk::InstallApk(const std::string& path) {
    // Whatever the file is, a game does not install or run it.
    engine::Log::Warning("DesktopSdk: InstallApk refused: nothing is installed or run on a desktop (" + path + ")");
}

std::string DesktopSdk::GetUUID() { return engine::DeviceId::Get(engine::Paths::DataDir()); }

void DesktopSdk::Answer(const std::string& name, const std::string& text) {
    LocalMsgMgrBehaviour* queue = LocalMsgMgrBehaviour::Ins();
    if (!queue) {
        engine::Log::Warning("DesktopSdk: no local message queue; the answer " + name + " is dropped");
        return;
    }
    // The receiver unwraps the body with TryAs<SdkAnswer> and ignores other types, so what is
    // posted here must stay exactly an SdkAnswer.
    queue->SendAsynLocalMsg(LocalMsgIdConstants::SDK_ANSWER, Vudura::Object(SdkAnswer{name, text}));
}

}  // namespace Vudura
