/*
 * Turns the text of a shape file into the list of levels that can be played. Parse tries the quick
 * scanner, falls back to the library parser, and has either one fill a LevelRecordReader. Each
 * record is then checked for its id, picture codes, coordinates, overlaps and even material
 * counts, and a record that fails is logged and left out. Of those that pass, only levels before
 * the first gap in the ids are returned, in file order. A fault in the text as a whole gives an
 * empty list. ToFileText writes records back as such an array.
 */
#include "game/core/LevelShapeLoader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "game/core/LevelRecordReader.h"
#include "game/core/PictureMaterial.h"
#include "game/core/PlainJsonScanner.h"

namespace game {
namespace {

using Cell = LevelDataModel::Cell;

// CellTable::Key depends on this range: its factors of 100 leave each coordinate two decimal
// digits.
constexpr int MIN_COORD = 0;
constexpr int MAX_COORD = 99;
// Stands for no row and also marks a free slot in CellTable, which works because neither rows nor
// keys are negative.
constexpr int NO_BLOCK = -1;

std::string CellText(const Cell& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

// Cells of sparse levels to their row, open addressing.
class CellTable {
public:
    // Leaves the table at most half full, so a probe always comes to a free slot. For 20 blocks
    // the capacity goes 16, 32, 64; bits ends at 6, and the shift of 26 leaves slots 0..63.
    void Reset(std::size_t blocks) {
        std::size_t capacity = 16;
        int bits = 4;
        while (capacity < blocks * 2) {
            capacity *= 2;
            ++bits;
        }
        m_mask = capacity - 1;
        m_shift = 32 - bits;
        m_keys.assign(capacity, NO_BLOCK);
        // Old rows may remain, since a row is read only where its key has been set.
        m_rows.resize(capacity);
    }

    // Keys are only formed from cells already checked to lie in 0..99.
    static int Key(int x, int y, int z) { return (x * 100 + y) * 100 + z; }

    // Linear probing. Nothing is removed between resets, so the first free slot proves that the
    // key is absent.
    int Find(int key) const {
        for (std::size_t slot = Slot(key);; slot = (slot + 1) & m_mask) {
            if (m_keys[slot] == key) return m_rows[slot];
            if (m_keys[slot] == NO_BLOCK) return NO_BLOCK;
        }
    }

    // The caller never inserts a key twice: a second block on a cell overlaps the first.
    void Insert(int key, int row) {
        std::size_t slot = Slot(key);
        while (m_keys[slot] != NO_BLOCK) slot = (slot + 1) & m_mask;
        m_keys[slot] = key;
        m_rows[slot] = row;
    }

private:
    std::size_t Slot(int key) const {
        // Fibonacci hashing: the product's top bits mix all of x, y and z.
        return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 2654435761u) >> m_shift);
    }

