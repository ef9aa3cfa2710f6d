#include "editor/FileDialog.h"

#include "engine/core/Log.h"
#include "engine/io/Process.h"

namespace editor {
namespace {

constexpr const char* TITLE = "窗口标题";
constexpr const char* FILTER_NAME = "Excel文件(*.json)";

std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::vector<std::string> FileDialog::Command(const std::string& initialFolder) {
    if (std::string zenity = engine::Process::FindOnPath("zenity"); !zenity.empty())
        return {zenity, "--file-selection", "--save", std::string("--title=") + TITLE,
                "--filename=" + WithSlash(initialFolder), std::string("--file-filter=") + FILTER_NAME + " | *.json"};
    if (std::string kdialog = engine::Process::FindOnPath("kdialog"); !kdialog.empty())
        return {kdialog, "--title", TITLE, "--getsavefilename", WithSlash(initialFolder),
                std::string("*.json|") + FILTER_NAME};
    return {};
}

std::optional<std::string> FileDialog::Choose(const std::string& initialFolder) {
    const std::vector<std::string> command = Command(initialFolder);
    if (command.empty()) return std::nullopt;
    // Both dialogs exit with a status other than 0 when cancelled.
    std::optional<std::string> out = engine::Process::RunAndRead(command);
    if (!out) return std::string();
    std::string path = *out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // A dialog answers with one path; anything after a line break is not part of it.
    if (const size_t eol = path.find('\n'); eol != std::string::npos) path.resize(eol);
    engine::Log::Info("file dialog: " + path);
    return path;
}

}  // namespace editor
