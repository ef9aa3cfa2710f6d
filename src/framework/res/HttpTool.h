#pragma once

#include <functional>
#include <string>

namespace Vudura {

// Saves a download to a file while reporting progress.
class HttpTool {
public:
    // progress gets the share received once per frame while below 0.99, then 1 when the file is
    // in place or -1 when the download failed. The body streams into a temporary file beside
    // storageLocaPath and replaces it only once complete, so a failure leaves the old file.
    static void DowndLoadProgress(const std::string& downLoadUrl, const std::string& storageLocaPath,
                                  std::function<void(float)> progress);
};

}  // namespace Vudura
