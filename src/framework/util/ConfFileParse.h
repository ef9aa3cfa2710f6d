#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Vudura {

// Sectioned key-value configuration text:
//   # comment
//   top = value          (keys before any header belong to the section "")
//   [section]
//   key = a = b          (the value is "a = b")
//   title = [[x]]        ("[[" ... "]]" escape brackets: the value is "[x]")
// The first line of a key in a section wins. Lines that fit none of these are logged and
// skipped. Numbers read and write the same under every locale.
class ConfFileParse {
public:
    using Section = std::map<std::string, std::string>;

    void LoadStr(const std::string& strContent);
    // Strips a UTF-8 byte-order mark, then LoadStr.
    void Load(std::span<const std::uint8_t> bytes);
    // The bytes without a leading EF BB BF (only stripped from inputs longer than 3 bytes).
    static std::span<const std::uint8_t> GetBytesWithoutUTF8Bom(std::span<const std::uint8_t> bytes);

    // Sections and their keys in name order, "[name]\n" then "key=value\n" each.
    std::string GetSerialString() const;
    std::vector<std::uint8_t> GetSerialBytes() const;
    // Writes the written form through the atomic file replace; false (logged) when it fails.
    bool Save(const std::string& path) const;

    bool HasKey(const std::string& section, const std::string& k) const;
    bool Contains(const std::string& section, const std::string& k) const { return HasKey(section, k); }
    std::string GetString(const std::string& section, const std::string& k, const std::string& dfValue) const;
    int GetInt(const std::string& section, const std::string& k, int dfValue) const;
    float GetFloat(const std::string& section, const std::string& k, float dfValue) const;
    void SetString(const std::string& section, const std::string& k, const std::string& v);
    void SetInt(const std::string& section, const std::string& k, int v);
    // Stored with exactly three decimals: 1.5 is kept as "1.500".
    void SetFloat(const std::string& section, const std::string& k, float v);
    void Delete(const std::string& section, const std::string& k);
    // The value split at `s`, each part parsed; parts that do not parse are left out.
    std::vector<int> GetIntList(const std::string& section, const std::string& k, char s) const;
    std::vector<float> GetFloatList(const std::string& section, const std::string& k, char s) const;
    // Appends every non-empty "|"-separated integer of the value. A part that is not an integer
    // is logged and the call returns false with `listInfo` as it was.
    bool ParesSection(std::vector<int>& listInfo, const std::string& szSection, const std::string& szKey) const;

    const std::map<std::string, Section>& Sections() const { return m_mapLines; }

private:
    const std::string* Find(const std::string& section, const std::string& k) const;
    void ParseLine(std::string_view line, std::string& section);

    std::map<std::string, Section> m_mapLines;
};

}  // namespace Vudura
