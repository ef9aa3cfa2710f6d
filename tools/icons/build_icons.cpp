// Writes the installed icons, the window icon's picture at each size a desktop looks for, as
// <folder>/hicolor/<n>x<n>/apps/cubepairs.png.
//
//   build_icons <folder>          write them
//   build_icons --check <folder>  exit 1 when a committed icon differs from what would be written
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/platform/WindowIcon.h"
#include "engine/render/PngFile.h"

namespace {

// The sizes of the freedesktop "hicolor" theme that launchers and software centres ask for.
constexpr int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

std::filesystem::path IconPath(const std::filesystem::path& folder, int size) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    return folder / "hicolor" / dim / "apps" / "cubepairs.png";
}

bool SameAsCommitted(const std::filesystem::path& file, int size, const std::vector<std::uint8_t>& want) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) return false;
    const bool same = width == size && height == size &&
                      std::equal(want.begin(), want.end(), pixels, pixels + want.size());
    stbi_image_free(pixels);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] <icon folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[check ? 2 : 1];
    int stale = 0;
    for (int size : SIZES) {
        const std::vector<std::uint8_t> pixels = engine::WindowIcon::Pixels(size);
        const std::filesystem::path file = IconPath(folder, size);
        if (check) {
            if (!SameAsCommitted(file, size, pixels)) {
                std::fprintf(stderr, "%s is missing or out of date; run the icons target\n", file.string().c_str());
                ++stale;
            }
        } else if (!engine::WritePng(file, size, size, pixels)) {
            return 1;
        }
    }
    return stale == 0 ? 0 : 1;
}
