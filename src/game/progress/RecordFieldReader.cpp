/*
 * Looks up a member of a JSON object by name, checks its value and only then assigns the field. A
 * Read gets the value from Member, returns early on null, and goes to Reject, which throws, when
 * the value does not fit. The integer overloads share ReadWhole and differ in the range they pass.
 * The reader holds a reference to the JSON, which must outlive it.
 */
#include "game/progress/RecordFieldReader.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers only; a whole number written with a fraction part (5.0) is still that number.
bool ReadWhole(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
    // Has to come before the is_number_integer test, which is true for unsigned values too:
    // 18446744073709551615 fetched as signed would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(max)) return false;
        out = static_cast<std::int64_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < min || v > max) return false;
        out = v;
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 2^63 is the first double beyond the 64-bit range.
        if (!std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(min) || v >= 9223372036854775808.0 ||
            v > static_cast<double>(max))
            return false;
        // For the 64-bit range, max (2^63 - 1) rounds up to 2^63 as a double, so the comparison
        // with max alone would let 2^63 reach this cast, where the result is undefined.
        out = static_cast<std::int64_t>(v);
        return true;
    }
    return false;
}

}  // namespace

RecordFieldReader::RecordFieldReader(const Json& json, std::string_view recordName)
    : m_json(json), m_recordName(recordName) {
    if (!json.is_object())
        throw std::invalid_argument(m_recordName + ": expected an object, found " + json.type_name());
}

const Json* RecordFieldReader::Member(const char* name) const {
    const auto it = m_json.find(name);
    return it == m_json.end() ? nullptr : &*it;
}

void RecordFieldReader::Reject(const char* name, const Json& value, const char* expected) const {
    throw std::invalid_argument(m_recordName + "." + name + ": expected " + expected + ", found " + value.dump());
}

void RecordFieldReader::Read(const char* name, int& field) const {
    const Json* value = Member(name);
    if (!value) return;
    std::int64_t whole = 0;
    if (!ReadWhole(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole))
        Reject(name, *value, "a 32-bit integer");
    field = static_cast<int>(whole);
}

void RecordFieldReader::Read(const char* name, std::int64_t& field) const {
    const Json* value = Member(name);
    if (!value) return;
    std::int64_t whole = 0;
    if (!ReadWhole(*value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), whole))
        Reject(name, *value, "a 64-bit integer");
    field = whole;
}

void RecordFieldReader::Read(const char* name, bool& field) const {
    const Json* value = Member(name);
    if (!value) return;
    // Numbers are not converted: a 1 or 0 is rejected here, although PrefsHelper stores its single
    // booleans that way.
    if (!value->is_boolean()) Reject(name, *value, "true or false");
    field = value->get<bool>();
}

}  // namespace game
