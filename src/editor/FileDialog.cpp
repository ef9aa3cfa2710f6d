#include "editor/FileDialog.h"

#include "engine/platform/DesktopFileDialog.h"

namespace editor {
namespace {

constexpr const char* TITLE = "窗口标题";
constexpr const char* FILTER_NAME = "Excel文件(*.json)";

engine::DesktopFileDialog::Options LevelFile(const std::string& initialFolder) {
    engine::DesktopFileDialog::Options options;
    options.kind = engine::DesktopFileDialog::Kind::Save;
    options.title = TITLE;
    options.folder = initialFolder;
    options.filterName = FILTER_NAME;
    options.patterns = {"*.json"};
    return options;
}

}  // namespace

std::vector<std::string> FileDialog::Command(const std::string& initialFolder) {
    return engine::DesktopFileDialog::Command(LevelFile(initialFolder));
}

std::optional<std::string> FileDialog::Choose(const std::string& initialFolder) {
    return engine::DesktopFileDialog::Choose(LevelFile(initialFolder));
}

}  // namespace editor
