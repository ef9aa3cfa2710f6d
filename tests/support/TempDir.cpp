#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace testsupport {
namespace {

std::string CurrentTestLabel() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "suite";
    return std::string(info->test_suite_name()) + "_" + info->name();
}

// Parameterised tests put '/' in their names; long names would pass the file system's limit.
std::string FolderSafe(const std::string& label) {
    constexpr std::size_t LONGEST = 80;
    std::string safe;
    for (char c : label.substr(0, LONGEST)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe;
}

}  // namespace

TempDir::TempDir() : TempDir(CurrentTestLabel()) {}

TempDir::TempDir(const std::string& label) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / ("cubepairs_" + FolderSafe(label) + "_XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    m_dir = name.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

}  // namespace testsupport
