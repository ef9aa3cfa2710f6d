#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/serial/NrbfGraph.h"
#include "game/progress/chapter.h"

namespace game {

// The chapter table in its shipped form: a .NET binary object graph whose root is a `chapter`
// with a Dictionary<int, chapterItem> under "Dict", each row's five fields as 32-bit integers
// under their own names, the classes in the library ASSEMBLY.
class ChapterSerializer {
public:
    static constexpr const char* ASSEMBLY = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* CHAPTER_CLASS = "chapter";
    static constexpr const char* ITEM_CLASS = "chapterItem";

    // The table a read graph holds; null (after logging what did not fit) when its root is no
    // `chapter` of that shape.
    static std::unique_ptr<chapter> FromGraph(const engine::NrbfGraph& graph);
    // The graph as BinaryFormatter writes it, rows in id order.
    static std::vector<std::uint8_t> ToBytes(const chapter& table);
};

}  // namespace game
