#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One level record of the shape file. Fields keep the file's member names and order; the
// game reads the shape and the picture codes, the rest belongs to the level editor.
struct LevelDataModel {
    // A grid cell (x, y, z) in half-block steps.
    using Cell = std::array<int, 3>;

    int id = 0;
    int tipCount = 0;
    int allTime = 0;
    int refreshCount = 0;
    // Arrays a record may lack stay empty optionals, so a record read back from its own text
    // is the record that was written.
    std::optional<std::vector<Cell>> shapePos;
    std::optional<std::vector<int>> shapePosColor;
    std::optional<std::vector<int>> allCard3DNum;
    int disLevel = 0;
    int allDisLevel = 0;
    int propNum = 0;

    // Rows of shapePos; 0 without a shape.
    int BlockCount() const { return shapePos ? static_cast<int>(shapePos->size()) : 0; }

    // Reads one record object. Unknown members are ignored; a missing member (or a null array)
    // leaves 0 or no array. A value of the wrong kind (a fraction, a string, a number beyond
    // 32 bits, a shape row without exactly three integers) yields no record and says why in
    // `error`.
    static std::optional<LevelDataModel> FromJson(const nlohmann::ordered_json& json, std::string& error);

    // Members in the file's order; a missing array is written as null so it reads back missing.
    nlohmann::ordered_json ToJson() const;
    // The editor's one-line form: no spaces, the shape as an array of row arrays.
    std::string ToJsonText() const;

    bool operator==(const LevelDataModel&) const = default;
};

}  // namespace game
