/*
 * Reads the designers' chapter table from the resources and looks up rows by level id. LoadAll
 * fetches and parses the bytes through Load and has ChapterSerializer build the table that
 * GetChapterItemByID searches.
 */
#include "game/progress/DataManager.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/serial/NrbfReader.h"
#include "game/progress/ChapterSerializer.h"

namespace game {

std::unique_ptr<engine::NrbfGraph> DataManager::Load(const std::string& name) {
    engine::Resources* resources = engine::Resources::Current();
    if (!resources) return nullptr;
    auto bytes = resources->LoadBytes(RESOURCE_FOLDER + name);
    if (!bytes) return nullptr;
    return engine::NrbfReader().Read(*bytes);
}

void DataManager::LoadAll() {
    // Cleared first, so a failed load leaves null and not the previous table. Row pointers handed
    // out earlier are invalid from here on.
    p_chapter.reset();
    std::unique_ptr<engine::NrbfGraph> graph = Load(CHAPTER_NAME);
    if (graph) p_chapter = ChapterSerializer::FromGraph(*graph);
}

const chapterItem* DataManager::GetChapterItemByID(int id) const {
    if (p_chapter) {
        auto it = p_chapter->Dict.find(id);
        if (it != p_chapter->Dict.end()) return &it->second;
    }
    engine::Log::Error("can't find the id " + std::to_string(id) + " in chapter");
    return nullptr;
}

}  // namespace game
