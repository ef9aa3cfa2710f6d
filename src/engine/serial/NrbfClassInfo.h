#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/NrbfTypes.h"

namespace engine {

// How one member of a serialized class is typed: a primitive's type, or the class and library
// of an object member.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                                  // SystemClass and Class
    std::int32_t libraryId = 0;                             // Class

    static NrbfMemberType Primitive(NrbfPrimitiveType type) { return {NrbfBinaryType::Primitive, type, {}, 0}; }
    static NrbfMemberType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::None, std::move(name), 0};
    }
    static NrbfMemberType Class(std::string name, std::int32_t library) {
        return {NrbfBinaryType::Class, NrbfPrimitiveType::None, std::move(name), library};
    }
};

// The shape of a serialized class: written once per class, then shared by every later object of
// that class (ClassWithId records point back at it).
struct NrbfClassInfo {
    std::string name;
    std::string libraryName;  // empty for the runtime's own classes
    std::vector<std::string> memberNames;
    // Empty when the stream left the member types out; every value is then a record of its own.
    std::vector<NrbfMemberType> memberTypes;
};

}  // namespace engine
