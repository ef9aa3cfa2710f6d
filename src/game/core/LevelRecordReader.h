#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LevelDataModel.h"

namespace game {

// Builds level records straight from JSON parse events, so a shape file of hundreds of levels
// never becomes a document tree first. The one place that decides what a member may hold;
// LevelDataModel::FromJson feeds it the events of a tree it is given, the loader the events of
// the file's text.
class LevelRecordReader final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    // A file is an array of records; a single record is one object.
    enum class Mode { File, Record };

    // One element of the file (or the one record), read or not.
    struct Entry {
        std::optional<LevelDataModel> record;  // none when a member held the wrong kind of value
        std::string error;                     // why there is no record
        bool hasId = false;                    // the object had an "id" member
        // The id as written when it is an integer of 1 or more within 32 bits, even when the
        // record itself could not be read: it names the level in the log.
        std::optional<int> usableId;
    };

    explicit LevelRecordReader(Mode mode);

    const std::vector<Entry>& Entries() const { return m_entries; }
    std::vector<Entry>& Entries() { return m_entries; }
    // File mode: type name of the top-level value when it is not an array; empty otherwise.
    const std::string& WrongRootType() const { return m_wrongRoot; }
    // Set when the text is not JSON.
    bool Failed() const { return m_failed; }
    std::size_t ErrorByte() const { return m_errorByte; }
    const std::string& ErrorText() const { return m_errorText; }

    // Feeds the events of an existing tree, as if it were parsed.
    void Walk(const nlohmann::ordered_json& value);

    bool null() override;
    bool boolean(bool val) override;
    bool number_integer(number_integer_t val) override;
    bool number_unsigned(number_unsigned_t val) override;
    bool number_float(number_float_t val, const string_t& s) override;
    bool string(string_t& val) override;
    bool binary(binary_t& val) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& val) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& last_token,
                     const nlohmann::detail::exception& ex) override;

private:
    enum class Field {
        None,
        Id,
        TipCount,
        AllTime,
        RefreshCount,
        ShapePos,
        ShapePosColor,
        AllCard3DNum,
        DisLevel,
        AllDisLevel,
        PropNum,
        Unknown
    };
    enum class Kind { Null, Integer, Other, Container };

    // Every value event lands here: `integer` is meaningful for Kind::Integer, `inRange` says
    // whether it fits 32 bits. Containers report their start through it too.
    void OnValue(Kind kind, std::int64_t integer, bool inRange, const char* typeName, bool isArray);
    void Fail(std::string error);
    void WalkAt(const nlohmann::ordered_json& value, int depth);

    Mode m_mode;
    int m_recordDepth;  // open containers while inside a record object
    int m_depth = 0;    // open containers now
    std::vector<Entry> m_entries;
    Field m_field = Field::None;
    const char* m_fieldName = "";
    bool m_inRecord = false;        // a record object is open
    bool m_fieldArrayOpen = false;  // the current member's array is open
    bool m_rowOpen = false;         // a shapePos row is open
    LevelDataModel::Cell m_row{};
    int m_rowValues = 0;
    std::string m_wrongRoot;
    bool m_failed = false;
    std::size_t m_errorByte = 0;
    std::string m_errorText;
};

}  // namespace game
