#include "pushtile/PushTileCommandLine.h"

#include <charconv>
#include <sstream>

#include "pushtile/CommonConfig.h"

namespace pushtile {

namespace {

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseInt(text.substr(0, x), 1, 1000, a) || !ParseInt(text.substr(x + 1), 1, 1000, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool ParseCards(const std::string& text, std::vector<int>& cards) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long long v = 0;
        if (!ParseInt(item, -1000000, 1000000, v)) return false;
        cards.push_back(static_cast<int>(v));
    }
    return !cards.empty();
}

}  // namespace

bool PushTileCommandLine::Parse(const std::vector<std::string>& args, PushTileCommandLine& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (name == "--help" || name == "-h") out.showHelp = true;
        else if (name == "--version") out.showVersion = true;
        else if (name == "--solve") out.solve = true;
        else if (name == "--fruit") out.fruit = true;
        else if (name == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, 0, 4294967295LL, n)) {
                error = "--seed takes a number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<std::uint32_t>(n);
        } else if (name == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = "--size takes WIDTHxHEIGHT, such as 12x12, not '" + v + "'";
                return false;
            }
        } else if (name == "--pairs" || name == "--barriers" || name == "--blanks") {
            if (!value(v)) return false;
            if (!ParseInt(v, 0, 100000, n)) {
                error = name + " takes a count from 0, not '" + v + "'";
                return false;
            }
            (name == "--pairs" ? out.pairs : name == "--barriers" ? out.barriers : out.blanks) = static_cast<int>(n);
        } else if (name == "--cards") {
            if (!value(v)) return false;
            out.cards.clear();
            if (!ParseCards(v, out.cards)) {
                error = "--cards takes numbers separated by commas, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + name + "'";
            return false;
        }
    }
    return true;
}

std::string PushTileCommandLine::HelpText() {
    return "usage: cubepairs-pushtile [--seed N] [--size WxH] [--pairs N] [--barriers N] [--blanks N]\n"
           "                          [--fruit] [--cards LIST] [--solve]\n"
           "Deals a push-tile layout the greedy solver can clear and prints it, one grid row a line,\n"
           "tile ids separated by spaces, 0 for an empty cell. The same seed deals the same layout.\n"
           "  --seed N         the random seed (default 1)\n"
           "  --size WxH       columns and rows (default 12x12)\n"
           "  --pairs N        pairs of equal tiles side by side at the start\n"
           "                   (default one for every twelve cells)\n"
           "  --barriers N     fixed obstacles (default 0)\n"
           "  --blanks N       pushable obstacles (default 0)\n"
           "  --fruit          the fruit tiles instead of mahjong\n"
           "  --cards LIST     a description: width,height,pairs,barriers,blanks, or with more\n"
           "                   than ten numbers width,height,then every id row by row\n"
           "  --solve          also print the solver's verdict and its moves\n"
           "  --help           print this help and exit\n"
           "  --version        print the version and exit\n"
           "Exit status: 0 a layout printed, 1 the layout was refused, 2 a wrong call.\n";
}

std::string PushTileCommandLine::VersionText() { return std::string("cubepairs-pushtile ") + CUBEPAIRS_VERSION + "\n"; }

std::vector<int> PushTileCommandLine::Description() const {
    if (!cards.empty()) return cards;
    return {width, height, pairs >= 0 ? pairs : DefaultPairs(width, height), barriers, blanks};
}

std::string PushTileCommandLine::LayoutText(const CardGrid& grid) {
    std::string text;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            if (x > 0) text += ' ';
            const CardItemStructure* tile = grid.At(x, y);
            text += std::to_string(tile ? CommonConfig::IdOfImage(tile->Name) : 0);
        }
        text += '\n';
    }
    return text;
}

std::string PushTileCommandLine::StepText(const UnbindStep& step) {
    auto cell = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    if (step.push)
        return "push " + cell(step.x, step.y) + " " + DragDirectionName(step.direction) + " " +
               std::to_string(step.distance);
    return "pair " + cell(step.x, step.y) + " " + cell(step.toX, step.toY);
}

}  // namespace pushtile
