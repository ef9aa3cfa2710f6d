/*
 * Walks a JSON text once from left to right and passes what it reads to the receiver as parse
 * events, stopping at the first thing it does not handle or the receiver refuses. Run alternates
 * between two states, a value being due and a value just finished, and a stack of open brackets
 * tells it which closer fits and whether a comma must be followed by a key. The reading methods
 * share one read position and one text buffer, so a string or key in the buffer lasts only until
 * the next one is read.
 */
#include "game/core/PlainJsonScanner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {
namespace {

using Sax = nlohmann::json_sax<nlohmann::ordered_json>;

class Scanner {
public:
    Scanner(std::string_view text, Sax& sax) : m_p(text.data()), m_end(text.data() + text.size()), m_sax(sax) {}

    // For "[1,2]" Value opens the array and leaves needValue set, 1 clears it, the comma sets it
    // again, 2 clears it, and "]" empties the stack, so the next round ends at the check for the
    // end of the text.
    bool Run() {
        // Containers are tracked on m_open rather than by recursion, so deep nesting is safe.
        bool needValue = true;
        while (true) {
            SkipSpace();
            if (needValue) {
                if (!Value(needValue)) return false;
                continue;
            }
            // With no container open the top-level value is complete, and only whitespace may
            // follow it: "1 2" fails here.
            if (m_open.empty()) return m_p == m_end;
            if (m_p == m_end) return false;
            const char inside = m_open.back();
            const char c = *m_p++;
            if (c == ',') {
                // A trailing comma fails on the next read: in "[1,]" Value passes "]" to Number,
                // which finds no digit, and in an object Key finds no quote.
                SkipSpace();
                if (inside == '{' && !Key()) return false;
                needValue = true;
            } else if (c == (inside == '[' ? ']' : '}')) {
                m_open.pop_back();
                if (!(inside == '[' ? m_sax.end_array() : m_sax.end_object())) return false;
            } else {
                return false;
            }
        }
    }

private:
    void SkipSpace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }

    // One value. A non-empty container is opened and left with needValue set for its first
    // member (an object's first key already read).
    bool Value(bool& needValue) {
        needValue = false;
        if (m_p == m_end) return false;
        switch (*m_p) {
            case '[':
                ++m_p;
                // A size of -1 is how the library's parse events say that the element count is not
                // known yet.
                if (!m_sax.start_array(static_cast<std::size_t>(-1))) return false;
                SkipSpace();
                // An empty container is closed here and stays off the stack, because Run would
                // otherwise demand a first value and fail on the bracket.
                if (m_p != m_end && *m_p == ']') {
                    ++m_p;
                    return m_sax.end_array();
                }
                m_open.push_back('[');
                needValue = true;
                return true;
            case '{':
                ++m_p;
                if (!m_sax.start_object(static_cast<std::size_t>(-1))) return false;
                SkipSpace();
                if (m_p != m_end && *m_p == '}') {
                    ++m_p;
                    return m_sax.end_object();
                }
                m_open.push_back('{');
                needValue = true;
                return Key();
            case '"':
                if (!String()) return false;
                return m_sax.string(m_text);
            case 't': return Word("true") && m_sax.boolean(true);
            case 'f': return Word("false") && m_sax.boolean(false);
            case 'n': return Word("null") && m_sax.null();
            default: return Number();
        }
    }

    // A member name, its colon and the space before the value.
    bool Key() {
        if (m_p == m_end || *m_p != '"' || !String() || !m_sax.key(m_text)) return false;
        SkipSpace();
        if (m_p == m_end || *m_p != ':') return false;
        ++m_p;
        SkipSpace();
        return true;
    }

    bool String() {
        const char* start = ++m_p;
        while (m_p != m_end && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            // With escapes refused, the bytes between the quotes are the value itself and can be
            // copied unchanged.
            if (c < 0x20 || c > 0x7E || c == '\\') return false;
            ++m_p;
        }
        if (m_p == m_end) return false;
        m_text.assign(start, m_p);
        ++m_p;
        return true;
    }

    bool Word(std::string_view word) {
        // The length is compared first so that the view cannot reach past the end of the text.
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word) {
            return false;
        }
        m_p += word.size();
        return true;
    }

    bool Digits() {
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        return m_p != start;
    }

    bool Number() {
        const char* start = m_p;
        // Value has already checked that a character is there to read.
        const bool negative = *m_p == '-';
        if (negative) ++m_p;
        const char* digits = m_p;
        if (!Digits()) return false;
        const char* digitsEnd = m_p;
        if (*digits == '0' && digitsEnd - digits > 1) return false;  // no leading zeros in JSON
        bool isFloat = false;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!Digits()) return false;
            isFloat = true;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (!Digits()) return false;
            isFloat = true;
        }
        if (isFloat) {
            m_text.assign(start, m_p);
            return m_sax.number_float(0.0, m_text);
        }
        // Longer integers may overflow 64 bits, which the library turns into a float.
        if (digitsEnd - digits > 18) return false;
        // Eighteen digits give at most 999999999999999999, which is below 2^63, so neither the sum
        // nor the signed conversion can overflow.
        std::uint64_t value = 0;
        for (const char* d = digits; d != digitsEnd; ++d) value = value * 10 + static_cast<std::uint64_t>(*d - '0');
        if (negative) return m_sax.number_integer(-static_cast<std::int64_t>(value));
        return m_sax.number_unsigned(value);
    }

    const char* m_p;
    const char* m_end;
    Sax& m_sax;
    std::vector<char> m_open;  // '[' or '{' of every open container
    std::string m_text;
};

}  // namespace

bool PlainJsonScanner::Scan(std::string_view text, Sax& sax) { return Scanner(text, sax).Run(); }

}  // namespace game
