#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/i18n/Tr.h"
#include "framework/messaging/Singleton.h"
#include "game/progress/ChapterRecordItem.h"
#include "game/progress/ChapterRecordStruct.h"
#include "game/progress/OrderedIntMap.h"
#include "game/progress/chapterItem.h"

namespace game {

// Progress by chapter (best time, stars and a passed flag per level of a chapter), the player's
// settings and the chapter names.
//
// The level list and the screens keep progress through LocalDataMgr; this model serves the
// chapter-based rule sets. Results only ever improve and are stored whole on every change. The
// settings live only in the preferences store: every getter reads it, every setter writes it.
class GameModel : public Vudura::Singleton<GameModel> {
public:
    static constexpr const char* CHAPTER_RECORD_KEY = "KovARINChapterRecord";
    static constexpr const char* SOUND_OPEN_KEY = "KovarinSoundTurn";
    static constexpr const char* VITATION_OPEN_KEY = "KovarinVitationTurn";
    static constexpr const char* MUSIC_OPEN_KEY = "KovaMusicTurn";
    static constexpr const char* HINT_COUNT_KEY = "KovarinHintCount";
    static constexpr const char* BACK_OUT_COUNT_KEY = "KovarinBackOutCount";
    static constexpr const char* CARD_SIZE_KEY = "KovarinCardSize";
    static constexpr const char* CARD_SKIN_KEY = "KovarinCardSkin";
    // A fresh install's hint and undo allowance.
    static constexpr int DEFAULT_HINT_COUNT = 10;
    static constexpr int DEFAULT_BACK_OUT_COUNT = 10;

    static constexpr std::array<const char*, 23> mChapterName = {
        engine::TrId("康乃馨"), engine::TrId("红蔷薇"), engine::TrId("月季花"), engine::TrId("矢车菊"),
        engine::TrId("红蔷薇"), engine::TrId("白蜡花"), engine::TrId("三色堇"), engine::TrId("铃兰花"),
        engine::TrId("海棠花"), engine::TrId("牡丹花"), engine::TrId("百合花"), engine::TrId("郁金香"),
        engine::TrId("木兰花"), engine::TrId("迎春花"), engine::TrId("君子兰"), engine::TrId("彼岸花"),
        engine::TrId("天兰葵"), engine::TrId("天兰葵"), engine::TrId("风信子"), engine::TrId("桔梗"),
        engine::TrId("金铃花"), engine::TrId("海棠花"), engine::TrId("海芋花")};

    // Chapter number -> its rows of the chapter table, filled by whoever groups the table into
    // chapters; empty until then, which loading copes with.
    OrderedIntMap<std::vector<chapterItem>> mChapterData;
    ChapterRecordStruct mChapterRecordData;

    void Init();
    // Loads the stored results and gives every chapter of mChapterData an entry; stores nothing.
    void InitChapterRecord();
    // Merges one result: a known level keeps the better time and stars (and becomes passed once
    // passed); a new level is added in level order. A chapter without an entry drops it.
    void UpdateRecord(const ChapterRecordItem& chapteritem);
    std::optional<ChapterRecordItem> GetChapterRecordItem(int chapter, int customs);
    // Whether the level has a result at all, passed or not.
    bool IsPassed(int chapter, int customs);
    // The smallest level number missing from the run 1, 2, 3, ... of the chapter's results.
    int getCustoms(int chapter);
    // 0 for a chapter without an entry.
    int getChapterStar(int chapter);
    int GetAllStar();
    void InitConfig() {}

    bool SoundOpen() const;
    void SetSoundOpen(bool value);
    bool VitationOpen() const;  // vibration
    void SetVitationOpen(bool value);
    bool MusicOpen() const;
    void SetMusicOpen(bool value);
    int HintCount() const;
    void SetHintCount(int value);
    int BackOutCount() const;
    void SetBackOutCount(int value);
    bool CardSize() const;
    void SetCardSize(bool value);
    bool CardSkin() const;
    void SetCardSkin(bool value);
    // Not stored: counting starts off in every run.
    bool StarCounting() const { return m_starCounting; }
    void SetStarCounting(bool value) { m_starCounting = value; }

private:
    friend class Vudura::Singleton<GameModel>;
    GameModel();
    ~GameModel();

    // The records are loaded on first use when Init has not run, so a result recorded early is
    // merged into the stored ones instead of replacing them.
    void EnsureLoaded();
    const ChapterRecordItemStruct* FindChapter(int chapter) const;

    bool m_loaded = false;
    bool m_starCounting = false;
};

}  // namespace game
