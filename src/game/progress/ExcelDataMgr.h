#pragma once

#include "framework/messaging/Singleton.h"
#include "game/progress/chapterItem.h"

namespace game {

// The one door through which the game reads the designers' tables.
class ExcelDataMgr : public Vudura::Singleton<ExcelDataMgr> {
public:
    // The level's chapter row; null (logged) when the table has none.
    const chapterItem* GetConfigTableDataByID(int iID) const;
};

}  // namespace game
