/*
 * Keeps level progress, prop counts and the guide flag, with the preferences store as the
 * authority. Operations on levels and props first refresh their copy from the store, then read or
 * change it, and changes are written back at once. The level records are parsed again only when
 * the store's revision for their key has moved, while the prop counts are read on every call.
 * Missing or unreadable records are replaced by first-run values, which are stored straight away.
 */
#include "game/progress/LocalDataMgr.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefsHelper.h"

namespace game {
namespace {

// Levels come in groups of six, with a box at the third and the sixth level of each.
constexpr int LEVELS_PER_GROUP = 6;
constexpr int FIRST_BOX_OFFSET = 3;
constexpr int SECOND_BOX_OFFSET = 6;

// Level 1 starts with the same default item that AddPassingItem gives a newly unlocked level.
OrderedIntMap<RecordItem> FirstRunRecords() {
    OrderedIntMap<RecordItem> records;
    records.Add(1, RecordItem{});
    return records;
}

PropNumRecordItem FirstRunProps() {
    return PropNumRecordItem{LocalDataMgr::FIRST_RUN_PROP_NUM, LocalDataMgr::FIRST_RUN_PROP_NUM};
}

// Prop counts have no bounds; a count pushed past the integer range wraps rather than being
// undefined.
int AddWrapping(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }

}  // namespace

LocalDataMgr::LocalDataMgr() {
    // A first run starts in the guide and stores that at once, so later runs take the other
    // branch. The flag is not read from the store again after this; SetIsInGuider keeps both in
    // step.
    if (!PrefsHelper::HasKey(IS_IN_GUIDER_KEY)) {
        mIsInGuider = true;
        PrefsHelper::SaveBool(IS_IN_GUIDER_KEY, true);
    } else {
        mIsInGuider = PrefsHelper::GetBool(IS_IN_GUIDER_KEY, false);
    }
}

void LocalDataMgr::SetIsInGuider(bool value) {
    mIsInGuider = value;
    PrefsHelper::SaveBool(IS_IN_GUIDER_KEY, value);
}

void LocalDataMgr::RefreshDictRecordItem() {
    // Revision 0 stands for nothing usable held and forces a read. Otherwise an equal revision
    // means the stored text has not changed since it was last read or written here, so parsing it
    // again is skipped.
    if (m_dictRevision != 0 && m_dictRevision == engine::PlayerPrefs::Revision(LEVEL_PASS_RECORD_KEY)) return;
    if (!PrefsHelper::HasKey(LEVEL_PASS_RECORD_KEY)) PrefsHelper::SaveObj(LEVEL_PASS_RECORD_KEY, FirstRunRecords());
    auto loaded = PrefsHelper::GetObj<OrderedIntMap<RecordItem>>(LEVEL_PASS_RECORD_KEY);
    if (!loaded) {
        // The unreadable text is set aside; progress starts over rather than stopping the game.
        loaded = FirstRunRecords();
        PrefsHelper::SaveObj(LEVEL_PASS_RECORD_KEY, *loaded);
    }
    dictRecordItem = std::move(*loaded);
    // Taken after any save above, so that this object's own write does not look like an outside
    // change on the next call.
    m_dictRevision = engine::PlayerPrefs::Revision(LEVEL_PASS_RECORD_KEY);
}

void LocalDataMgr::RefreshPropNumRecordItem() {
    if (!PrefsHelper::HasKey(PROP_NUM_RECORD_KEY)) PrefsHelper::SaveObj(PROP_NUM_RECORD_KEY, FirstRunProps());
    auto loaded = PrefsHelper::GetObj<PropNumRecordItem>(PROP_NUM_RECORD_KEY);
    if (!loaded) {
        loaded = FirstRunProps();
        PrefsHelper::SaveObj(PROP_NUM_RECORD_KEY, *loaded);
    }
    propNumRecordItem = *loaded;
}

void LocalDataMgr::StoreDictRecordItem() {
    const uint64_t before = engine::PlayerPrefs::Revision(LEVEL_PASS_RECORD_KEY);
    PrefsHelper::SaveObj(LEVEL_PASS_RECORD_KEY, dictRecordItem);
    const uint64_t after = engine::PlayerPrefs::Revision(LEVEL_PASS_RECORD_KEY);
    // What was just written is what is held. A write that failed left the store's old text and
    // the revision where it was: the next operation reads the old text back, as the store has it.
    m_dictRevision = after != before ? after : 0;
}
void LocalDataMgr::StorePropNumRecordItem() const { PrefsHelper::SaveObj(PROP_NUM_RECORD_KEY, propNumRecordItem); }

PropNumRecordItem LocalDataMgr::GetPropNumRecordItem() {
    RefreshPropNumRecordItem();
    return propNumRecordItem;
}

void LocalDataMgr::ChangeRearrangeNum(int iNum) {
    // Refreshing first makes the change add to the stored count and not to a stale copy. A
    // negative iNum takes props away.
    RefreshPropNumRecordItem();
    propNumRecordItem.iRearrangeNum = AddWrapping(propNumRecordItem.iRearrangeNum, iNum);
    StorePropNumRecordItem();
}

void LocalDataMgr::ChangeGoldFingerNum(int iNum) {
    RefreshPropNumRecordItem();
    propNumRecordItem.iEliminateNum = AddWrapping(propNumRecordItem.iEliminateNum, iNum);
    StorePropNumRecordItem();
}

int LocalDataMgr::GetDictRecordItemSize() {
    RefreshDictRecordItem();
    return dictRecordItem.Count();
}

std::optional<RecordItem> LocalDataMgr::GetCurRecordItem(int iLevelID) {
    RefreshDictRecordItem();
    const RecordItem* item = dictRecordItem.Find(iLevelID);
    if (!item) return std::nullopt;
    return *item;
}

// An empty item means a level without a record. IsPassing alone decides between the other two
// states; IsPassed is not consulted.
std::string LocalDataMgr::GetItemState(const std::optional<RecordItem>& item) {
    if (!item) return STATE_NOT_PASSED;
    return item->IsPassing ? STATE_PASSING : STATE_PASSED;
}

// Returns the first level marked as passing in the map's order, or -1 when there is none.
int LocalDataMgr::GetIsPassingID() {
    RefreshDictRecordItem();
    for (const auto& [levelId, item] : dictRecordItem)
        if (item.IsPassing) return levelId;
    return -1;
}

// iLevelID is the level being unlocked, while iStarNum belongs to the level just won, the one
// before it. AddPassingItem(5, 3) marks level 4 as passed with 3 stars and then adds level 5 with
// a default item.
void LocalDataMgr::AddPassingItem(int iLevelID, int iStarNum) {
    RefreshDictRecordItem();
    if (dictRecordItem.Contains(iLevelID)) {
        // Only a win on the frontier may add a level; anything else would leave two frontiers.
        engine::Log::Error("level " + std::to_string(iLevelID) + " is already unlocked; the win is not recorded twice");
        return;
    }
    for (auto& [levelId, won] : dictRecordItem) {
        if (iLevelID != levelId + 1) continue;
        won.IsPassed = true;
        won.IsPassing = false;
        won.iStarNum = iStarNum;
    }
    dictRecordItem.Add(iLevelID, RecordItem{});
    StoreDictRecordItem();
}

void LocalDataMgr::ChangeStarNum(int iLevelID, int iStarNum) {
    RefreshDictRecordItem();
    // Sets the stars outright, so a lower number replaces a higher one. A level without a record
    // changes nothing, though the records are still written.
    if (RecordItem* item = dictRecordItem.Find(iLevelID)) item->iStarNum = iStarNum;
    StoreDictRecordItem();
}

void LocalDataMgr::ChangeBoxStateToOpen(int iLevelID) {
    RefreshDictRecordItem();
    if (RecordItem* item = dictRecordItem.Find(iLevelID)) item->IsBoxOpen = true;
    StoreDictRecordItem();
}

std::array<std::string, 2> LocalDataMgr::GetBoxState(int iLevelID) {
    RefreshDictRecordItem();
    // Integer division truncates toward zero, so level 0 belongs to the first group too.
    const int groupStart = (iLevelID - 1) / LEVELS_PER_GROUP * LEVELS_PER_GROUP;
    // Level 7 gives groupStart 6 / 6 * 6 = 6 and boxes at levels 9 and 12. Level 6 gives 5 / 6 * 6
    // = 0 and boxes at 3 and 6, so the last level of a group stays in it.
    const std::array<int, 2> boxLevels = {groupStart + FIRST_BOX_OFFSET, groupStart + SECOND_BOX_OFFSET};
    std::array<std::string, 2> states = {BOX_NOT_ACTIVE, BOX_NOT_ACTIVE};
    for (std::size_t box = 0; box < boxLevels.size(); ++box) {
        // A box counts as active as soon as its level has a record, whether or not that level has
        // been won; without one it keeps the initial BOX_NOT_ACTIVE.
        if (const RecordItem* item = dictRecordItem.Find(boxLevels[box])) states[box] = item->IsBoxOpen ? BOX_OPEN : BOX_CLOSE;
    }
    return states;
}

}  // namespace game