    std::size_t m_mask = 0;
    int m_shift = 28;
    std::vector<int> m_keys;
    std::vector<int> m_rows;
};

// Finds the first pair of overlapping blocks in row order. Levels run to several hundred blocks
// and files to hundreds of levels, so each block looks only at the 27 cells around it for an
// earlier block: in a grid over the shape's bounding box when that box is small (every level the
// editor can make), in a hash table when a few blocks lie far apart. Reused from level to level.
class OverlapFinder {
public:
    // (earlier row, later row) of the first overlap, the earliest partner of the first block
    // that overlaps one before it.
    std::optional<std::pair<int, int>> Find(const std::vector<Cell>& cells) {
        // The corners start inside out, so the first cell sets both.
        Cell lo{MAX_COORD, MAX_COORD, MAX_COORD};
        Cell hi{MIN_COORD, MIN_COORD, MIN_COORD};
        for (const Cell& c : cells) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], c[axis]);
                hi[axis] = std::max(hi[axis], c[axis]);
            }
        }
        // One spare cell on every side, so neighbours never need a bounds check.
        const int h = hi[1] - lo[1] + 3;
        const int d = hi[2] - lo[2] + 3;
        // Cells spanning 0..9 on every axis make a grid of 12 * 12 * 12 = 1728 entries.
        const std::size_t volume = static_cast<std::size_t>(hi[0] - lo[0] + 3) * static_cast<std::size_t>(h * d);
        // The limit is 32768 entries up to 512 blocks and 64 per block beyond, which keeps the
        // clearing of the grid in proportion. Two blocks in opposite corners of 0..99 would need
        // 102 * 102 * 102 = 1061208 entries, so they go to the hash table.
        if (volume > std::max<std::size_t>(DENSE_CELLS, 64 * cells.size())) return FindSparse(cells);

        m_grid.assign(volume, NO_BLOCK);
        // Cells count half blocks, so two blocks overlap when no coordinate differs by more than
        // 1: (4,4,0) and (5,3,1) do, (4,4,0) and (6,4,0) do not. The offsets use the same layout
        // as base below and include 0, for a second block on the very same cell.
        int offsets[27];
        int k = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) offsets[k++] = (dx * h + dy) * d + dz;
            }
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            // The + 1 steps over the spare layer: the lowest cell sits at 1 on each axis and its
            // lower neighbour at 0.
            const int base = ((c[0] - lo[0] + 1) * h + (c[1] - lo[1] + 1)) * d + (c[2] - lo[2] + 1);
            int earliest = NO_BLOCK;
            for (int offset : offsets) {
                const int row = m_grid[static_cast<std::size_t>(base + offset)];
                if (row != NO_BLOCK && (earliest == NO_BLOCK || row < earliest)) earliest = row;
            }
            if (earliest != NO_BLOCK) return std::pair{earliest, static_cast<int>(i)};
            // Entered only after its own test, so a block never meets itself and the grid holds
            // earlier rows only.
            m_grid[static_cast<std::size_t>(base)] = static_cast<int>(i);
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t DENSE_CELLS = 1 << 15;

    // Gives the same answer as the grid. The neighbours are clamped to 0..99 because a key outside
    // that range would be mistaken for another: z = 100 gives the key of z = 0 in the next y, and
    // (0,0,-1) gives -1, the mark of a free slot.
    std::optional<std::pair<int, int>> FindSparse(const std::vector<Cell>& cells) {
        m_table.Reset(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            int earliest = NO_BLOCK;
            for (int x = std::max(c[0] - 1, MIN_COORD); x <= std::min(c[0] + 1, MAX_COORD); ++x) {
                for (int y = std::max(c[1] - 1, MIN_COORD); y <= std::min(c[1] + 1, MAX_COORD); ++y) {
                    for (int z = std::max(c[2] - 1, MIN_COORD); z <= std::min(c[2] + 1, MAX_COORD); ++z) {
                        const int row = m_table.Find(CellTable::Key(x, y, z));
                        if (row != NO_BLOCK && (earliest == NO_BLOCK || row < earliest)) earliest = row;
                    }
                }
            }
            if (earliest != NO_BLOCK) return std::pair{earliest, static_cast<int>(i)};
            m_table.Insert(CellTable::Key(c[0], c[1], c[2]), static_cast<int>(i));
        }
        return std::nullopt;
    }

    std::vector<int> m_grid;
    CellTable m_table;
};

// Why the level's blocks cannot make a playable board, or nothing when they can.
std::optional<std::string> CheckBlocks(const LevelDataModel& level, OverlapFinder& overlaps) {
    // A missing array counts as 0 entries, so a record with neither one gets past the comparison
    // and is turned down for having no blocks. After both tests the two arrays exist and have
    // equal length.
    const std::size_t rows = level.shapePos ? level.shapePos->size() : 0;
    const std::size_t codes = level.shapePosColor ? level.shapePosColor->size() : 0;
    if (rows != codes) {
        return std::to_string(rows) + " shapePos rows but " + std::to_string(codes) + " shapePosColor codes";
    }
    if (rows == 0) return "no blocks";

    const auto& pos = *level.shapePos;
    const auto& color = *level.shapePosColor;
    // The order of the checks matters: the codes are checked before FromCode turns them into
    // indexes, and the coordinates before the overlap search forms keys from them.
    for (std::size_t i = 0; i < rows; ++i) {
        if (!PictureMaterial::IsValidCode(color[i])) {
            return "block " + std::to_string(i) + " has picture code " + std::to_string(color[i]) +
                   ", which names no picture";
        }
    }
    for (std::size_t i = 0; i < rows; ++i) {
        for (int v : pos[i]) {
            if (v < MIN_COORD || v > MAX_COORD) {
                return "block " + std::to_string(i) + " at " + CellText(pos[i]) + " lies outside 0..99";
            }
        }
    }

    if (const auto overlap = overlaps.Find(pos)) {
        const auto [earlier, later] = *overlap;
        return "blocks " + std::to_string(earlier) + " and " + std::to_string(later) + " overlap at " +
               CellText(pos[static_cast<std::size_t>(earlier)]) + " and " +
               CellText(pos[static_cast<std::size_t>(later)]);
    }

    // One element larger than the number of materials, so that a material's number is its own
    // index.
    std::array<int, PictureMaterial::MATERIAL_COUNT + 1> perMaterial{};
    for (int code : color) ++perMaterial[static_cast<std::size_t>(PictureMaterial::FromCode(code))];
    for (int material = 1; material <= PictureMaterial::MATERIAL_COUNT; ++material) {
        const int count = perMaterial[static_cast<std::size_t>(material)];
        // Five blocks of a material make two pairs and leave one over.
        if (count % 2 != 0) {
            return "material " + std::to_string(material) + " occurs " + std::to_string(count) +
                   " times, so one of its blocks can never be paired";
        }
    }
    return std::nullopt;
}

void Reject(std::string_view source, const std::string& who, const std::string& reason) {
    engine::Log::Error(std::string(source) + ": " + who + " rejected: " + reason);
}

}  // namespace

