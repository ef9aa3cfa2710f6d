/*
 * Forwards a level's row lookup to the table held by DataManager.
 */
#include "game/progress/ExcelDataMgr.h"

#include "game/progress/DataManager.h"

namespace game {

const chapterItem* ExcelDataMgr::GetConfigTableDataByID(int iID) const {
    return DataManager::Ins().GetChapterItemByID(iID);
}

}  // namespace game
