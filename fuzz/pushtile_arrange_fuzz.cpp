// libFuzzer target for push-tile level descriptions: any list of numbers must end in a layout
// or a logged refusal, never a crash, a hang or a runaway allocation. The input is read as
// little-endian 16-bit signed numbers, so sizes, counts and ids (negative ones included) all
// come up; the first byte, when odd, picks the fruit tiles.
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
