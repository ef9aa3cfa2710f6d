#pragma once

#include "engine/i18n/Tr.h"

#include <functional>
#include <string>

#include "framework/messaging/Singleton.h"

namespace Vudura {

// Captures the screen (or a rectangle of it) as a JPEG for sharing, at the end of the frame.
class CapturePictureMgr : public Singleton<CapturePictureMgr> {
public:
    static constexpr const char* SHARE_FILE = "share_image.jpg";
    static constexpr const char* ERROR_TIP = engine::TrId("出现意外错误!");

    using Finish = std::function<void(const std::string& path)>;

    // The whole screen; finish gets the file in the data folder. An error shows the tip and
    // calls nothing.
    void SyncCapturePicture(Finish finish);
    // A rectangle in pixels from the top left, kept inside the screen.
    void SyncCapturePicture(Finish finish, int x, int y, int width, int height);
};

}  // namespace Vudura
