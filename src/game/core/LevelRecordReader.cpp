/*
 * Fills level records from a stream of JSON events, whether a parser sends them or Walk replays
 * them from a tree. Scalars and container starts all go to OnValue, which tells by the number of
 * open containers whether a value is a whole record, a member, an array entry or a shape
 * coordinate. The key event picks the member beforehand, and the end events close rows, arrays and
 * records. A value of the wrong kind drops its record but does not stop the events, so later
 * records are still read.
 */
#include "game/core/LevelRecordReader.h"

#include <limits>

namespace game {
namespace {

constexpr std::int64_t INT_LOW = std::numeric_limits<int>::min();
constexpr std::int64_t INT_HIGH = std::numeric_limits<int>::max();

}  // namespace

// A record in a file also has the top-level array around it, so its members arrive at depth 2;
// those of a lone record arrive at depth 1.
LevelRecordReader::LevelRecordReader(Mode mode) : m_mode(mode), m_recordDepth(mode == Mode::File ? 2 : 1) {}

void LevelRecordReader::Fail(std::string error) {
    Entry& entry = m_entries.back();
    if (!entry.record) return;  // the first fault is the one reported
    // The empty optional is what marks the record as failed: later values of the same object find
    // no record and are skipped.
    entry.record.reset();
    entry.error = std::move(error);
}

// While this runs, m_depth counts only the containers around the value, because start_object and
// start_array raise it after the call.
void LevelRecordReader::OnValue(Kind kind, std::int64_t integer, bool inRange, const char* typeName, bool isArray) {
    const bool isInt = kind == Kind::Integer && inRange;
    const bool isArrayStart = kind == Kind::Container && isArray;
    const bool isObjectStart = kind == Kind::Container && !isArray;

    // In File mode the depth 0 value is the list itself: an array opens it, and for anything else
    // the type name is kept and all that follows is ignored. In Record mode it is the record and
    // goes on to the element step.
    if (m_depth == 0) {
        if (m_mode == Mode::File) {
            if (!isArrayStart) m_wrongRoot = typeName;
            return;
        }
    } else if (!m_wrongRoot.empty()) {
        return;
    }

    // A new element of the file, or the one record.
    if (m_depth == m_recordDepth - 1) {
        // Every element gets an entry, even a number or a null, so an index in m_entries is the
        // element's position in the file.
        Entry& entry = m_entries.emplace_back();
        if (isObjectStart) {
            entry.record.emplace();
            m_inRecord = true;
        } else {
            entry.error = "not a JSON object";
        }
        return;
    }
    // An element that is not an object never sets m_inRecord, so the contents of a stray array end
    // here.
    if (!m_inRecord) return;
    Entry& entry = m_entries.back();

    if (m_depth == m_recordDepth) {
        // Comes before the record check, so an id that follows a faulty member can still name the
        // level.
        if (m_field == Field::Id && isInt && integer >= 1) entry.usableId = static_cast<int>(integer);
        if (!entry.record) return;
        LevelDataModel& r = *entry.record;
        // The integer members only choose a target here and share the check after the switch; the
        // array members are dealt with inside it and return.
        int* target = nullptr;
        switch (m_field) {
            case Field::Id: target = &r.id; break;
            case Field::TipCount: target = &r.tipCount; break;
            case Field::AllTime: target = &r.allTime; break;
            case Field::RefreshCount: target = &r.refreshCount; break;
            case Field::DisLevel: target = &r.disLevel; break;
            case Field::AllDisLevel: target = &r.allDisLevel; break;
            case Field::PropNum: target = &r.propNum; break;
            case Field::ShapePos:
            case Field::ShapePosColor:
            case Field::AllCard3DNum:
                if (kind == Kind::Null) {
                    // A null array is a missing one (the writer's form for "no array").
                    if (m_field == Field::ShapePos)
                        r.shapePos.reset();
                    else if (m_field == Field::ShapePosColor)
                        r.shapePosColor.reset();
                    else
                        r.allCard3DNum.reset();
                } else if (isArrayStart) {
                    // emplace discards an array read earlier, so when a member is repeated the
                    // last one counts.
                    if (m_field == Field::ShapePos)
                        r.shapePos.emplace();
                    else if (m_field == Field::ShapePosColor)
                        r.shapePosColor.emplace();
                    else
                        r.allCard3DNum.emplace();
                    m_fieldArrayOpen = true;
                } else {
                    Fail(std::string("\"") + m_fieldName + "\" is not an array");
                }
                return;
            case Field::None:
            case Field::Unknown: return;
        }
        // Null fails here too: only the three array members accept it as missing.
        if (isInt)
            *target = static_cast<int>(integer);
        else
            Fail(std::string("\"") + m_fieldName + "\" is not a 32-bit integer");
        return;
    }

    if (!entry.record) return;
    LevelDataModel& r = *entry.record;
    // The flag shuts out values inside an unknown member, which reach the same depth.
    if (m_depth == m_recordDepth + 1 && m_fieldArrayOpen) {
        if (m_field == Field::ShapePos) {
            if (isArrayStart) {
                m_rowOpen = true;
                m_rowValues = 0;
            } else {
                // Only complete rows are stored, so the size is the zero-based index of the row
                // being read. The text is built before Fail drops the record that holds the rows.
                Fail("shapePos row " + std::to_string(r.shapePos->size()) + " is not an array");
            }
            return;
        }
        auto& values = m_field == Field::ShapePosColor ? *r.shapePosColor : *r.allCard3DNum;
        if (isInt)
            values.push_back(static_cast<int>(integer));
        else
            Fail(std::string("\"") + m_fieldName + "\" entry " + std::to_string(values.size()) +
                 " is not a 32-bit integer");
        return;
    }
    if (m_depth == m_recordDepth + 2 && m_rowOpen) {
        if (isInt) {
            // Extra values are counted but not stored, so a row of five is reported as having 5
            // values and nothing is written past the end of m_row.
            if (m_rowValues < 3) m_row[static_cast<std::size_t>(m_rowValues)] = static_cast<int>(integer);
            ++m_rowValues;
        } else {
            Fail("shapePos row " + std::to_string(r.shapePos->size()) + " holds a value that is not a 32-bit integer");
        }
    }
}

bool LevelRecordReader::null() {
    OnValue(Kind::Null, 0, false, "null", false);
    return true;
}

bool LevelRecordReader::boolean(bool) {
    OnValue(Kind::Other, 0, false, "boolean", false);
    return true;
}

bool LevelRecordReader::number_integer(number_integer_t val) {
    OnValue(Kind::Integer, val, val >= INT_LOW && val <= INT_HIGH, "number", false);
    return true;
}

bool LevelRecordReader::number_unsigned(number_unsigned_t val) {
    // Compared while still unsigned, since a cast first could turn a huge value negative. Out of
    // range, 0 is passed on and only the flag tells it from a real 0.
    const bool inRange = val <= static_cast<number_unsigned_t>(INT_HIGH);
    OnValue(Kind::Integer, inRange ? static_cast<std::int64_t>(val) : 0, inRange, "number", false);
    return true;
}

bool LevelRecordReader::number_float(number_float_t, const string_t&) {
    // The value is not looked at, so 3.0 is refused just as 3.5 is.
    OnValue(Kind::Other, 0, false, "number", false);
    return true;
}

bool LevelRecordReader::string(string_t&) {
    OnValue(Kind::Other, 0, false, "string", false);
    return true;
}

bool LevelRecordReader::binary(binary_t&) {
    OnValue(Kind::Other, 0, false, "binary", false);
    return true;
}

bool LevelRecordReader::start_object(std::size_t) {
    OnValue(Kind::Container, 0, false, "object", false);
    ++m_depth;
    return true;
}

bool LevelRecordReader::key(string_t& val) {
    // Keys of objects nested inside a member must not change the current member. Past this line
    // m_entries has an element, because m_inRecord is set only after one is added.
    if (!m_inRecord || m_depth != m_recordDepth) return true;
    struct Name {
        const char* text;
        Field field;
    };
    // The texts are literals, so m_fieldName can go on pointing at one after val is gone.
    static constexpr Name NAMES[] = {
        {"id", Field::Id},
        {"tipCount", Field::TipCount},
        {"allTime", Field::AllTime},
        {"refreshCount", Field::RefreshCount},
        {"shapePos", Field::ShapePos},
        {"shapePosColor", Field::ShapePosColor},
        {"allCard3DNum", Field::AllCard3DNum},
        {"disLevel", Field::DisLevel},
        {"allDisLevel", Field::AllDisLevel},
        {"propNum", Field::PropNum},
    };
    m_field = Field::Unknown;
    m_fieldName = "";
    for (const Name& name : NAMES) {
        if (val == name.text) {
            m_field = name.field;
            m_fieldName = name.text;
            break;
        }
    }
    if (m_field == Field::Id) m_entries.back().hasId = true;
    return true;
}

bool LevelRecordReader::end_object() {
    --m_depth;
    // The record's own closing brace brings the depth back to m_recordDepth - 1. An object nested
    // in a member ends deeper and leaves the record open.
    if (m_inRecord && m_depth == m_recordDepth - 1) {
        m_inRecord = false;
        m_field = Field::None;
    }
    return true;
}

bool LevelRecordReader::start_array(std::size_t) {
    OnValue(Kind::Container, 0, false, "array", true);
    ++m_depth;
    return true;
}

bool LevelRecordReader::end_array() {
    --m_depth;
    if (!m_inRecord) return true;
    // A row's own bracket lands on this depth; an array nested in a row closes one level deeper
    // and does not end the row.
    if (m_rowOpen && m_depth == m_recordDepth + 1) {
        m_rowOpen = false;
        Entry& entry = m_entries.back();
        // A bad value in this row, or a fault before it, has already dropped the record, so there
        // is no shape to add to.
        if (!entry.record) return true;
        auto& rows = *entry.record->shapePos;
        if (m_rowValues == 3)
            rows.push_back(m_row);
        else
            Fail("shapePos row " + std::to_string(rows.size()) + " has " + std::to_string(m_rowValues) +
                 " values, not 3");
    } else if (m_fieldArrayOpen && m_depth == m_recordDepth) {
        m_fieldArrayOpen = false;
    }
    return true;
}

// Returning false ends the parse. Entries read before the fault stay in place, so Failed() has to
// be checked before they are used.
bool LevelRecordReader::parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    m_failed = true;
    m_errorByte = position;
    m_errorText = ex.what();
    return false;
}

