/*
 * Turns the argument list into a filled CommandLine, or into one message for the user. Parse walks
 * the arguments once from left to right, and small helpers turn numbers, sizes, ranges and server
 * addresses from text into values. Values are stored as they are read, so a failed call can leave
 * the target partly filled, and an option given twice keeps its later value. Rules about which
 * options go together wait until the walk is over, which makes the order of options irrelevant to
 * them. The help and version texts are only built here as strings.
 */
#include "game/app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "framework/net/login/ServerAddress.h"

namespace game {
namespace {

// Accepts a whole decimal number from 0 up to the largest int. from_chars takes no leading blanks
// or plus sign and reports empty or too large text through ec. The out value may be changed even
// when the answer is false: "12a" stores 12 and then fails.
bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The ptr test makes the number use up the whole text. Without it "60fps" would pass as 60. A
    // minus sign is understood by from_chars, so "-5" has to be refused by the sign test.
    return ec == std::errc() && ptr == end && out >= 0;
}

// "540x960": both parts positive and of a size a desktop can show.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splitting at the first x leaves a second one in the height text: "540x960x2" gives "540" and
    // "960x2", and ParseCount refuses the latter.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseCount(text.substr(0, x), width) || !ParseCount(text.substr(x + 1), height)) return false;
    // The lower bound also keeps 0 out of the result, which in windowWidth and windowHeight means
    // that no size was asked for.
    return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

// "3-8", or "5" for one level; levels count from 1 and the range may not run backwards.
bool ParseRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    // A single number fills both ends, so "5" becomes 5 to 5 and callers handle just one form.
    if (dash == std::string::npos) {
        if (!ParseCount(text, first)) return false;
        last = first;
    } else if (!ParseCount(text.substr(0, dash), first) || !ParseCount(text.substr(dash + 1), last)) {
        return false;
    }
    // Since first is at least 1 and last is not below it, both ends are valid level numbers: "3-8"
    // passes, "8-3" and "0-4" do not. Whether the levels exist is checked later, when the level
    // count is known.
    return first >= 1 && last >= first;
}

// "address:port": the same numeric address and port the server switch accepts, since the link
// connects to numeric addresses only.
bool ParseServer(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    const std::optional<int> parsed = Vudura::ServerAddress::ParsePort(std::string_view(text).substr(colon + 1));
    if (!parsed || !Vudura::ServerAddress::IsIp(std::string_view(text).substr(0, colon))) return false;
    // Host and port are written together, after both parts have passed, so a refused text leaves
    // the caller's earlier values alone.
    host = text.substr(0, colon);
    port = *parsed;
    return true;
}

}  // namespace

