#pragma once

#include "engine/i18n/Tr.h"

#include "engine/scene/Component.h"

namespace Vudura {

// F12: the frame as it is drawn goes into the desktop's pictures folder (through the platform's
// photo saving), and a toast says where, or that it failed.
class ScreenshotKeyBehaviour : public engine::Component {
public:
    static constexpr const char* SAVED_TOAST = engine::TrId("Screenshot saved in {0}\n{1}");
    // {0} the folder, {1} the file's name: a toast is as wide as its longest line.
    static std::string SavedToast(const std::string& path);
    static constexpr const char* FAILED_TOAST = engine::TrId("The screenshot could not be saved");

    // What F12 does, for a caller without the key.
    void TakeScreenshot();

protected:
    void Update() override;
};

}  // namespace Vudura
