#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

// Reads the members of a stored record object into its fields, for the records' from_json.
//
// Member order does not matter and unknown members are ignored; a missing member leaves the
// field as the new record has it, so texts written before a field existed still load. A member
// of the wrong kind (a string for a number, a fraction, a number out of the field's range, null)
// makes the text unreadable: std::invalid_argument naming the record, the member and the value.
class RecordFieldReader {
public:
    // Throws when json is not an object.
    RecordFieldReader(const nlohmann::ordered_json& json, std::string_view recordName);

    void Read(const char* name, int& field) const;
    void Read(const char* name, std::int64_t& field) const;
    void Read(const char* name, bool& field) const;

private:
    const nlohmann::ordered_json* Member(const char* name) const;
    [[noreturn]] void Reject(const char* name, const nlohmann::ordered_json& value, const char* expected) const;

    const nlohmann::ordered_json& m_json;
    std::string m_recordName;
};

}  // namespace game
