#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/messaging/Singleton.h"
#include "game/core/LevelDataModel.h"

namespace editor {

// What the two editor scenes share: the chosen file with its records, the level being edited,
// the tool that is on and the cell of the last grid click. It outlives both scenes.
class EditorDynamicData : public Vudura::Singleton<EditorDynamicData> {
public:
    // "Sample", "Brush" or empty.
    std::string checkObject;
    std::array<int, 3> iCard3DPos{0, 0, 0};
    int iLevelID = 1;
    int iCheckerBoardNum = 0;
    std::string JsonFileName;
    std::string JsonFilePath;
    std::vector<game::LevelDataModel> listLevelDatas;

    // The first record with that id, or null.
    const game::LevelDataModel* GetDataByID(int id) const;

    // Takes the file at `path` with its records. An empty path (a cancelled choice) and a file
    // that cannot be read as level records keep the previous file and records; the second
    // also says why in `error`. A path where no file is yet is created empty, so the first
    // save has a file to write.
    bool ChooseFile(const std::string& path, std::string& error);
};

}  // namespace editor
