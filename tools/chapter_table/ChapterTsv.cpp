#include "chapter_table/ChapterTsv.h"

#include <array>
#include <charconv>
#include <sstream>
#include <vector>

namespace tools {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

std::optional<std::int32_t> Integer(const std::string& cell) {
    std::int32_t value = 0;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, value);
    if (ec != std::errc() || ptr != end || cell.empty()) return std::nullopt;
    return value;
}

constexpr std::array<const char*, 6> COLUMNS = {"id", "BoxGrade", "RegroupNum", "PropNum", "Time", "Bg"};

}  // namespace

std::optional<game::chapter> ChapterTsv::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::array<int, COLUMNS.size()> columnOf{};
    bool haveHeader = false;
    game::chapter table;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = SplitTabs(line);
        if (!haveHeader) {
            for (std::size_t c = 0; c < COLUMNS.size(); ++c) {
                columnOf[c] = -1;
                for (std::size_t i = 0; i < cells.size(); ++i)
                    if (cells[i] == COLUMNS[c]) columnOf[c] = static_cast<int>(i);
                if (columnOf[c] < 0) return fail(std::string("no column \"") + COLUMNS[c] + "\"");
            }
            haveHeader = true;
            continue;
        }
        std::array<std::int32_t, COLUMNS.size()> v{};
        for (std::size_t c = 0; c < COLUMNS.size(); ++c) {
            const auto at = static_cast<std::size_t>(columnOf[c]);
            const std::optional<std::int32_t> n = at < cells.size() ? Integer(cells[at]) : std::nullopt;
            if (!n) return fail(std::string(COLUMNS[c]) + " is no integer");
            v[c] = *n;
        }
        const std::int32_t id = v[0];
        if (id != static_cast<std::int32_t>(table.Dict.size()) + 1)
            return fail("level " + std::to_string(id) + " where level " + std::to_string(table.Dict.size() + 1) + " is due");
        if (v[4] <= 0) return fail("level " + std::to_string(id) + " has no time");
        table.Dict[id] = game::chapterItem{v[1], v[2], v[3], v[4], v[5]};
    }
    if (!haveHeader) return fail("no header line");
    if (table.Dict.empty()) return fail("no levels");
    return table;
}

}  // namespace tools
