/*
 * Parses sectioned key-value text into a map of section maps, and answers typed reads, edits and
 * serialization from that map. Loading clears the map and feeds it line by line, carrying the
 * current section from one line to the next. Reads go through one lookup that returns null for a
 * missing section or key, which is where the caller's default comes in. Values are kept as text,
 * so numbers are parsed again on each read and formatted on each write.
 */
#include "framework/util/ConfFileParse.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "framework/util/TextLines.h"
#include "framework/util/TextNumbers.h"

namespace Vudura {

namespace {

std::string Unescape(std::string_view line) {
    std::string out(line);
    std::size_t from = 0;
    for (;;) {
        std::size_t open = out.find("[[", from);
        if (open == std::string::npos) break;
        std::size_t close = out.find("]]", open + 2);
        if (close == std::string::npos) break;
        // The closing pair is replaced first because shortening the text there leaves the index of
        // the opening pair valid. "[[x]]" becomes "[[x]" and then "[x]". An opening pair without a
        // closing one is left as it stands.
        out.replace(close, 2, "]");
        out.replace(open, 2, "[");
        from = close;  // the "]" now sits one place left of where "]]" began
    }
    return out;
}

template <class T, class Parse>
std::vector<T> ParseList(const std::string* value, char separator, Parse parse) {
    std::vector<T> out;
    if (!value) return out;
    for (std::string_view part : TextLines::SplitAt(*value, separator))
        if (auto number = parse(part)) out.push_back(*number);
    return out;
}

}  // namespace

void ConfFileParse::LoadStr(const std::string& strContent) {
    m_mapLines.clear();
    // Passed by reference to every ParseLine call: a header changes it, and the lines after it are
    // filed under the new name.
    std::string section;
    for (std::string_view line : TextLines::Split(strContent)) ParseLine(line, section);
}

void ConfFileParse::ParseLine(std::string_view line, std::string& section) {
    if (line.empty() || line[0] == '#') return;
    std::string text;
    // An escaped line skips the header test, so the single brackets left by unescaping are not
    // mistaken for a section. Such a line can therefore only be a key line.
    if (line.find("[[") != std::string_view::npos) {
        text = Unescape(line);
    } else {
        std::size_t open = line.find('[');
        // The header test looks for a bracket pair anywhere in the line and runs before the "="
        // test. "[ net ]" opens section "net", and "a = [x]" opens section "x" rather than setting
        // a, which is why literal brackets have to be doubled.
        std::size_t close = open == std::string_view::npos ? open : line.find(']', open + 1);
        if (close != std::string_view::npos) {
            section = std::string(TextNumbers::Trim(line.substr(open + 1, close - open - 1)));
            // Creates the section even if no key follows, so it shows up in Sections() and in the
            // written text. A header that appears again adds to the section already there.
            m_mapLines[section];
            return;
        }
        text = std::string(line);
    }
    // Only the first "=" separates, so later ones belong to the value. A line starting with "=" is
    // stored under the empty key.
    std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        engine::Log::Warning("conf in bad format: " + std::string(line));
        return;
    }
    std::string key(TextNumbers::Trim(std::string_view(text).substr(0, equals)));
    std::string value(TextNumbers::Trim(std::string_view(text).substr(equals + 1)));
    m_mapLines[section].emplace(std::move(key), std::move(value));  // the first line of a key stays
}

