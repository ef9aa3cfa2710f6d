// Writes the chapter table resource from the designers' tab-separated table.
//
//   build_chapter_table <chapter.tsv> <chapter.bytes>          write the resource
//   build_chapter_table --check <chapter.tsv> <chapter.bytes>  exit 1 when it is out of date
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "chapter_table/ChapterTsv.h"
#include "engine/io/FileSystem.h"
#include "game/progress/ChapterSerializer.h"

namespace {

std::optional<std::vector<char>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: %s [--check] <chapter.tsv> <chapter.bytes>\n", argv[0]);
        return 2;
    }
    const std::string tsvPath = argv[check ? 2 : 1];
    const std::string bytesPath = argv[check ? 3 : 2];

    const std::optional<std::vector<char>> tsv = ReadFile(tsvPath);
    if (!tsv) {
        std::fprintf(stderr, "cannot read %s\n", tsvPath.c_str());
        return 2;
    }
    std::string error;
    const std::optional<game::chapter> table = tools::ChapterTsv::Parse(std::string(tsv->begin(), tsv->end()), tsvPath, error);
    if (!table) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const std::vector<std::uint8_t> bytes = game::ChapterSerializer::ToBytes(*table);

    if (check) {
        const std::optional<std::vector<char>> current = ReadFile(bytesPath);
        if (!current || !std::equal(current->begin(), current->end(), bytes.begin(), bytes.end(),
                                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
            std::fprintf(stderr, "%s is out of date with %s: build the target chapter_table\n", bytesPath.c_str(),
                         tsvPath.c_str());
            return 1;
        }
        std::printf("%s matches %s (%zu levels)\n", bytesPath.c_str(), tsvPath.c_str(), table->Dict.size());
        return 0;
    }

    // A bare file name means the current folder, which exists: there is nothing to create.
    const std::filesystem::path folder = std::filesystem::path(bytesPath).parent_path();
    std::error_code failure;
    if (!folder.empty()) std::filesystem::create_directories(folder, failure);
    if (failure) {
        std::fprintf(stderr, "cannot create the folder %s: %s\n", folder.string().c_str(), failure.message().c_str());
        return 2;
    }
    // Replaced whole or not at all: a half-written table would load as a broken chapter list.
    if (!engine::FileSystem::WriteAtomic(bytesPath, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", bytesPath.c_str());
        return 2;
    }
    std::printf("wrote %s: %zu levels, %zu bytes\n", bytesPath.c_str(), table->Dict.size(), bytes.size());
    return 0;
}
