#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/LevelDataModel.h"

namespace editor {

// The editor's "Save": the last dealt result becomes the level's record in the chosen file,
// replacing a record of the same id, and the whole file is written again sorted by id.
class LevelSaver {
public:
    // What the editor holds when "Save" is pressed.
    struct Input {
        int iLevelID = 1;
        int iCountDownTime = 200;
        int iTipCount = 10;
        int iRefreshCount = 10;
        int iPropCount = 10;
        int iDisLevel = 1;
        int disLevelCount = 8;
        std::vector<game::LevelDataModel::Cell> listFinalCardPos;
        std::vector<int> listCardColor;
        // Set 0's pair counts by count-input name, in the order they were entered.
        std::vector<std::pair<std::string, int>> dictAllCardNumInput;
    };

    // The record a save writes. Set 0's counts follow whatever the work list `listAllCardNum`
    // still holds (the dealing empties it, so normally they stand alone).
    static game::LevelDataModel MakeRecord(const Input& in, std::vector<int>& listAllCardNum);

    // Puts the record into `records` (sorted by id) and writes the file at `path`. Refused with
    // a reason, touching nothing, when nothing was dealt or the cells and pictures differ in
    // number. When writing fails the record stays in `records`, the file stays as it was and
    // `error` says why. On success the work lists are emptied.
    static bool SaveCurLevelData(const Input& in, const std::string& path, std::vector<game::LevelDataModel>& records,
                                 std::vector<int>& listAllCardNum, std::string& error);
};

}  // namespace editor