// The list must not contain the program's own name, since the walk starts at index 0 and would
// report it as an unknown option. Asking for help or the version does not end the walk, so a bad
// option after it still makes the call fail.
bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--option=value" and "--option value" both work.
        std::string name = arg, value;
        // Kept apart from the value itself because "--data-dir=" has an inline value that is
        // empty, which must not be confused with a value that follows as the next argument.
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so a value may hold more of them:
            // "--data-dir=/tmp/a=b" gives the folder "/tmp/a=b".
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        // Fetches the value of the current option from either form, and sets the error itself when
        // there is none, so callers just return false. An empty value counts as success here;
        // options that cannot use one check for it afterwards.
        auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // Moving the loop's own index on keeps the value from being read as an option in the
            // next round. The argument is taken as it stands, so "--frames -5" reaches the number
            // check and gets its message. The arg reference still points at the option.
            into = args[++i];
            return true;
        };

        if (name == "-h" || name == "--help") {
            out.showHelp = true;
        } else if (name == "--version") {
            out.showVersion = true;
        } else if (name == "--headless") {
            out.headless = true;
        } else if (name == "--data-dir") {
            if (!takeValue(out.dataDir)) return false;
            // An empty folder can arrive as "--data-dir=" and would later be taken for the default
            // folder, as if the option had not been given.
            if (out.dataDir.empty()) {
                error = "option --data-dir needs a folder";
                return false;
            }
        } else if (name == "--shape-file") {
            if (!takeValue(out.shapeFile)) return false;
            // An empty name is how the field says that the built-in shapes are used, so it cannot
            // be accepted as a file.
            if (out.shapeFile.empty()) {
                error = "option --shape-file needs a file";
                return false;
            }
        } else if (name == "--frames") {
            std::string text;
            if (!takeValue(text)) return false;
            int frames = 0;
            // Zero is a valid count and differs from leaving the option out, which is why the
            // field is optional and is filled only after the text has passed.
            if (!ParseCount(text, frames)) {
                error = "option --frames needs a whole number of frames, not \"" + text + "\"";
                return false;
            }
            out.frames = frames;
        } else if (name == "--screenshot") {
            if (!takeValue(out.screenshot)) return false;
            if (out.screenshot.empty()) {
                error = "option --screenshot needs a file name";
                return false;
            }
        } else if (name == "--no-vsync") {
            out.vsync = false;
        } else if (name == "--ui-demo") {
            out.uiDemo = true;
        } else if (name == "--startup") {
            out.startup = true;
        } else if (name == "--demo-board") {
            out.demoBoard = true;
        } else if (name == "--level") {
            std::string text;
            if (!takeValue(text)) return false;
            int level = 0;
            // ParseCount lets 0 through, so the lower bound of 1 is tested here. There is no upper
            // bound, as the number of levels is not known while parsing.
            if (!ParseCount(text, level) || level < 1) {
                error = "option --level needs a level number (1 or more), not \"" + text + "\"";
                return false;
            }
            out.level = level;
        } else if (name == "--levels") {
            std::string text;
            if (!takeValue(text)) return false;
            int first = 0, last = 0;
            if (!ParseRange(text, first, last)) {
                error = "option --levels needs a range of levels such as 1-6, not \"" + text + "\"";
                return false;
            }
            out.levels = std::make_pair(first, last);
        } else if (name == "--autoplay") {
            out.autoplay = true;
        } else if (name == "--screenshots") {
            if (!takeValue(out.screenshotDir)) return false;
            // The later check on option combinations reads an empty folder as no pictures wanted,
            // so an empty value is stopped here.
            if (out.screenshotDir.empty()) {
                error = "option --screenshots needs a folder";
                return false;
            }
        } else if (name == "--quit-at-hall") {
            out.quitAtHall = true;
        } else if (name == "--update") {
            out.update = true;
        } else if (name == "--crash-on-purpose") {
            // Not in the help: the crash reporter's test makes the game die once the hall is up.
            if (!takeValue(out.crashOnPurpose)) return false;
            // These two words must stay the same as the kinds CrashDrill::Crash compares with,
            // since it simply returns for another one.
            if (out.crashOnPurpose != "signal" && out.crashOnPurpose != "exception") {
                error = "option --crash-on-purpose needs signal or exception";
                return false;
            }
        } else if (name == "--res-mode") {
            if (!takeValue(out.resMode)) return false;
            // An empty value fails this test too, so an empty resMode can only mean that the
            // option was not given and the setting decides.
            if (out.resMode != "bundles" && out.resMode != "resources") {
                error = "option --res-mode needs bundles or resources, not \"" + out.resMode + "\"";
                return false;
            }
        } else if (name == "--lang") {
            if (!takeValue(out.language)) return false;
            // Only emptiness is tested, because an empty language stands for the locale's. Any
            // other code is passed on unchecked.
            if (out.language.empty()) {
                error = "option --lang needs a language such as en or zh_CN";
                return false;
            }
        } else if (name == "--login") {
            out.login = true;
        } else if (name == "--server") {
            std::string text;
            if (!takeValue(text)) return false;
            if (!ParseServer(text, out.serverHost, out.serverPort)) {
                error = "option --server needs HOST:PORT (a numeric address such as 127.0.0.1, a port 1 to 65535), not \"" +
                        text + "\"";
                return false;
            }
        } else if (name == "--debug") {
            out.debug = true;
        } else if (name == "--verbose") {
            out.verbose = true;
        } else if (name == "--frame-stats") {
            out.frameStats = true;
        } else if (name == "--fullscreen") {
            out.fullScreen = true;
        } else if (name == "--pushtile") {
            out.pushTile = true;
        } else if (name == "--seed") {
            std::string text;
            if (!takeValue(text)) return false;
            int seed = 0;
            if (!ParseCount(text, seed)) {
                error = "option --seed needs a number (0 or more), not \"" + text + "\"";
                return false;
            }
            // The cast keeps the value, because ParseCount has refused negative numbers.
            out.pushTileSeed = static_cast<unsigned>(seed);
        } else if (name == "--size") {
            std::string text;
            if (!takeValue(text)) return false;
            const size_t x = text.find('x');
            // Board sizes have their own limits, so ParseSize, which starts at 64, does not fit.
            // Both numbers are read before the limits are compared: "6x20" reads as 6 and 20, then
            // fails because 20 is above 16.
            if (x == std::string::npos || !ParseCount(text.substr(0, x), out.pushTileWidth) ||
                !ParseCount(text.substr(x + 1), out.pushTileHeight) || out.pushTileWidth < 2 ||
                out.pushTileHeight < 2 || out.pushTileWidth > 16 || out.pushTileHeight > 16) {
                error = "option --size needs WIDTHxHEIGHT (2 to 16 each), not \"" + text + "\"";
                return false;
            }
        } else if (name == "--window-size") {
            std::string text;
            if (!takeValue(text)) return false;
            if (!ParseSize(text, out.windowWidth, out.windowHeight)) {
                error = "option --window-size needs WIDTHxHEIGHT (64 to 16384 each), not \"" + text + "\"";
                return false;
            }
        } else {
            // The message quotes the whole argument rather than the name, so an inline value is
            // shown as typed. Plain words without dashes end up here as well.
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // From here on the options are checked against each other, which needs the complete set:
    // "--levels 1-3 --autoplay" and the reverse order must give the same answer.
    if (out.levels && !out.autoplay) {
        error = "option --levels is for --autoplay (the levels it plays through the screens)";
        return false;
    }
    // The run looks at level first and then plays that one board, so a range given beside it would
    // have no effect.
    if (out.levels && out.level) {
        error = "options --level and --levels do not go together: --level opens one board, --levels plays the game";
        return false;
    }
    // Pictures are saved only by the autoplay that goes through the screens. A single level takes
    // another path that does not read the folder, and a headless run has nothing to capture.
    if (!out.screenshotDir.empty() && (!out.autoplay || out.level || out.headless)) {
        error = "option --screenshots goes with --autoplay through the screens, in a window";
        return false;
    }
    if (!out.serverHost.empty() && !out.login) {
        error = "option --server goes with --login (without it the game opens no connection)";
        return false;
    }
    // This covers a headless run that was asked for. A window that fails to open shows up only
    // later, when the backend is created.
    if (!out.screenshot.empty() && out.headless) {
        error = "option --screenshot needs a window; it cannot be used with --headless";
        return false;
    }
    return true;
}

