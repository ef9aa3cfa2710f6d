#pragma once

#include <string>

namespace engine {

// Something loaded from the resource root (or made at run time, with an empty path). Assets are
// shared: Resources keeps one instance per type and path, and every user holds a shared_ptr,
// so an asset lives as long as anything still uses it.
class Asset {
public:
    explicit Asset(std::string path);
    virtual ~Asset();
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    // Resource path without extension, "Material/imageMat 1"; empty for assets made at run time.
    const std::string& GetPath() const { return m_path; }
    // The last segment of the path, as engines name an asset ("imageMat 1").
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    std::string m_path;
    std::string m_name;
};

}  // namespace engine
