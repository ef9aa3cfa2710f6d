#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/messaging/Singleton.h"
#include "game/progress/OrderedIntMap.h"
#include "game/progress/PropNumRecordItem.h"
#include "game/progress/RecordItem.h"

namespace game {

// The player's progress through the levels, the treasure boxes, the prop stock and the tutorial
// flag, all kept in the preferences store.
//
// The store is the source of truth: every change writes the whole record back before returning,
// so nothing is lost to a crash. The level record is parsed once and then kept: an operation
// reads it again only when the stored text changed behind it (the store's revision of the key
// moved), so a level list showing many items over a long record parses nothing. The prop record
// is small and read afresh. A stored record that cannot be read is set aside (see PrefsHelper)
// and play goes on from the first-run record, which is stored at once.
class LocalDataMgr : public Vudura::Singleton<LocalDataMgr> {
public:
    static constexpr const char* IS_IN_GUIDER_KEY = "IsInGuider";
    static constexpr const char* LEVEL_PASS_RECORD_KEY = "LevelPassRecord";
    static constexpr const char* PROP_NUM_RECORD_KEY = "PropNumRecord";
    // A fresh install starts with this many of each prop.
    static constexpr int FIRST_RUN_PROP_NUM = 5;

    // A level's state as the level list shows it.
    static constexpr const char* STATE_NOT_PASSED = "notPassed";
    static constexpr const char* STATE_PASSING = "passing";
    static constexpr const char* STATE_PASSED = "passed";
    // A treasure box's state.
    static constexpr const char* BOX_NOT_ACTIVE = "NotActive";
    static constexpr const char* BOX_CLOSE = "close";
    static constexpr const char* BOX_OPEN = "open";

    // Level id -> record, for levels 1..frontier in the order they were unlocked.
    OrderedIntMap<RecordItem> dictRecordItem;
    PropNumRecordItem propNumRecordItem;
    bool mIsInGuider = true;

    // True until the guided first level is finished; the setter stores at once.
    bool IsInGuider() const { return mIsInGuider; }
    void SetIsInGuider(bool value);

    void RefreshDictRecordItem();
    void RefreshPropNumRecordItem();

    PropNumRecordItem GetPropNumRecordItem();
    // iNum < 0 spends. Not clamped: the screens check the shown count before spending.
    void ChangeRearrangeNum(int iNum);
    void ChangeGoldFingerNum(int iNum);

    // Unlocked levels.
    int GetDictRecordItemSize();
    // A copy of the level's record; empty while the level is locked.
    std::optional<RecordItem> GetCurRecordItem(int iLevelID);
    static std::string GetItemState(const std::optional<RecordItem>& item);
    // The frontier level; -1 when no record is passing.
    int GetIsPassingID();

    // The frontier level iLevelID - 1 was won with iStarNum stars: it becomes passed and
    // iLevelID the new frontier (with no upper bound). iLevelID must not have a record yet.
    void AddPassingItem(int iLevelID, int iStarNum);
    // Both change only a level that has a record, and store the map either way.
    void ChangeStarNum(int iLevelID, int iStarNum);
    void ChangeBoxStateToOpen(int iLevelID);
    // The states of the two boxes of iLevelID's group of six (on its 3rd and 6th level).
    std::array<std::string, 2> GetBoxState(int iLevelID);

private:
    friend class Vudura::Singleton<LocalDataMgr>;
    LocalDataMgr();
    ~LocalDataMgr() = default;

    void StoreDictRecordItem();
    void StorePropNumRecordItem() const;

    // The store's revision of the level record that dictRecordItem holds; 0: not loaded.
    uint64_t m_dictRevision = 0;
};

}  // namespace game
