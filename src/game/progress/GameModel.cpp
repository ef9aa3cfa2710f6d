/*
 * Holds the chapter results in memory, backed by the preferences store, and passes the settings
 * straight through to that store. Results are loaded by Init or by the first method that needs
 * them, and UpdateRecord merges into them and writes the whole set back. Chapter entries come from
 * the stored text and from mChapterData at load time, and a result for a chapter in neither is
 * dropped. mChapterData therefore has to be filled before the first load for new chapters to
 * count.
 */
#include "game/progress/GameModel.h"

#include <algorithm>
#include <utility>

#include "game/progress/PrefsHelper.h"

namespace game {
namespace {

// A setting reads as its default on a fresh install, and the default is stored at once so the
// store shows every setting the game has used.
bool ReadBoolSetting(const char* key, bool defaultValue) {
    // Because of this branch the const getters below can write to the store on their first call.
    if (!PrefsHelper::HasKey(key)) {
        PrefsHelper::SaveBool(key, defaultValue);
        return defaultValue;
    }
    return PrefsHelper::GetBool(key, defaultValue);
}

int ReadIntSetting(const char* key, int defaultValue) {
    if (!PrefsHelper::HasKey(key)) {
        PrefsHelper::SaveInt(key, defaultValue);
        return defaultValue;
    }
    return PrefsHelper::GetInt(key, defaultValue);
}

}  // namespace

GameModel::GameModel() = default;
GameModel::~GameModel() = default;

void GameModel::Init() { InitChapterRecord(); }

void GameModel::InitChapterRecord() {
    // An unreadable stored text is set aside by GetObj and play goes on from no results; the
    // empty set is not written, so the first new result is what replaces it.
    ChapterRecordStruct loaded = PrefsHelper::GetObj<ChapterRecordStruct>(CHAPTER_RECORD_KEY).value_or(ChapterRecordStruct{});
    // Adds what is missing and removes nothing: a stored chapter that mChapterData does not list
    // keeps its results, though only listed chapters are sorted here.
    for (const auto& [chapter, rows] : mChapterData) {
        if (ChapterRecordItemStruct* entry = loaded.recordDict.Find(chapter)) {
            entry->SortByCustoms();
        } else {
            loaded.recordDict.Add(chapter, ChapterRecordItemStruct{chapter, {}});
        }
    }
    mChapterRecordData = std::move(loaded);
    m_loaded = true;
}

// Loads at most once, whereas calling Init or InitChapterRecord directly reads the store again and
// replaces what is held.
void GameModel::EnsureLoaded() {
    if (!m_loaded) InitChapterRecord();
}

const ChapterRecordItemStruct* GameModel::FindChapter(int chapter) const {
    return mChapterRecordData.recordDict.Find(chapter);
}

void GameModel::UpdateRecord(const ChapterRecordItem& chapteritem) {
    EnsureLoaded();
    ChapterRecordItemStruct* entry = mChapterRecordData.recordDict.Find(chapteritem.mChapter);
    // Leaves before the save, so a dropped result does not touch the store either.
    if (!entry) return;
    auto same = std::find_if(entry->mList.begin(), entry->mList.end(), [&](const ChapterRecordItem& kept) {
        return kept.mChapter == chapteritem.mChapter && kept.mCustoms == chapteritem.mCustoms;
    });
    if (same != entry->mList.end()) {
        // Time and stars improve independently. A kept time of 50 with 2 stars, offered 60 with 3
        // stars, becomes 50 with 3 stars.
        if (chapteritem.mBestTime < same->mBestTime) same->mBestTime = chapteritem.mBestTime;
        if (chapteritem.mStar > same->mStar) same->mStar = chapteritem.mStar;
        // A level once passed stays passed; a later failed try must not hide the pass either.
        if (chapteritem.mIsPass) same->mIsPass = true;
    } else {
        // A first result is taken as it is, even when the level was not passed.
        entry->mList.push_back(chapteritem);
    }
    // push_back puts a new level at the end, so the order is restored before the list is stored.
    // Both steps also run when nothing improved.
    entry->SortByCustoms();
    PrefsHelper::SaveObj(CHAPTER_RECORD_KEY, mChapterRecordData);
}

// Returns a copy, so changing it does not alter the record; results go in through UpdateRecord.
std::optional<ChapterRecordItem> GameModel::GetChapterRecordItem(int chapter, int customs) {
    EnsureLoaded();
    const ChapterRecordItemStruct* entry = FindChapter(chapter);
    if (!entry) return std::nullopt;
    for (const ChapterRecordItem& item : entry->mList)
        if (item.mChapter == chapter && item.mCustoms == customs) return item;
    return std::nullopt;
}

bool GameModel::IsPassed(int chapter, int customs) { return GetChapterRecordItem(chapter, customs).has_value(); }

int GameModel::getCustoms(int chapter) {
    EnsureLoaded();
    ChapterRecordItemStruct* entry = mChapterRecordData.recordDict.Find(chapter);
    if (!entry) return 1;
    // The count below compares positions with level numbers, so it is only right on a sorted list.
    entry->SortByCustoms();
    // Position i must hold level i + 1 for the run to go on. With levels 1, 2 and 4 it stops at i
    // = 2, where 4 is found instead of 3, and the result is 3. An empty list gives 1.
    int i = 0;
    while (i < static_cast<int>(entry->mList.size()) && entry->mList[static_cast<std::size_t>(i)].mCustoms == i + 1) ++i;
    return i + 1;
}

int GameModel::getChapterStar(int chapter) {
    EnsureLoaded();
    const ChapterRecordItemStruct* entry = FindChapter(chapter);
    if (!entry) return 0;
    int stars = 0;
    for (const ChapterRecordItem& item : entry->mList) stars += item.mStar;
    return stars;
}

int GameModel::GetAllStar() {
    EnsureLoaded();
    int stars = 0;
    // getChapterStar calls EnsureLoaded again, but the records are already loaded by now, so the
    // map is not replaced while this loop walks it.
    for (const auto& [chapter, entry] : mChapterRecordData.recordDict) stars += getChapterStar(chapter);
    return stars;
}

bool GameModel::SoundOpen() const { return ReadBoolSetting(SOUND_OPEN_KEY, true); }
void GameModel::SetSoundOpen(bool value) { PrefsHelper::SaveBool(SOUND_OPEN_KEY, value); }
bool GameModel::VitationOpen() const { return ReadBoolSetting(VITATION_OPEN_KEY, true); }
void GameModel::SetVitationOpen(bool value) { PrefsHelper::SaveBool(VITATION_OPEN_KEY, value); }
bool GameModel::MusicOpen() const { return ReadBoolSetting(MUSIC_OPEN_KEY, true); }
void GameModel::SetMusicOpen(bool value) { PrefsHelper::SaveBool(MUSIC_OPEN_KEY, value); }
int GameModel::HintCount() const { return ReadIntSetting(HINT_COUNT_KEY, DEFAULT_HINT_COUNT); }
// No range is applied: zero and negative counts are stored as given.
void GameModel::SetHintCount(int value) { PrefsHelper::SaveInt(HINT_COUNT_KEY, value); }
int GameModel::BackOutCount() const { return ReadIntSetting(BACK_OUT_COUNT_KEY, DEFAULT_BACK_OUT_COUNT); }
void GameModel::SetBackOutCount(int value) { PrefsHelper::SaveInt(BACK_OUT_COUNT_KEY, value); }
bool GameModel::CardSize() const { return ReadBoolSetting(CARD_SIZE_KEY, true); }
void GameModel::SetCardSize(bool value) { PrefsHelper::SaveBool(CARD_SIZE_KEY, value); }
bool GameModel::CardSkin() const { return ReadBoolSetting(CARD_SKIN_KEY, true); }
void GameModel::SetCardSkin(bool value) { PrefsHelper::SaveBool(CARD_SKIN_KEY, value); }

}  // namespace game
