// Deals a push-tile layout and prints it as text; with --solve, the greedy solver's verdict and
// its moves. The same seed deals the same layout.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameModel.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CardRandom.h"
#include "pushtile/PushTileCommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    pushtile::PushTileCommandLine options;
    std::string error;
    if (!pushtile::PushTileCommandLine::Parse(args, options, error)) {
        std::cerr << "cubepairs-pushtile: " << error << "\nTry 'cubepairs-pushtile --help'.\n";
        return 2;
    }
    if (options.showHelp) {
        std::cout << pushtile::PushTileCommandLine::HelpText();
        return 0;
    }
    if (options.showVersion) {
        std::cout << pushtile::PushTileCommandLine::VersionText();
        return 0;
    }
    // The tile set is a player's setting; this tool keeps its own in memory and leaves theirs.
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::PlayerPrefs::UseInMemory();
    game::GameModel::Ins().SetCardSkin(!options.fruit);
    pushtile::CardRandom::Seed(options.seed);

    const pushtile::CardGrid grid = pushtile::CardHelp::GetCardArrange(options.Description());
    if (grid.IsEmpty()) return 1;
    std::cout << pushtile::PushTileCommandLine::LayoutText(grid);
    if (options.solve) {
        std::vector<pushtile::UnbindStep> steps;
        const bool solvable = pushtile::CardHelp::CheckAllayUnbind(grid, &steps);
        std::cout << "solvable: " << (solvable ? "yes" : "no") << "\n";
        for (const pushtile::UnbindStep& step : steps) std::cout << pushtile::PushTileCommandLine::StepText(step) << "\n";
        std::cout << steps.size() << " moves\n";
    }
    return 0;
}
