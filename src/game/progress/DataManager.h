#pragma once

#include <memory>
#include <string>

#include "engine/serial/NrbfGraph.h"
#include "framework/messaging/Singleton.h"
#include "game/progress/chapter.h"

namespace game {

// Holds the designers' tables, loaded once at start-up from the built-in resources under
// "BinConfigData/".
class DataManager : public Vudura::Singleton<DataManager> {
public:
    static constexpr const char* RESOURCE_FOLDER = "BinConfigData/";
    static constexpr const char* CHAPTER_NAME = "chapter";

    // The loaded table; null before LoadAll or when the resource held no chapter table.
    std::unique_ptr<chapter> p_chapter;

    // The object graph stored in the resource "BinConfigData/" + name; null (logged) when the
    // resource is missing or its bytes are no graph.
    std::unique_ptr<engine::NrbfGraph> Load(const std::string& name);
    // Replaces p_chapter with a freshly read table, or with null when the resource does not hold one.
    void LoadAll();
    // The row of a level; null after logging "can't find the id " + id + " in chapter".
    const chapterItem* GetChapterItemByID(int id) const;
};

}  // namespace game