// The defaults and limits in this text are typed by hand, such as 60 frames, 540x960, seed 1 and
// 6x6. They repeat values kept in the code and have to be changed along with them.
std::string CommandLine::HelpText(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "Cube Pairs: turn the shape, tap two cubes with the same picture, beat the clock.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR   keep preferences, saves and logs in DIR\n"
           "                   (default $XDG_DATA_HOME/cubepairs, i.e. ~/.local/share/cubepairs)\n"
           "  --headless       run without a window\n"
           "  --frames N       stop after N frames (headless runs and scripts)\n"
           "  --screenshot FILE  render N frames (--frames, default 60), save the last as PNG, exit\n"
           "  --window-size WxH  window size in screen points (default: the largest upright\n"
           "                   9:16 window the screen holds, at most 540x960)\n"
           "  --fullscreen     start in full screen (F11 toggles)\n"
           "  --lang CODE      show the texts in this language (en, zh_CN); default: from\n"
           "                   the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
           "  --ui-demo        show the interface sample screen\n"
           "  --startup        start as the game ships (the default): the start-up scene brings up the hall\n"
           "  --demo-board     show a box of picture cubes to turn and pick instead of the game\n"
           "  --pushtile       show a board of push-tile rules instead of the game\n"
           "  --seed N         with --pushtile: deal the layout of this seed (default 1)\n"
           "  --size WxH       with --pushtile: a board of W columns and H rows (default 6x6)\n"
           "  --shape-file FILE  read the level shapes from FILE instead of the built-in ones\n"
           "  --level N        open straight into level N, the clock not running\n"
           "  --autoplay       play by itself and print how each level went; exit status 0\n"
           "                   only when every level was won. With --level N: that board\n"
           "                   alone. Otherwise the game from the hall through its screens:\n"
           "                   the tutorial on a fresh data folder, then the --levels\n"
           "  --levels A-B     the levels --autoplay plays, in order (default: all of them)\n"
           "  --screenshots DIR  with --autoplay: save a picture of every screen it shows\n"
           "                   (each tutorial step, the panels, the failure popup) in DIR\n"
           "  --login          sign in to the login server first (the login screens), then\n"
           "                   the hall\n"
           "  --server HOST:PORT  with --login: this login server instead of the settings'\n"
           "                   LoginIp and LoginPort\n"
           "  --debug          show the debug panel's button (GM) in a level\n"
           "  --no-vsync       do not wait for the display (benchmarks)\n"
           "  --quit-at-hall   stop at the first frame that shows the hall, print the start-up\n"
           "                   time (benchmarks)\n"
           "  --verbose        print every log line, not only warnings and errors (the log\n"
           "                   file in the data folder always has every line)\n"
           "  --frame-stats    at exit, print the frame count and the median, p95 and longest\n"
           "                   frame (its work, without the wait for the display), for the\n"
           "                   whole run and apart for the content update's progress panel\n"
           "  --update         bring the content up to the content server's (the asset_url\n"
           "                   setting), print each file and the result code, and exit\n"
           "  --res-mode MODE  read the resources from the shipped asset bundles (bundles) or\n"
           "                   from the loose files (resources); default: the res_mode setting\n"
           "  --version        print the version and exit\n"
           "  -h, --help       print this help and exit\n";
}

// Starting from a std::string is what lets the version, a string literal, be joined with plus. The
// text brings its own line end.
std::string CommandLine::VersionText() { return std::string("cubepairs ") + CUBEPAIRS_VERSION + "\n"; }

}  // namespace game