std::vector<LevelDataModel> LevelShapeLoader::Parse(std::string_view text, std::string_view sourceName) {
    // Blank text is not valid JSON, but it counts as a file without levels and earns a warning, so
    // it is caught before either parser sees it.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        engine::Log::Warning(std::string(sourceName) + ": empty, no levels");
        return {};
    }

    // A scan that gives up may already have added entries to its reader, so the library gets an
    // empty one of its own.
    LevelRecordReader quick(LevelRecordReader::Mode::File);
    LevelRecordReader library(LevelRecordReader::Mode::File);
    LevelRecordReader* reader = &quick;
    if (!PlainJsonScanner::Scan(text, quick)) {
        // Not in the editor's plain form (or not JSON at all): the library reads it and says
        // where it goes wrong.
        reader = &library;
        // Syntax faults arrive through parse_error and are reported below; this catches what the
        // library throws instead.
        try {
            nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &library);
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error(std::string(sourceName) + ": not valid JSON: " + e.what());
            return {};
        }
    }
    // Tested first, because entries read before the fault are still in the reader and must not be
    // taken for a whole file.
    if (reader->Failed()) {
        engine::Log::Error(std::string(sourceName) + ": not valid JSON at byte " + std::to_string(reader->ErrorByte()) +
                           ": " + reader->ErrorText());
        return {};
    }
    if (!reader->WrongRootType().empty()) {
        engine::Log::Error(std::string(sourceName) + ": not a JSON array of level records (found " +
                           reader->WrongRootType() + ")");
        return {};
    }

    auto& entries = reader->Entries();
    std::vector<LevelDataModel> accepted;
    accepted.reserve(entries.size());
    std::unordered_map<int, std::size_t> firstRecordOfId;
    OverlapFinder overlaps;
    for (std::size_t position = 0; position < entries.size(); ++position) {
        auto& entry = entries[position];
        const std::string who =
            entry.usableId ? "level " + std::to_string(*entry.usableId) : "record #" + std::to_string(position + 1);
        if (!entry.record) {
            Reject(sourceName, who, entry.error);
            continue;
        }
        LevelDataModel& level = *entry.record;
        if (level.id < 1) {
            // A record without an id keeps the default 0 and ends up here as well; hasId tells it
            // from a written 0.
            Reject(sourceName, who, entry.hasId ? "id " + std::to_string(level.id) + " is below 1" : "no id");
            continue;
        }
        if (auto reason = CheckBlocks(level, overlaps)) {
            Reject(sourceName, who, *reason);
            continue;
        }
        // Only a record that passed every check above claims its id, so a faulty one does not shut
        // out a later good record with the same id.
        const auto [it, fresh] = firstRecordOfId.emplace(level.id, position);
        if (!fresh) {
            Reject(sourceName, who, "id repeats record #" + std::to_string(it->second + 1));
            continue;
        }
        accepted.push_back(std::move(level));
    }

    // The lowest id from 1 up that no accepted record has. With ids 1, 2, 4 and 5 it is 3, so 4
    // and 5 are turned down; with 1, 2 and 3 it is 4 and all stay.
    int firstMissing = 1;
    while (firstRecordOfId.contains(firstMissing)) ++firstMissing;
    std::vector<LevelDataModel> levels;
    levels.reserve(accepted.size());
    for (auto& level : accepted) {
        if (level.id > firstMissing) {
            Reject(sourceName, "level " + std::to_string(level.id),
                   "level " + std::to_string(firstMissing) + " is missing");
            continue;
        }
        levels.push_back(std::move(level));
    }

    const std::size_t rejected = entries.size() - levels.size();
    engine::Log::Info(std::string(sourceName) + ": " + std::to_string(levels.size()) + " levels loaded" +
                      (rejected ? ", " + std::to_string(rejected) + " rejected" : ""));
    return levels;
}

std::vector<LevelDataModel> LevelShapeLoader::LoadFile(const std::string& path) {
    std::error_code ec;
    // Binary mode keeps the line ends as they are, so a byte position in an error matches the
    // file.
    std::ifstream in(path, std::ios::binary);
    // A directory can be opened as a stream on some platforms, hence the file type test; with ec
    // it reports failure instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        engine::Log::Error(path + ": cannot be read");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Copying an empty file sets the fail bit on text, not on in, so such a file goes on to Parse
    // and gets its warning there.
    if (in.bad()) {
        engine::Log::Error(path + ": cannot be read");
        return {};
    }
    return Parse(text.str(), path);
}

// Puts one record on each line, with no comma after the last and no line end after the closing
// bracket. An empty list still gives a valid empty array.
std::string LevelShapeLoader::ToFileText(const std::vector<LevelDataModel>& records) {
    std::string text = "[\r\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        text += records[i].ToJsonText();
        text += i + 1 < records.size() ? ",\r\n" : "\r\n";
    }
    text += "]";
    return text;
}

}  // namespace game
