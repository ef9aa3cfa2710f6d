#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfClassInfo.h"
#include "engine/serial/NrbfTypes.h"

namespace engine {

// Writes a .NET remoting binary stream record by record, in the layout BinaryFormatter uses.
// The caller orders the records as the format wants: the header, a library before the first
// class that names it, each class record followed by its member values in member order (raw
// primitives for primitive members, a record for every other), arrays followed by their
// elements, and the message end last. Nothing is checked; NrbfReader is the judge.
class NrbfWriter {
public:
    void WriteHeader(std::int32_t rootId, std::int32_t headerId = -1);
    void WriteLibrary(std::int32_t libraryId, std::string_view name);
    // Member types come from info.memberTypes (one per member name).
    void WriteClassWithMembersAndTypes(std::int32_t objectId, const NrbfClassInfo& info, std::int32_t libraryId);
    void WriteSystemClassWithMembersAndTypes(std::int32_t objectId, const NrbfClassInfo& info);
    // Another object of the class first written as metadataId.
    void WriteClassWithId(std::int32_t objectId, std::int32_t metadataId);
    // A one-dimensional array with zero lower bound; its elements follow.
    void WriteBinaryArray(std::int32_t objectId, std::int32_t length, const NrbfMemberType& elementType);
    void WriteArraySinglePrimitive(std::int32_t objectId, std::int32_t length, NrbfPrimitiveType elementType);
    void WriteString(std::int32_t objectId, std::string_view text);
    void WriteMemberReference(std::int32_t idRef);
    void WriteObjectNull();
    void WriteMessageEnd();

    // Raw values: primitive members and primitive array elements.
    void WriteInt32(std::int32_t value);
    void WriteByte(std::uint8_t value);
    // Length (7 bits a byte) then the UTF-8 bytes.
    void WriteLengthPrefixedString(std::string_view text);
    void WriteRecordType(NrbfRecordType type) { WriteByte(static_cast<std::uint8_t>(type)); }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    void WriteClassInfo(std::int32_t objectId, const NrbfClassInfo& info);
    void WriteMemberTypeInfo(const NrbfClassInfo& info);
    void WriteAdditionalInfo(const NrbfMemberType& type);

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace engine
