#include "editor/LevelSaver.h"

#include <algorithm>

#include "editor/LevelFile.h"
#include "engine/core/Log.h"

namespace editor {

game::LevelDataModel LevelSaver::MakeRecord(const Input& in, std::vector<int>& listAllCardNum) {
    for (const auto& [name, pairs] : in.dictAllCardNumInput) listAllCardNum.push_back(pairs);
    game::LevelDataModel record;
    record.id = in.iLevelID;
    record.tipCount = in.iTipCount;
    record.allTime = in.iCountDownTime;
    record.refreshCount = in.iRefreshCount;
    record.shapePos = in.listFinalCardPos;
    record.shapePosColor = in.listCardColor;
    record.allCard3DNum = listAllCardNum;
    record.disLevel = in.iDisLevel;
    record.allDisLevel = in.disLevelCount;
    record.propNum = in.iPropCount;
    return record;
}

bool LevelSaver::SaveCurLevelData(const Input& in, const std::string& path, std::vector<game::LevelDataModel>& records,
                                  std::vector<int>& listAllCardNum, std::string& error) {
    error.clear();
    // Saving without a dealt result would write a level of no blocks over the designer's one.
    if (in.listFinalCardPos.empty()) {
        error = "nothing to save: deal the pictures first";
    } else if (in.listFinalCardPos.size() != in.listCardColor.size()) {
        error = "nothing to save: the dealt result has " + std::to_string(in.listFinalCardPos.size()) + " cells but " +
                std::to_string(in.listCardColor.size()) + " pictures";
    } else if (path.empty()) {
        error = "nothing to save into: choose a level file first";
    }
    if (!error.empty()) {
        engine::Log::Warning(error);
        return false;
    }

    const game::LevelDataModel record = MakeRecord(in, listAllCardNum);
    const std::string recordText = record.ToJsonText();
    const auto same = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.id == record.id; });
    if (same != records.end()) records.erase(same);
    records.push_back(record);
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.id < b.id; });

    if (!LevelFile::Write(path, records, error)) {
        engine::Log::Error("level " + std::to_string(record.id) + " not saved: " + error);
        return false;
    }
    engine::Log::Info(recordText);
    listAllCardNum.clear();
    return true;
}

}  // namespace editor
