#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/serial/NrbfTypes.h"

namespace engine {

class NrbfObject;

// One member value or array element of a serialized graph: null, a primitive, or an object
// (a class instance, an array or a string) referred to by id.
struct NrbfValue {
    enum class Kind { Null, Boolean, Signed, Unsigned, Real, Text, Object };

    Kind kind = Kind::Null;
    // The primitive's type as stored; None for null and objects.
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
    std::int64_t signedValue = 0;      // Boolean (0/1), signed integers, DateTime and TimeSpan ticks
    std::uint64_t unsignedValue = 0;   // Byte, UInt16, UInt32, UInt64
    double realValue = 0.0;            // Single, Double
    std::string text;                  // Char, Decimal and String primitives, as UTF-8
    std::int32_t objectId = 0;         // Object
    const NrbfObject* object = nullptr;  // Object, once the whole stream has been read

    bool IsNull() const { return kind == Kind::Null; }
    // The value as a 32-bit signed integer, when it is an integer that fits.
    std::optional<std::int32_t> Int32() const;
};

}  // namespace engine
