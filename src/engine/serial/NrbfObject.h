#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfClassInfo.h"
#include "engine/serial/NrbfValue.h"

namespace engine {

// One object of a serialized graph.
class NrbfObject {
public:
    enum class Kind { Class, Array, String };

    Kind kind = Kind::Class;
    std::int32_t id = 0;

    // Class: its shape (shared with the other objects of the class) and one value per member.
    std::shared_ptr<const NrbfClassInfo> classInfo;
    std::vector<NrbfValue> members;

    // Array: the element type as written ("System.Int32", a class name, "System.Object"),
    // the library of a class element type, the lengths per dimension and the elements in
    // row-major order.
    NrbfArrayType arrayType = NrbfArrayType::Single;
    std::string elementTypeName;
    std::string elementLibrary;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    std::vector<NrbfValue> elements;

    // String.
    std::string text;

    const std::string& ClassName() const;
    bool IsClass(std::string_view name) const { return kind == Kind::Class && ClassName() == name; }
    // The member of that name; null when the object is no class instance or has none.
    const NrbfValue* Member(std::string_view name) const;
};

}  // namespace engine
