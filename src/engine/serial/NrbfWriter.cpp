/*
 * Appends each record to one growing byte buffer: a record type byte first, then its fields in
 * stream order. The public record methods are built from a few raw writers for bytes, 32-bit
 * integers and prefixed strings, and the class and array records share the helpers that describe
 * member types. No state beyond the bytes is kept, so ids, counts and record order rest wholly
 * with the caller.
 */
#include "engine/serial/NrbfWriter.h"

namespace engine {

void NrbfWriter::WriteByte(std::uint8_t value) { m_bytes.push_back(value); }

// Writes the low byte first whatever the host's byte order, so 258 becomes 02 01 00 00. The shifts
// work on the unsigned copy, which gives negative values their two's complement bytes.
void NrbfWriter::WriteInt32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void NrbfWriter::WriteLengthPrefixedString(std::string_view text) {
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    // Seven bits go out at a time, lowest first, with the high bit set while more follow: a length
    // of 300 becomes AC 02. Testing at the end of the loop lets an empty string still write its
    // single zero byte.
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        m_bytes.push_back(b);
    } while (length);
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void NrbfWriter::WriteHeader(std::int32_t rootId, std::int32_t headerId) {
    WriteRecordType(NrbfRecordType::SerializedStreamHeader);
    WriteInt32(rootId);
    WriteInt32(headerId);
    WriteInt32(1);  // major version
    WriteInt32(0);  // minor version
}

void NrbfWriter::WriteLibrary(std::int32_t libraryId, std::string_view name) {
    WriteRecordType(NrbfRecordType::BinaryLibrary);
    WriteInt32(libraryId);
    WriteLengthPrefixedString(name);
}

// The member count comes from memberNames while the type bytes are written from memberTypes, so
// the two lists must have equal length or a reader loses its place in the stream.
void NrbfWriter::WriteClassInfo(std::int32_t objectId, const NrbfClassInfo& info) {
    WriteInt32(objectId);
    WriteLengthPrefixedString(info.name);
    WriteInt32(static_cast<std::int32_t>(info.memberNames.size()));
    for (const auto& name : info.memberNames) WriteLengthPrefixedString(name);
}

void NrbfWriter::WriteAdditionalInfo(const NrbfMemberType& type) {
    switch (type.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: WriteByte(static_cast<std::uint8_t>(type.primitive)); break;
    case NrbfBinaryType::SystemClass: WriteLengthPrefixedString(type.className); break;
    case NrbfBinaryType::Class:
        WriteLengthPrefixedString(type.className);
        WriteInt32(type.libraryId);
        break;
    // The remaining binary types are fully described by their type byte, so nothing may be written
    // for them.
    default: break;
    }
}

// Takes two passes because the format groups all the type bytes before the first piece of
// additional info; for an Int32 member and a class member, both type bytes precede the Int32 code
// and the class name.
void NrbfWriter::WriteMemberTypeInfo(const NrbfClassInfo& info) {
    for (const auto& type : info.memberTypes) WriteByte(static_cast<std::uint8_t>(type.binaryType));
    for (const auto& type : info.memberTypes) WriteAdditionalInfo(type);
}

void NrbfWriter::WriteClassWithMembersAndTypes(std::int32_t objectId, const NrbfClassInfo& info, std::int32_t libraryId) {
    WriteRecordType(NrbfRecordType::ClassWithMembersAndTypes);
    WriteClassInfo(objectId, info);
    WriteMemberTypeInfo(info);
    // The library id follows the member types and closes the record; the system class record ends
    // without one.
    WriteInt32(libraryId);
}

void NrbfWriter::WriteSystemClassWithMembersAndTypes(std::int32_t objectId, const NrbfClassInfo& info) {
    WriteRecordType(NrbfRecordType::SystemClassWithMembersAndTypes);
    WriteClassInfo(objectId, info);
    WriteMemberTypeInfo(info);
}

// Carries no names or types, so the record for metadataId must already be in the stream, and the
// values that follow must match that class's member order.
void NrbfWriter::WriteClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    WriteRecordType(NrbfRecordType::ClassWithId);
    WriteInt32(objectId);
    WriteInt32(metadataId);
}

// The Single array type has no lower bounds in its record, so the element type comes straight
// after the length.
void NrbfWriter::WriteBinaryArray(std::int32_t objectId, std::int32_t length, const NrbfMemberType& elementType) {
    WriteRecordType(NrbfRecordType::BinaryArray);
    WriteInt32(objectId);
    WriteByte(static_cast<std::uint8_t>(NrbfArrayType::Single));
    WriteInt32(1);  // rank
    WriteInt32(length);
    WriteByte(static_cast<std::uint8_t>(elementType.binaryType));
    WriteAdditionalInfo(elementType);
}

void NrbfWriter::WriteArraySinglePrimitive(std::int32_t objectId, std::int32_t length, NrbfPrimitiveType elementType) {
    WriteRecordType(NrbfRecordType::ArraySinglePrimitive);
    WriteInt32(objectId);
    WriteInt32(length);
    WriteByte(static_cast<std::uint8_t>(elementType));
}

void NrbfWriter::WriteString(std::int32_t objectId, std::string_view text) {
    WriteRecordType(NrbfRecordType::BinaryObjectString);
    WriteInt32(objectId);
    WriteLengthPrefixedString(text);
}

void NrbfWriter::WriteMemberReference(std::int32_t idRef) {
    WriteRecordType(NrbfRecordType::MemberReference);
    WriteInt32(idRef);
}

void NrbfWriter::WriteObjectNull() { WriteRecordType(NrbfRecordType::ObjectNull); }

void NrbfWriter::WriteMessageEnd() { WriteRecordType(NrbfRecordType::MessageEnd); }

}  // namespace engine
