#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// What the player or a script asked for on the command line.
struct CommandLine {
    bool showHelp = false;
    bool showVersion = false;
    bool headless = false;
    std::string dataDir;  // empty: the default per-user folder
    std::optional<int> frames;
    std::string screenshot;  // write the last frame here as PNG and exit
    bool vsync = true;
    bool fullScreen = false;
    bool uiDemo = false;  // the interface sample screen instead of the demo board
    bool startup = false;    // the start-up scene "Loading" (also what runs without other choices)
    bool demoBoard = false;  // the demo board of picture cubes instead of the game
    // A board of the push-tile rules instead of the game: its first deal's seed and its size.
    bool pushTile = false;
    unsigned pushTileSeed = 1;
    int pushTileWidth = 6;
    int pushTileHeight = 6;
    // Straight into this level of the shape file, the clock not running, instead of the demo.
    std::optional<int> level;
    // Play by itself, report how it went and exit: the --level's board alone, or else the game
    // through its screens.
    bool autoplay = false;
    // The levels the screen autoplay plays, first and last; none: every level of the shape file.
    std::optional<std::pair<int, int>> levels;
    // With --autoplay: a picture of every screen the bot passes, saved in this folder.
    std::string screenshotDir;
    // Stop at the first frame that draws the hall and print how long start-up took.
    bool quitAtHall = false;
    // "signal" or "exception": once the hall is up, die that way (the crash reporter's test).
    std::string crashOnPurpose;
    // At exit, print the frame count and the median, p95 and longest frame work.
    bool frameStats = false;
    // Bring the downloaded content up to the content server's (asset_url) and exit.
    bool update = false;
    // Where resources come from this run: "bundles" or "resources"; empty: the res_mode setting.
    std::string resMode;
    // Window size in screen points; 0 keeps the portrait default, fitted to the display.
    int windowWidth = 0;
    int windowHeight = 0;
    // Read the level shapes from this file instead of the built-in ones (a designer's levels).
    std::string shapeFile;
    // The language of the texts ("en", "zh_CN"); empty: from the locale.
    std::string language;
    // Offer the tester's debug panel in a level.
    bool debug = false;
    // The login scene (sign in to the login server, then the hall) instead of the hall straight away.
    bool login = false;
    // With --login: this server instead of the LoginIp/LoginPort settings.
    std::string serverHost;
    int serverPort = 0;
    // Every log line on the console, not only warnings and errors (the log file always has all).
    bool verbose = false;

    // Fills `out` from argv; on a bad option returns false and sets `error` to a message for the user.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string HelpText(const std::string& program);
    static std::string VersionText();
};

}  // namespace game
