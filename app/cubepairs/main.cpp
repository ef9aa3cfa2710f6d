#include <iostream>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "pushtile/PushTileBoard.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    game::CommandLine options;
    std::string error;
    if (!game::CommandLine::Parse(args, options, error)) {
        std::cerr << "cubepairs: " << error << "\nTry 'cubepairs --help'.\n";
        return 2;
    }
    if (options.showHelp) {
        std::cout << game::CommandLine::HelpText("cubepairs");
        return 0;
    }
    if (options.showVersion) {
        std::cout << game::CommandLine::VersionText();
        return 0;
    }
    game::GameApp app(std::move(options));
    app.SetPushTileBuilder([](const game::CommandLine& o) {
        pushtile::PushTileBoard::Build(o.pushTileSeed, o.pushTileWidth, o.pushTileHeight);
    });
    return app.Run();
}
