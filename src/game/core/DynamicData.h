#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "framework/messaging/Singleton.h"
#include "game/core/LevelDataModel.h"

namespace engine {
class GameObject;
}

namespace game {

// The game state every gameplay screen reads: the level on the board, the loaded level shapes,
// the level's clock and the gameplay flags. One instance for the whole run (Ins); each field is
// written by whoever owns the moment it describes.
class DynamicData : public Vudura::Singleton<DynamicData> {
public:
    // Placement-animation variant 1..4, chosen on the debug panel.
    int iAnimID = 1;
    // Remaining fraction of the level's time, written by the HUD clock each tick.
    float fRatio = 0.f;
    // Container eliminated blocks are moved under; set by the HUD when it is built.
    engine::Ref<engine::GameObject> destroyArea;
    engine::Ref<engine::GameObject> blackHole;
    // False from the start of a board set-up until its entry turn ends; the props need it.
    bool bIsStartGame = false;
    // Set from a won level until the victory screen shows; the in-game settings button waits.
    bool bIsSetting = false;
    // Locks the victory screen's buttons during its treasure-box animation.
    bool bIsGameVictoryBtn = false;
    // Tuning values, changeable from the debug panel.
    float fRotateSpeed = 0.5f;     // degrees per pixel of drag
    float fRotateFinSpeed = 0.5f;  // degrees per pixel of the release frame, capped at 180
    float fDistance = 0.2f;        // least pixels in a frame for that frame to turn the board
    float fScale = 0.35f;
    float fScaleTime = 0.2f;  // seconds of an eliminated block's shrink
    float fDownForce = 20.f;
    // True while a shuffle moves blocks; picking and props wait for it.
    bool bIsRearranging = false;
    // Tutorial step 1..6.
    int GuideStepIndex = 0;

    // The first record with that id, in list order; null when none has it. The pointer lives
    // until the list is replaced.
    const LevelDataModel* getDataByID(int iID) const;
    const LevelDataModel* getCurLevelData() const;
    // The record at that position; null outside 0..count-1.
    const LevelDataModel* getDataByIndedx(int iIndex) const;
    int getModelShapeListSize() const;

    // Replaces the level list with the checked records of a shape file's text; the source name
    // goes into the log lines.
    void LoadFromText(std::string_view text, std::string_view sourceName);
    void LoadFromFile(const std::string& path);

    // Id of the level on the board; 0 while the tutorial board is shown.
    int LevelID() const { return m_iLevelID; }
    void SetLevelID(int id) { m_iLevelID = id; }
    // Total seconds of the level being played.
    int allTime() const { return m_allTime; }
    void SetAllTime(int seconds) { m_allTime = seconds; }
    // A gold finger is armed: the next valid pick removes a pair.
    bool bIsGoldFinger() const { return m_bIsGoldFinger; }
    void SetBIsGoldFinger(bool armed) { m_bIsGoldFinger = armed; }
    // All level records, in file order.
    const std::vector<LevelDataModel>& ModelShapes() const { return modelShapes; }
    void SetModelShapes(std::vector<LevelDataModel> shapes) { modelShapes = std::move(shapes); }
    engine::Ref<engine::GameObject> card3DMgr() const { return m_card3DMgr; }
    void SetCard3DMgr(engine::Ref<engine::GameObject> mgr) { m_card3DMgr = std::move(mgr); }

private:
    friend class Vudura::Singleton<DynamicData>;
    DynamicData() = default;
    ~DynamicData() = default;

    int m_iLevelID = 1;
    std::vector<LevelDataModel> modelShapes;
    engine::Ref<engine::GameObject> m_card3DMgr;
    int m_allTime = 0;
    bool m_bIsGoldFinger = false;
};

}  // namespace game
