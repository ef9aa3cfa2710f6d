// Writes the shipped level-shape file from the shape recipes, dealing the pictures with the
// level editor's own picture assignment and proving every level clearable before writing it.
//
//   build_levels <Shape.json>           write the file
//   build_levels --check <Shape.json>   exit 1 when the file differs from what would be written
//   build_levels --list                 print the levels without writing anything
//
// The deals use fixed seeds, so the file comes out the same on every run.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelChecker.h"
#include "editor/PictureAssignment.h"
#include "editor/ShapeFileCheck.h"
#include "engine/core/Log.h"
#include "game/core/LevelShapeLoader.h"
#include "levels/LevelCatalogue.h"

namespace {

using editor::PictureAssignment;

constexpr int LEVEL_COUNT = 60;
constexpr int LEVELS_PER_GROUP = 6;
// Pictures of the first level and of the last; set 0 can give 89 of its 90.
constexpr int FIRST_PICTURES = 4;
constexpr int LAST_PICTURES = 89;
// Deals tried per level before the build gives up on it.
constexpr int ATTEMPTS = 20;

// Difficulty rises with the group: the first five groups grow each picture from a seed block,
// nearer at first, about halfway across the shape by the fifth; from the sixth the pictures are
// shuffled over the whole shape.
int DisLevelOf(int id) { return std::min((id - 1) / LEVELS_PER_GROUP + 1, PictureAssignment::DIS_LEVEL_COUNT); }

// Distinct pictures rise evenly from the first level to the last, never more than the pairs.
int PicturesOf(int id, int pairs) {
    const int span = LAST_PICTURES - FIRST_PICTURES;
    const int pictures = FIRST_PICTURES + (span * (id - 1) + (LEVEL_COUNT - 1) / 2) / (LEVEL_COUNT - 1);
    return std::min(pictures, pairs);
}

// The pairs spread as evenly as they go over the pictures, the spare ones on the first.
std::vector<int> PairCounts(int pairs, int pictures) {
    std::vector<int> counts(static_cast<std::size_t>(pictures), pairs / pictures);
    for (int i = 0; i < pairs % pictures; ++i) ++counts[static_cast<std::size_t>(i)];
    return counts;
}

struct Built {
    game::LevelDataModel level;
    std::string name;
    int attempts = 0;
};

std::optional<Built> BuildLevel(int id, const tools::LevelCatalogue::Entry& entry) {
    const int blocks = static_cast<int>(entry.shape.size());
    const int disLevel = DisLevelOf(id);
    PictureAssignment::Input input;
    for (const auto& cell : entry.shape) input.cellKeys.push_back(PictureAssignment::CellKey(cell));
    input.pairCounts[0] = PairCounts(blocks / 2, PicturesOf(id, blocks / 2));
    input.iDisLevel = disLevel;

    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        // Each generator of a deal gets the next seed, so seeds made in a row differ.
        std::uint32_t seed = static_cast<std::uint32_t>(7919 * id + 104729 * attempt);
        PictureAssignment dealer([&seed] { return seed++; });
        const auto dealt = dealer.CreateFinishedProduct(input);
        if (!dealt) return std::nullopt;

        Built built;
        built.name = entry.name;
        built.attempts = attempt + 1;
        game::LevelDataModel& level = built.level;
        level.id = id;
        level.tipCount = 10;
        level.allTime = 200;
        level.refreshCount = 10;
        level.shapePos = dealt->listFinalCardPos;
        level.shapePosColor = dealt->listCardColor;
        level.allCard3DNum = input.pairCounts[0];
        level.disLevel = disLevel;
        level.allDisLevel = PictureAssignment::DIS_LEVEL_COUNT;
        level.propNum = 10;
        if (editor::LevelChecker::Check(level).solvable) return built;
        std::fprintf(stderr, "level %d (%s): deal %d cannot be cleared, dealing again\n", id, entry.name.c_str(),
                     attempt + 1);
    }
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool list = args.size() == 1 && args[0] == "--list";
    const bool check = args.size() == 2 && args[0] == "--check";
    if (!list && !check && (args.size() != 1 || args[0].rfind("--", 0) == 0)) {
        std::fprintf(stderr, "usage: %s [--check] <Shape.json> | --list\n", argv[0]);
        return 2;
    }
    // The dealer names every picture it chooses; only trouble is worth printing here.
    engine::Log::SetQuiet(true);
    const int sink = engine::Log::AddSink([](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) std::fprintf(stderr, "%s\n", line.c_str());
    });

    std::vector<tools::LevelCatalogue::Entry> shapes = tools::LevelCatalogue::Shapes();
    for (const auto& entry : shapes) {
        if (entry.shape.empty()) {
            std::fprintf(stderr, "shape \"%s\" does not fit the editor's grid\n", entry.name.c_str());
            return 2;
        }
    }
    if (static_cast<int>(shapes.size()) != LEVEL_COUNT) {
        std::fprintf(stderr, "%zu shapes for %d levels\n", shapes.size(), LEVEL_COUNT);
        return 2;
    }
    // Levels grow level by level; shapes of one size keep their order in the catalogue.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.shape.size() < b.shape.size(); });

    std::vector<game::LevelDataModel> levels;
    for (int id = 1; id <= LEVEL_COUNT; ++id) {
        const auto& entry = shapes[static_cast<std::size_t>(id - 1)];
        const std::optional<Built> built = BuildLevel(id, entry);
        if (!built) {
            std::fprintf(stderr, "level %d (%s): no deal can be cleared; nothing written\n", id, entry.name.c_str());
            return 1;
        }
        if (list) {
            std::printf("level %2d: %-18s %3d blocks, %2d pictures, difficulty %d%s\n", id, built->name.c_str(),
                        built->level.BlockCount(), static_cast<int>(built->level.allCard3DNum->size()),
                        built->level.disLevel, built->attempts > 1 ? " (dealt again)" : "");
        }
        levels.push_back(built->level);
    }

    const std::string text = game::LevelShapeLoader::ToFileText(levels);
    // The file as the game will read it: every record must load and every level be clearable.
    const editor::ShapeFileCheck::Report report = editor::ShapeFileCheck::CheckText(text, "built levels");
    engine::Log::RemoveSink(sink);
    if (!report.Passed()) {
        for (const auto& level : report.levels) {
            if (level.status != editor::ShapeFileCheck::Status::Solvable) {
                std::fprintf(stderr, "%s\n", editor::ShapeFileCheck::Describe(level).c_str());
            }
        }
        std::fprintf(stderr, "the built levels do not pass the check; nothing written\n");
        return 1;
    }
    if (list) return 0;

    const std::string& path = args.back();
    if (check) {
        const std::optional<std::string> current = ReadFile(path);
        if (!current || *current != text) {
            std::fprintf(stderr, "%s is out of date with the level recipes: build the target levels\n", path.c_str());
            return 1;
        }
        std::printf("%s matches the level recipes (%d levels)\n", path.c_str(), LEVEL_COUNT);
        return 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    std::printf("wrote %s: %d levels\n", path.c_str(), LEVEL_COUNT);
    return 0;
}
