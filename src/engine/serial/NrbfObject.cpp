/*
 * Looks up an object's class name and members by way of its shared class shape.
 */
#include "engine/serial/NrbfObject.h"

namespace engine {

const std::string& NrbfObject::ClassName() const {
    static const std::string none;
    return classInfo ? classInfo->name : none;
}

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (kind != Kind::Class || !classInfo) return nullptr;
    // Names and values pair up by index; the second bound covers an object whose values are not
    // filled in yet.
    for (std::size_t i = 0; i < classInfo->memberNames.size() && i < members.size(); ++i) {
        if (classInfo->memberNames[i] == name) return &members[i];
    }
    return nullptr;
}

}  // namespace engine
