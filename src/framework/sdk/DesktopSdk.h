#pragma once

#include <string>

#include "engine/i18n/Tr.h"
#include "engine/platform/DesktopFileDialog.h"
#include "framework/sdk/DefaultSdk.h"

namespace Vudura {

// The platform services on a desktop, each done for real where a desktop has it:
// - the clipboard through SDL (needs a window; a headless run has none);
// - the toast through the game's tips overlay;
// - a device id: a random UUID made on the first run and kept in the data folder;
// - photos saved into the pictures folder (`xdg-user-dir PICTURES`) under "Cube Pairs";
// - battery from /sys/class/power_supply, Wi-Fi bars from /proc/net/wireless (0 when absent);
// - no display cut-out, no account sign-in.
// - the photo album through the desktop's own file dialog (png and jpg), where zenity or kdialog
//   is on the PATH; without one it is refused with a log line, and a cancel answers nothing.
// Refused, with a log line and the failure answer: the location (no positioning service) and
// installing packages (a game never installs or runs a downloaded file). Asynchronous answers go
// out as named messages through the local message queue, arriving next frame.
class DesktopSdk : public DefaultSdk {
public:
    static constexpr const char* PICTURES_SUBFOLDER = "Cube Pairs";
    static constexpr const char* PICTURE_DIALOG_TITLE = engine::TrId("Choose a picture");
    static constexpr const char* PICTURE_FILTER_NAME = engine::TrId("Pictures (png, jpg)");

    void Login() override;
    int GetBatteryElectric() override;
    int GetWifiStrength() override;
    void CopyClipBoard(const std::string& info) override;
    std::string GetTextFromClipboard() override;
    void OpenPhotoAlbum() override;
    void SavePhotoToLocal(const std::vector<std::uint8_t>& imgBytes) override;
    void GetAMapPosition() override;
    void ToastMsg(const std::string& msg) override;
    void InstallApk(const std::string& path) override;
    std::string GetUUID() override;
    bool CheckLiuHaibing() override { return false; }

    // The photo album's dialog: a picture to open, starting in the pictures folder.
    static engine::DesktopFileDialog::Options PictureDialog();
    // <pictures folder>/Cube Pairs, or "" when there is no home.
    static std::string PhotoFolder();
    // Writes the bytes there under the local date and time; the file's path, or "" (logged).
    static std::string WritePhoto(const std::vector<std::uint8_t>& imgBytes);

    // Posts an answer by the receiver's message name for the next frame; dropped (logged) when
    // no local message queue runs.
    static void Answer(const std::string& name, const std::string& text);
};

}  // namespace Vudura
