/*
 * Turns one level record into JSON and back. Reading walks the tree through a LevelRecordReader in
 * record mode and takes its single entry; writing fills an ordered object, so the order of the
 * assignments is the order of the members in the text.
 */
#include "game/core/LevelDataModel.h"

#include <utility>

#include "game/core/LevelRecordReader.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

template <class T>
Json OptionalArray(const std::optional<T>& values) {
    return values ? Json(*values) : Json(nullptr);
}

}  // namespace

std::optional<LevelDataModel> LevelDataModel::FromJson(const Json& json, std::string& error) {
    LevelRecordReader reader(LevelRecordReader::Mode::Record);
    reader.Walk(json);
    if (reader.Entries().empty()) {  // a discarded value makes no events
        error = "not a JSON object";
        return std::nullopt;
    }
    auto& entry = reader.Entries().front();
    // Written only on failure: after a good read the caller's string still holds whatever it held
    // before.
    if (!entry.record) error = entry.error;
    return std::move(entry.record);
}

Json LevelDataModel::ToJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["tipCount"] = tipCount;
    j["allTime"] = allTime;
    j["refreshCount"] = refreshCount;
    j["shapePos"] = OptionalArray(shapePos);
    j["shapePosColor"] = OptionalArray(shapePosColor);
    j["allCard3DNum"] = OptionalArray(allCard3DNum);
    j["disLevel"] = disLevel;
    j["allDisLevel"] = allDisLevel;
    j["propNum"] = propNum;
    return j;
}

std::string LevelDataModel::ToJsonText() const { return ToJson().dump(); }

}  // namespace game
