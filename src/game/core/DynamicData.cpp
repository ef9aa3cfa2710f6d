/*
 * Looks up level records by id or position and replaces the whole list on a load. Both loads take
 * their records from LevelShapeLoader.
 */
#include "game/core/DynamicData.h"

#include "game/core/LevelShapeLoader.h"

namespace game {

const LevelDataModel* DynamicData::getDataByID(int iID) const {
    // Ids need not match positions, so this scans the list.
    for (const auto& level : modelShapes) {
        if (level.id == iID) return &level;
    }
    return nullptr;
}

const LevelDataModel* DynamicData::getCurLevelData() const { return getDataByID(m_iLevelID); }

const LevelDataModel* DynamicData::getDataByIndedx(int iIndex) const {
    // Checked before the cast, which would turn -1 into a huge index.
    if (iIndex < 0 || iIndex >= getModelShapeListSize()) return nullptr;
    return &modelShapes[static_cast<std::size_t>(iIndex)];
}

int DynamicData::getModelShapeListSize() const { return static_cast<int>(modelShapes.size()); }

void DynamicData::LoadFromText(std::string_view text, std::string_view sourceName) {
    modelShapes = LevelShapeLoader::Parse(text, sourceName);
}

void DynamicData::LoadFromFile(const std::string& path) { modelShapes = LevelShapeLoader::LoadFile(path); }

}  // namespace game
