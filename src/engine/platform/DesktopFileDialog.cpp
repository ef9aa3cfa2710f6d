/*
 * Builds a command line for whichever dialog program is found, runs it and reduces its output to a
 * single path. Command does the choosing, with zenity tried before kdialog, and Choose runs the
 * result. Callers must tell two outcomes apart: no value means no dialog could be shown, while an
 * empty string means nothing was chosen.
 */
#include "engine/platform/DesktopFileDialog.h"

#include "engine/core/Log.h"
#include "engine/io/Process.h"

namespace engine {
namespace {

// The closing slash makes zenity open the folder itself instead of taking its last part as a file
// name. An empty folder stays empty rather than becoming the root.
std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string Patterns(const std::vector<std::string>& patterns) {
    std::string out;
    for (const std::string& p : patterns) out += (out.empty() ? "" : " ") + p;
    return out;
}

}  // namespace

std::vector<std::string> DesktopFileDialog::Command(const Options& options) {
    const bool save = options.kind == Kind::Save;
    const std::string patterns = Patterns(options.patterns);
    if (std::string zenity = Process::FindOnPath("zenity"); !zenity.empty()) {
        std::vector<std::string> command{zenity, "--file-selection"};
        if (save) command.push_back("--save");
        if (!options.title.empty()) command.push_back("--title=" + options.title);
        if (!options.folder.empty()) command.push_back("--filename=" + WithSlash(options.folder));
        // The two programs want opposite orders: zenity gets "Images | *.png *.jpg", kdialog gets
        // "*.png *.jpg|Images".
        if (!patterns.empty()) command.push_back("--file-filter=" + options.filterName + " | " + patterns);
        return command;
    }
    if (std::string kdialog = Process::FindOnPath("kdialog"); !kdialog.empty()) {
        std::vector<std::string> command{kdialog};
        if (!options.title.empty()) command.insert(command.end(), {"--title", options.title});
        command.push_back(save ? "--getsavefilename" : "--getopenfilename");
        // kdialog takes the start folder and the filter by position: a folder is needed first.
        command.push_back(options.folder.empty() ? "." : WithSlash(options.folder));
        if (!patterns.empty()) command.push_back(patterns + "|" + options.filterName);
        return command;
    }
    return {};
}

std::optional<std::string> DesktopFileDialog::Choose(const Options& options) {
    const std::vector<std::string> command = Command(options);
    if (command.empty()) return std::nullopt;
    // Both dialogs exit with a status other than 0 when cancelled.
    std::optional<std::string> out = Process::RunAndRead(command);
    // Any run that yields no output value is reported as a cancelled dialog.
    if (!out) return std::string();
    std::string path = *out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // A dialog answers with one path; anything after a line break is not part of it.
    if (const size_t eol = path.find('\n'); eol != std::string::npos) path.resize(eol);
    Log::Info("file dialog: " + path);
    return path;
}

}  // namespace engine
