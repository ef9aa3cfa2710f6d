#include "editor/EditorDynamicData.h"

#include <filesystem>

#include "editor/LevelFile.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace editor {

const game::LevelDataModel* EditorDynamicData::GetDataByID(int id) const {
    for (const auto& record : listLevelDatas)
        if (record.id == id) return &record;
    return nullptr;
}

bool EditorDynamicData::ChooseFile(const std::string& path, std::string& error) {
    error.clear();
    if (path.empty()) return false;
    LevelFile::ReadResult read = LevelFile::Read(path);
    if (!read.ok) {
        error = read.error;
        engine::Log::Error(error);
        return false;
    }
    if (!engine::FileSystem::Exists(path) && !engine::FileSystem::WriteText(path, "")) {
        error = "cannot create " + path;
        engine::Log::Error(error);
        return false;
    }
    JsonFilePath = path;
    JsonFileName = std::filesystem::path(path).filename().string();
    listLevelDatas = std::move(read.records);
    engine::Log::Info(JsonFilePath);
    engine::Log::Info(JsonFileName);
    return true;
}

}  // namespace editor
