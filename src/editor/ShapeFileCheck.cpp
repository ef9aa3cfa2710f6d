#include "editor/ShapeFileCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/LevelChecker.h"
#include "engine/core/Log.h"
#include "game/core/LevelShapeLoader.h"

namespace editor {
namespace {

// The loader names every record it turns away in one error line of this form.
constexpr std::string_view REJECTED = " rejected: ";

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The editor stores only numbers above 0 in its inputs; 0 is what a record without the member
// reads as, and is left alone. The countdown display counts allTime down in whole seconds: an hour
// is far past any level, and counts beyond three digits are slips of the keyboard.
constexpr int MAXIMUM_ALL_TIME = 3600;
constexpr int MAXIMUM_COUNT = 999;
// The editor offers eight difficulty levels; a few more leave room, a large number is a slip.
constexpr int MAXIMUM_DIFFICULTY_LEVELS = 99;

// Why the record's numbers cannot come from the editor or be played, or empty when they are sound.
std::string NumbersProblem(const game::LevelDataModel& model) {
    struct Field {
        const char* name;
        int value, min, max;
    };
    const Field fields[] = {
        {"allTime", model.allTime, 0, MAXIMUM_ALL_TIME},
        {"tipCount", model.tipCount, 0, MAXIMUM_COUNT},
        {"refreshCount", model.refreshCount, 0, MAXIMUM_COUNT},
        {"propNum", model.propNum, 0, MAXIMUM_COUNT},
        {"allDisLevel", model.allDisLevel, 0, MAXIMUM_DIFFICULTY_LEVELS},
        // The chosen level is one of those offered, when the record says how many were.
        {"disLevel", model.disLevel, 0, model.allDisLevel > 0 ? model.allDisLevel : MAXIMUM_DIFFICULTY_LEVELS},
    };
    for (const Field& f : fields)
        if (f.value < f.min || f.value > f.max)
            return std::string(f.name) + " is " + std::to_string(f.value) + ", outside " + std::to_string(f.min) +
                   ".." + std::to_string(f.max);
    if (model.allCard3DNum)
        for (int pairs : *model.allCard3DNum)
            if (pairs < 1 || pairs > model.BlockCount() / 2)
                return "allCard3DNum holds " + std::to_string(pairs) + " pairs, outside 1.." +
                       std::to_string(model.BlockCount() / 2);
    return {};
}

}  // namespace

bool ShapeFileCheck::Report::Passed() const {
    if (!readable || levels.empty()) return false;
    return std::all_of(levels.begin(), levels.end(), [](const Level& l) { return l.status == Status::Solvable; });
}

ShapeFileCheck::Report ShapeFileCheck::CheckText(std::string_view text, std::string_view sourceName) {
    Report report;
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) errors.push_back(line);
    });
    const std::vector<game::LevelDataModel> levels = game::LevelShapeLoader::Parse(text, sourceName);
    engine::Log::RemoveSink(sink);

    const std::string prefix = std::string(sourceName) + ": ";
    for (const std::string& line : errors) {
        const std::size_t at = line.find(REJECTED);
        if (line.rfind(prefix, 0) != 0 || at == std::string::npos) {
            // Not about one record: the file as a whole could not be read.
            if (levels.empty()) report.error = line;
            continue;
        }
        Level level;
        level.name = line.substr(prefix.size(), at - prefix.size());
        level.detail = line.substr(at + REJECTED.size());
        if (level.name.rfind("level ", 0) == 0) level.id = std::atoi(level.name.c_str() + 6);
        report.levels.push_back(std::move(level));
    }
    report.readable = report.error.empty();
    if (!report.readable) {
        report.levels.clear();
        return report;
    }

    for (const game::LevelDataModel& model : levels) {
        Level level;
        level.id = model.id;
        level.name = "level " + std::to_string(model.id);
        level.blocks = model.BlockCount();
        level.pictures = LevelChecker::PictureCount(model);
        if (std::string problem = NumbersProblem(model); !problem.empty()) {
            level.status = Status::Invalid;
            level.detail = std::move(problem);
            report.levels.push_back(std::move(level));
            continue;
        }
        const LevelChecker::Verdict verdict = LevelChecker::Check(model);
        level.status = verdict.solvable ? Status::Solvable : Status::Unsolvable;
        if (!verdict.solvable) {
            level.detail = "no pair can be tapped with " + std::to_string(verdict.blocksLeft) + " blocks left";
        }
        report.levels.push_back(std::move(level));
    }
    // Records without a usable id go last, in the order they were met.
    std::stable_sort(report.levels.begin(), report.levels.end(), [](const Level& a, const Level& b) {
        if ((a.id == 0) != (b.id == 0)) return b.id == 0;
        return a.id < b.id;
    });
    if (report.levels.empty()) report.error = std::string(sourceName) + ": no levels";
    return report;
}

ShapeFileCheck::Report ShapeFileCheck::CheckFile(const std::string& path) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        Report report;
        report.error = path + ": cannot be read";
        return report;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return CheckText(text.str(), path);
}

std::string ShapeFileCheck::Describe(const Level& level) {
    const std::string counts =
        Count(level.blocks, "block", "blocks") + ", " + Count(level.pictures, "picture", "pictures") + ", ";
    switch (level.status) {
        case Status::Solvable: return level.name + ": " + counts + "solvable";
        case Status::Unsolvable: return level.name + ": " + counts + "UNSOLVABLE: " + level.detail;
        case Status::Invalid: return level.name + ": INVALID: " + level.detail;
    }
    return level.name;
}

}  // namespace editor
