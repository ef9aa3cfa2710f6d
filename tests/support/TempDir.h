#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A folder of one run's own under the system's temporary folder ($TMPDIR, else /tmp), removed
// with all it holds when the object goes. mkdtemp picks a name no other process holds, so two
// runs of the suite at once, or another user's files left in the shared folder, never meet this
// run's; removal never throws, so a test's clean-up cannot turn into a failure of its own.
class TempDir {
public:
    // The folder is named cubepairs_<label>_XXXXXX; the label defaults to the running test's
    // suite and name, so a folder left by a killed run says whose it was.
    TempDir();
    explicit TempDir(const std::string& label);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_dir; }
    std::string Dir() const { return m_dir.string(); }
    std::string File(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};

}  // namespace testsupport
