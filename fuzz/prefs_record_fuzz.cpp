// libFuzzer target for the progress records read back from the preferences store: whatever text
// a damaged or edited store holds under a record's key, reading it gives a record or the default
// (the text moved aside), never a crash or an exception out of the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/ChapterRecordStruct.h"
#include "game/progress/GameModel.h"
#include "game/progress/LocalDataMgr.h"
#include "game/progress/OrderedIntMap.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress/PropNumRecordItem.h"
#include "game/progress/RecordItem.h"

namespace {

template <class T>
void ReadBack(const char* key, const std::string& text) {
    game::PrefsHelper::SaveString(key, text);
    const auto record = game::PrefsHelper::GetObj<T>(key);
    // What was read is stored again as the game would after a change, and read once more.
    if (record) {
        game::PrefsHelper::SaveObj(key, *record);
        game::PrefsHelper::GetObj<T>(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (engine::Log::SetQuiet(true), engine::PlayerPrefs::UseInMemory(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadBack<game::OrderedIntMap<game::RecordItem>>(game::LocalDataMgr::LEVEL_PASS_RECORD_KEY, text);
    ReadBack<game::PropNumRecordItem>(game::LocalDataMgr::PROP_NUM_RECORD_KEY, text);
    ReadBack<game::ChapterRecordStruct>(game::GameModel::CHAPTER_RECORD_KEY, text);
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
