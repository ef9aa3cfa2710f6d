// Checks a level-shape file: every level must load and be clearable without props.
//
//   cubepairs-levelcheck FILE
//
// One line per level (id, blocks, pictures, verdict). Exit status 0 when every level passes,
// 1 when one is invalid or cannot be cleared, 2 when the file cannot be read or the call is wrong.
#include <iostream>
#include <string>

#include "editor/ShapeFileCheck.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).rfind("-", 0) == 0) {
        std::cerr << "usage: cubepairs-levelcheck FILE\n";
        return 2;
    }
    // The loader's own lines would repeat what the report says.
    engine::Log::SetQuiet(true);
    const editor::ShapeFileCheck::Report report = editor::ShapeFileCheck::CheckFile(argv[1]);
    if (!report.readable) {
        std::cout << report.error << "\n";
        return 2;
    }
    int failed = 0;
    for (const auto& level : report.levels) {
        std::cout << editor::ShapeFileCheck::Describe(level) << "\n";
        if (level.status != editor::ShapeFileCheck::Status::Solvable) ++failed;
    }
    if (report.levels.empty()) {
        std::cout << report.error << "\n";
        return 1;
    }
    std::cout << argv[1] << ": " << report.levels.size() << " levels, "
              << (failed ? std::to_string(failed) + " failed" : std::string("all solvable")) << "\n";
    return report.Passed() ? 0 : 1;
}
