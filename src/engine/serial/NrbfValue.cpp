/*
 * Narrows a stored integer of any width or signedness to a signed 32-bit one, giving nothing when
 * it does not fit or when the primitive is not an integer type.
 */
#include "engine/serial/NrbfValue.h"

#include <limits>

namespace engine {

std::optional<std::int32_t> NrbfValue::Int32() const {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    switch (primitive) {
    case NrbfPrimitiveType::SByte:
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::Int64:
        if (signedValue < lo || signedValue > hi) return std::nullopt;
        return static_cast<std::int32_t>(signedValue);
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::UInt16:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::UInt64:
        // Negative values cannot occur here, so one upper bound is enough: 2147483647 passes and
        // 2147483648 gives nullopt.
        if (unsignedValue > static_cast<std::uint64_t>(hi)) return std::nullopt;
        return static_cast<std::int32_t>(unsignedValue);
    default:
        return std::nullopt;
    }
}

}  // namespace engine