void LevelRecordReader::Walk(const nlohmann::ordered_json& value) { WalkAt(value, 0); }

// Sends a container's start, its contents and its end in the order a parser would, with depth
// keeping pace with m_depth.
void LevelRecordReader::WalkAt(const nlohmann::ordered_json& value, int depth) {
    using Type = nlohmann::ordered_json::value_t;
    // Nothing below a shape row's values is ever read, so deeper trees are not descended.
    const bool descend = depth < m_recordDepth + 3;
    switch (value.type()) {
        case Type::null: null(); break;
        case Type::boolean: boolean(value.get<bool>()); break;
        case Type::number_integer: number_integer(value.get<number_integer_t>()); break;
        case Type::number_unsigned: number_unsigned(value.get<number_unsigned_t>()); break;
        case Type::number_float: number_float(value.get<number_float_t>(), ""); break;
        case Type::string: {
            // The handler takes a mutable reference, which the const tree cannot give.
            string_t copy = value.get<string_t>();
            string(copy);
            break;
        }
        case Type::binary: {
            binary_t copy = value.get_binary();
            binary(copy);
            break;
        }
        case Type::array:
            start_array(value.size());
            if (descend) {
                for (const auto& item : value) WalkAt(item, depth + 1);
            }
            end_array();
            break;
        case Type::object:
            start_object(value.size());
            if (descend) {
                for (const auto& [name, item] : value.items()) {
                    string_t copy = name;
                    key(copy);
                    WalkAt(item, depth + 1);
                }
            }
            end_object();
            break;
        case Type::discarded: break;
    }
}

}  // namespace game
