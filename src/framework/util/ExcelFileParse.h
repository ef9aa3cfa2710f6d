#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

namespace Vudura {

// Tab-separated tables: the first line that is neither empty nor a "#" comment names the
// columns, every later one is a data row (row 0 is the first data row). Cells are kept as
// they stand; titles are trimmed.
class ExcelFileParse {
public:
    // Replaces titles and rows. A title that appears twice is logged and leaves the table
    // empty, returning false: which of the two columns a reader meant cannot be known.
    bool LoadStr(const std::string& strContent);

    bool HasRowIndex(int iRowIndex) const { return iRowIndex >= 0 && iRowIndex < RowCount(); }
    int RowCount() const { return static_cast<int>(m_listLine.size()); }
    // -1 when no column has that title.
    int GetColIndex(const std::string& strKey) const;
    std::string GetString(int iRowIndex, const std::string& k, const std::string& dfValue) const;
    int GetInt(int iRowIndex, const std::string& key, int defval) const;
    float GetFloat(int iRowIndex, const std::string& key, float defval) const;
    // The cell split at ","; a missing or unreadable component is 0.
    glm::vec2 GetVector2(int iRowIndex, const std::string& key) const;
    glm::vec3 GetVector3(int iRowIndex, const std::string& key) const;
    // The first row whose cell in the column equals the value exactly; -1 when none.
    int GetRowIndex(const std::string& strColKey, const std::string& strColValue) const;

private:
    const std::string* Cell(int iRowIndex, const std::string& key) const;
    std::vector<float> Components(int iRowIndex, const std::string& key, std::size_t count) const;

    std::map<std::string, int> m_mapTitleIndex;
    std::vector<std::vector<std::string>> m_listLine;
};

}  // namespace Vudura