std::span<const std::uint8_t> ConfFileParse::GetBytesWithoutUTF8Bom(std::span<const std::uint8_t> bytes) {
    // The result is a view into the caller's bytes, so it is valid only as long as they are.
    if (bytes.size() > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return bytes.subspan(3);
    return bytes;
}

void ConfFileParse::Load(std::span<const std::uint8_t> bytes) {
    std::span<const std::uint8_t> body = GetBytesWithoutUTF8Bom(bytes);
    LoadStr(std::string(body.begin(), body.end()));
}

std::string ConfFileParse::GetSerialString() const {
    std::string out;
    for (const auto& [name, keys] : m_mapLines) {
        // Keys of the unnamed section are written under "[]", which reads back as the section "".
        out += "[" + name + "]\n";
        for (const auto& [key, value] : keys) out += key + "=" + value + "\n";
    }
    return out;
}

std::vector<std::uint8_t> ConfFileParse::GetSerialBytes() const {
    std::string text = GetSerialString();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool ConfFileParse::Save(const std::string& path) const {
    std::string text = GetSerialString();
    return engine::FileSystem::WriteAtomic(path, text.data(), text.size());
}

const std::string* ConfFileParse::Find(const std::string& section, const std::string& k) const {
    auto s = m_mapLines.find(section);
    if (s == m_mapLines.end()) return nullptr;
    auto it = s->second.find(k);
    // Points into the map, so the result must not be used after the key is deleted or the text is
    // loaded again.
    return it == s->second.end() ? nullptr : &it->second;
}

bool ConfFileParse::HasKey(const std::string& section, const std::string& k) const { return Find(section, k); }

std::string ConfFileParse::GetString(const std::string& section, const std::string& k,
                                     const std::string& dfValue) const {
    const std::string* value = Find(section, k);
    return value ? *value : dfValue;
}

int ConfFileParse::GetInt(const std::string& section, const std::string& k, int dfValue) const {
    const std::string* value = Find(section, k);
    if (!value) return dfValue;
    // The default covers a value that does not parse as well as a missing key.
    return TextNumbers::ParseInt(*value).value_or(dfValue);
}

float ConfFileParse::GetFloat(const std::string& section, const std::string& k, float dfValue) const {
    const std::string* value = Find(section, k);
    if (!value) return dfValue;
    return TextNumbers::ParseFloat(*value).value_or(dfValue);
}

void ConfFileParse::SetString(const std::string& section, const std::string& k, const std::string& v) {
    // Creates the section if needed and overwrites an existing value, unlike loading, where the
    // first value stays.
    m_mapLines[section][k] = v;
}

void ConfFileParse::SetInt(const std::string& section, const std::string& k, int v) {
    SetString(section, k, std::to_string(v));
}

void ConfFileParse::SetFloat(const std::string& section, const std::string& k, float v) {
    SetString(section, k, TextNumbers::FormatFixed(v, 3));
}

void ConfFileParse::Delete(const std::string& section, const std::string& k) {
    auto s = m_mapLines.find(section);
    if (s != m_mapLines.end()) s->second.erase(k);
}

std::vector<int> ConfFileParse::GetIntList(const std::string& section, const std::string& k, char s) const {
    return ParseList<int>(Find(section, k), s, TextNumbers::ParseInt);
}

std::vector<float> ConfFileParse::GetFloatList(const std::string& section, const std::string& k, char s) const {
    return ParseList<float>(Find(section, k), s, TextNumbers::ParseFloat);
}

bool ConfFileParse::ParesSection(std::vector<int>& listInfo, const std::string& szSection,
                                 const std::string& szKey) const {
    const std::string* value = Find(szSection, szKey);
    if (!value || value->empty()) return true;
    // Collected apart from listInfo so that a bad part late in the value leaves the caller's list
    // untouched. With "1||2" the empty part is skipped and 1 and 2 are appended; a missing or
    // empty value counts as success and appends nothing.
    std::vector<int> parsed;
    for (std::string_view part : TextLines::SplitAt(*value, '|')) {
        if (part.empty()) continue;
        std::optional<int> number = TextNumbers::ParseInt(part);
        if (!number) {
            engine::Log::Error("conf [" + szSection + "] " + szKey + ": not an integer list: " + *value);
            return false;
        }
        parsed.push_back(*number);
    }
    listInfo.insert(listInfo.end(), parsed.begin(), parsed.end());
    return true;
}

}  // namespace Vudura
