/*
 * Turns marked-up UTF-8 into plain code points plus runs that record which stretch has which
 * colour. Assign scans the bytes once: at a '<' it tries an opening tag, then a closing one, and
 * whatever is neither is decoded and passed to Append. The stack of open colours decides the
 * colour a character gets. Text, runs and stack are emptied at the start of Assign, so an object
 * can be reused.
 */
#include "engine/render2d/RichText.h"

#include <algorithm>
#include <cctype>

#include "engine/render2d/Utf8.h"

namespace engine {

namespace {

constexpr std::string_view OPEN_TAG = "<color=";
constexpr std::string_view CLOSE_TAG = "</color>";

struct NamedColour {
    std::string_view name;
    glm::vec4 colour;
};
constexpr NamedColour NAMED_COLOURS[] = {
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},      {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},     {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"orange", {1.0f, 0.647f, 0.0f, 1.0f}}, {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},     {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},     {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes colour only on success, so a caller must not read it after false. Hex needs exactly six
// or eight digits; with six, alpha keeps its initial 1.
bool ParseColourValue(std::string_view value, glm::vec4& colour) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 6 && digits.size() != 8) return false;
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t k = 0; k < digits.size() / 2; ++k) {
            const int hi = HexDigit(digits[2 * k]);
            const int lo = HexDigit(digits[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            // Two hex digits span 0 to 255: "80" gives 8 * 16 + 0 = 128, or about 0.502.
            channels[k] = float(hi * 16 + lo) / 255.0f;
        }
        colour = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    for (const NamedColour& named : NAMED_COLOURS) {
        if (value.size() != named.name.size()) continue;
        bool same = true;
        // Only the input is folded to lower case, so names in the table must be lower case. The
        // cast matters because tolower is undefined for negative char values.
        for (std::size_t i = 0; i < value.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(value[i])) == named.name[i];
        if (same) {
            colour = named.colour;
            return true;
        }
    }
    return false;
}

// Reads an opening colour tag at `pos`; on success returns the tag's length.
std::size_t ReadOpenTag(std::string_view text, std::size_t pos, glm::vec4& colour) {
    if (text.compare(pos, OPEN_TAG.size(), OPEN_TAG) != 0) return 0;
    const std::size_t valueStart = pos + OPEN_TAG.size();
    // Colour values are short; a '>' far away belongs to something else.
    const std::size_t close = text.substr(0, std::min(text.size(), valueStart + 16)).find('>', valueStart);
    // Reached when no '>' is among the 16 characters after the '=', so a value has at most 15,
    // enough for a quoted "#RRGGBBAA" at 11.
    if (close == std::string_view::npos) return 0;
    std::string_view value = text.substr(valueStart, close - valueStart);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!ParseColourValue(value, colour)) return 0;
    return close + 1 - pos;
}

}  // namespace

RichText RichText::Parse(std::string_view utf8, glm::vec4 colour, bool markup) {
    RichText result;
    result.Assign(utf8, colour, markup);
    return result;
}

void RichText::Assign(std::string_view utf8, glm::vec4 colour, bool markup) {
    m_text.clear();
    m_runs.clear();
    m_open.clear();  // colours of the tags still open, innermost last
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (markup && utf8[pos] == '<') {
            glm::vec4 tagColour;
            if (const std::size_t length = ReadOpenTag(utf8, pos, tagColour)) {
                // Scaled by the text's alpha, not by the enclosing tag's, so nesting does not
                // multiply alphas: 0.5 inside 0.5 on opaque text stays 0.5.
                tagColour.a *= colour.a;
                m_open.push_back(tagColour);
                pos += length;
                continue;
            }
            if (utf8.compare(pos, CLOSE_TAG.size(), CLOSE_TAG) == 0) {
                if (!m_open.empty()) m_open.pop_back();
                pos += CLOSE_TAG.size();
                continue;
            }
        }
        const char32_t cp = Utf8::Next(utf8, pos);
        Append(cp, m_open.empty() ? colour : m_open.back());
    }
}

void RichText::Append(char32_t codePoint, glm::vec4 colour) {
    // A run starts only when the colour changes: a red b between a white a and c gives [0,1),
    // [1,2) and [2,3). The new run is empty until its end is set below.
    if (m_runs.empty() || m_runs.back().colour != colour) m_runs.push_back({m_text.size(), m_text.size(), colour});
    m_text.push_back(codePoint);
    m_runs.back().end = m_text.size();
}

}  // namespace engine
