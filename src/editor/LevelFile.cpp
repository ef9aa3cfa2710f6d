#include "editor/LevelFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "game/core/LevelRecordReader.h"
#include "game/core/LevelShapeLoader.h"

namespace editor {
namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Text editors on other systems may start the file with a byte-order mark.
std::string WithoutBom(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
}

}  // namespace

LevelFile::ReadResult LevelFile::Read(const std::string& path) {
    ReadResult result;
    if (!engine::FileSystem::Exists(path)) {
        result.ok = true;
        return result;
    }
    if (engine::FileSystem::IsDirectory(path)) {
        result.error = path + " is a folder, not a level file";
        return result;
    }
    const std::optional<std::string> raw = engine::FileSystem::ReadText(path);
    if (!raw) {
        result.error = "cannot read " + path;
        return result;
    }
    const std::string text = WithoutBom(*raw);
    if (IsBlank(text)) {
        result.ok = true;
        return result;
    }

    game::LevelRecordReader reader(game::LevelRecordReader::Mode::File);
    try {
        nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const nlohmann::json::exception& e) {
        result.error = path + " is not valid JSON: " + e.what();
        return result;
    }
    if (reader.Failed()) {
        result.error = path + " is not JSON (byte " + std::to_string(reader.ErrorByte()) + "): " + reader.ErrorText();
        return result;
    }
    if (!reader.WrongRootType().empty()) {
        result.error = path + " holds " + reader.WrongRootType() + ", not an array of level records";
        return result;
    }
    const auto& entries = reader.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].record) {
            const std::string name = entries[i].usableId ? "level " + std::to_string(*entries[i].usableId)
                                                         : "record #" + std::to_string(i + 1);
            result.error = path + ": " + name + " cannot be read: " + entries[i].error;
            return result;
        }
        result.records.push_back(*entries[i].record);
    }
    result.ok = true;
    return result;
}

bool LevelFile::Write(const std::string& path, const std::vector<game::LevelDataModel>& records, std::string& error) {
    error.clear();
    if (engine::FileSystem::IsDirectory(path)) {
        error = path + " is a folder, not a level file";
        return false;
    }
    // The old text is kept before the file is replaced, so a save that went wrong in the
    // designer's eyes (not only on disk) can be taken back by hand.
    if (engine::FileSystem::Exists(path)) {
        const std::optional<std::string> old = engine::FileSystem::ReadText(path);
        if (!old) {
            error = "cannot read " + path + " to keep it as " + path + ".bak";
            return false;
        }
        if (!engine::FileSystem::WriteText(path + ".bak", *old)) {
            error = "cannot write " + path + ".bak";
            return false;
        }
    }
    if (!engine::FileSystem::WriteText(path, game::LevelShapeLoader::ToFileText(records))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace editor
