/*
 * Keeps one path for the whole program and reads the shape text from it, or from the built-in
 * resource while the path is empty. Nothing is cached here, so SetFile affects only the loads that
 * follow it.
 */
#include "game/core/ShapeSource.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/TextAsset.h"
#include "framework/res/LoadResourcesMgr.h"
#include "game/core/DataPathConstant.h"

namespace game {
namespace {

// Built on first use, so SetFile also works while other files' statics are still being
// initialised.
std::string& FilePath() {
    static std::string path;
    return path;
}

}  // namespace

void ShapeSource::SetFile(std::string path) { FilePath() = std::move(path); }

const std::string& ShapeSource::File() { return FilePath(); }

std::optional<ShapeSource::Text> ShapeSource::Load() {
    if (!FilePath().empty()) {
        // A chosen file that cannot be read does not fall back to the built-in shapes.
        std::optional<std::string> text = engine::FileSystem::ReadText(FilePath());
        if (!text) {
            engine::Log::Error("cannot read the shape file " + FilePath());
            return std::nullopt;
        }
        return Text{std::move(*text), FilePath()};
    }
    std::shared_ptr<engine::TextAsset> asset = Vudura::LoadResourcesMgr::Ins().LoadJson(DataPathConstant::SHAPE_JSON_PATH);
    if (!asset) {
        engine::Log::Error(std::string("no level shapes at \"") + DataPathConstant::SHAPE_JSON_PATH + "\"");
        return std::nullopt;
    }
    return Text{asset->text(), DataPathConstant::SHAPE_JSON_PATH};
}

}  // namespace game
