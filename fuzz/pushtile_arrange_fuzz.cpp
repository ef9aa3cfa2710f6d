// libFuzzer target for push-tile level descriptions: any list of numbers must end in a layout
// or a logged refusal, never a crash, a hang or a runaway allocation. The input is read as
// little-endian 16-bit signed numbers, so sizes, counts and ids (negative ones included) all
// come up; the first byte, when odd, picks the fruit tiles.
//
// Built apart from the game (clang only; the rules and the one setting they read, no scene), from
// the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr \
//     -ffunction-sections -fdata-sections -Wl,--gc-sections -Isrc \
//     -DCUBEPAIRS_VERSION='"fuzz"' -DCUBEPAIRS_ASSET_DIR='"assets"' fuzz/pushtile_arrange_fuzz.cpp \
//     src/pushtile/CardHelp.cpp src/pushtile/CardGrid.cpp src/pushtile/CardRandom.cpp \
//     src/pushtile/CommonConfig.cpp src/pushtile/DragDirection.cpp src/game/progress/GameModel.cpp \
//     src/game/progress/PrefsHelper.cpp src/game/progress/ChapterRecord*.cpp \
//     src/game/progress/RecordFieldReader.cpp src/engine/prefs/*.cpp src/engine/core/Log.cpp \
//     src/engine/io/Paths.cpp src/engine/io/FileSystem.cpp src/framework/messaging/Singleton.cpp \
//     -lsqlite3 -o /tmp/pushtile_arrange_fuzz
//   /tmp/pushtile_arrange_fuzz -max_total_time=60 -rss_limit_mb=512 -timeout=10 [corpus dir]
// (The tiles' display objects never come up: the scene is left out, and vptr checks with it.)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameModel.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CardRandom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetQuiet(true);
        engine::PlayerPrefs::UseInMemory();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    game::GameModel::Ins().SetCardSkin((data[0] & 1) == 0);
    std::vector<int> cards;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        cards.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(data[i] | (data[i + 1] << 8))));
    pushtile::CardRandom::Seed(static_cast<std::uint32_t>(size));
    const pushtile::CardGrid grid = pushtile::CardHelp::GetCardArrange(cards);
    if (!grid.IsEmpty()) {
        pushtile::CardHelp::CheckAllayUnbind(grid);
        pushtile::CardHelp::GetNumberPair(grid);
    }
    return 0;
}
