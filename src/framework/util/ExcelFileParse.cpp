/*
 * Loads a tab-separated table into a title-to-column map and a list of rows of text cells. Typed
 * reads find their cell by row number and column title through one shared lookup, which returns
 * null when either is missing or the row is too short. Conversion happens on each read, with the
 * caller's default or zero standing in for what cannot be parsed.
 */
#include "framework/util/ExcelFileParse.h"

#include "engine/core/Log.h"
#include "framework/util/TextLines.h"
#include "framework/util/TextNumbers.h"

namespace Vudura {

bool ExcelFileParse::LoadStr(const std::string& strContent) {
    m_mapTitleIndex.clear();
    m_listLine.clear();
    bool titled = false;
    for (std::string_view line : TextLines::Split(strContent)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> cells = TextLines::SplitAt(line, '\t');
        if (!titled) {
            titled = true;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                std::string title(TextNumbers::Trim(cells[i]));
                // Titles are compared after trimming, so "id" and " id" clash, and so do two blank
                // titles. No row has been stored yet at this point, so clearing the titles is
                // enough to leave the table empty.
                if (!m_mapTitleIndex.emplace(title, static_cast<int>(i)).second) {
                    engine::Log::Error("table in bad format: the column title \"" + title + "\" appears twice");
                    m_mapTitleIndex.clear();
                    return false;
                }
            }
            continue;
        }
        // The cells are views into strContent; building strings from them gives the table its own
        // copies. Rows may have fewer or more cells than there are titles.
        m_listLine.emplace_back(cells.begin(), cells.end());
    }
    return true;
}

int ExcelFileParse::GetColIndex(const std::string& strKey) const {
    auto it = m_mapTitleIndex.find(strKey);
    return it == m_mapTitleIndex.end() ? -1 : it->second;
}

const std::string* ExcelFileParse::Cell(int iRowIndex, const std::string& key) const {
    if (!HasRowIndex(iRowIndex)) return nullptr;
    int col = GetColIndex(key);
    const std::vector<std::string>& row = m_listLine[static_cast<std::size_t>(iRowIndex)];
    // A row shorter than the title line has no cell here, which readers treat as missing. An empty
    // cell inside the row does exist, so GetString returns "" for it and not the default.
    if (col < 0 || static_cast<std::size_t>(col) >= row.size()) return nullptr;
    return &row[static_cast<std::size_t>(col)];
}

std::string ExcelFileParse::GetString(int iRowIndex, const std::string& k, const std::string& dfValue) const {
    const std::string* cell = Cell(iRowIndex, k);
    return cell ? *cell : dfValue;
}

int ExcelFileParse::GetInt(int iRowIndex, const std::string& key, int defval) const {
    const std::string* cell = Cell(iRowIndex, key);
    return cell ? TextNumbers::ParseInt(*cell).value_or(defval) : defval;
}

float ExcelFileParse::GetFloat(int iRowIndex, const std::string& key, float defval) const {
    const std::string* cell = Cell(iRowIndex, key);
    return cell ? TextNumbers::ParseFloat(*cell).value_or(defval) : defval;
}

std::vector<float> ExcelFileParse::Components(int iRowIndex, const std::string& key, std::size_t count) const {
    // Sized to count up front, so the vector getters can index every component without a check.
    // For count 3, "1,2" gives 1, 2, 0, and parts beyond count are ignored.
    std::vector<float> out(count, 0.0f);
    const std::string* cell = Cell(iRowIndex, key);
    if (!cell) return out;
    std::vector<std::string_view> parts = TextLines::SplitAt(*cell, ',');
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) out[i] = TextNumbers::ParseFloat(parts[i]).value_or(0.0f);
    return out;
}

glm::vec2 ExcelFileParse::GetVector2(int iRowIndex, const std::string& key) const {
    std::vector<float> c = Components(iRowIndex, key, 2);
    return {c[0], c[1]};
}

glm::vec3 ExcelFileParse::GetVector3(int iRowIndex, const std::string& key) const {
    std::vector<float> c = Components(iRowIndex, key, 3);
    return {c[0], c[1], c[2]};
}

int ExcelFileParse::GetRowIndex(const std::string& strColKey, const std::string& strColValue) const {
    int col = GetColIndex(strColKey);
    if (col < 0) return -1;
    // Scans the rows in order on every call, so the cost grows with the table. Cells are compared
    // untrimmed, so a stray space prevents a match.
    for (std::size_t r = 0; r < m_listLine.size(); ++r) {
        const std::vector<std::string>& row = m_listLine[r];
        if (static_cast<std::size_t>(col) < row.size() && row[static_cast<std::size_t>(col)] == strColValue)
            return static_cast<int>(r);
    }
    return -1;
}

}  // namespace Vudura
