#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/NrbfWriter.h"

namespace engine::testing {

// A small stream that uses most record kinds, as the tests' reference input:
//   1 "Shape" {Name: "box" (string 3), Size: Int32 7, Ratio: Double 0.5, Big: Int64 -2^40,
//              Flag: Boolean, Parts: ref 4, Tags: ref 5, Self: null}
//   4 array of "Part" (class) {Part{Id 1, Label ref 3}, Part{Id 2, Label null}}
//   5 object array {string 8 "x", null, null, null, ref 3}
//   6 Int32 array {10, -20, 30}, held by nothing but the stream
inline std::vector<std::uint8_t> SampleStream() {
    NrbfWriter w;
    w.WriteHeader(1);
    w.WriteLibrary(2, "Sample, Version=1.0.0.0");
    NrbfClassInfo shape{"Shape", {}, {"Name", "Size", "Ratio", "Big", "Flag", "Parts", "Tags", "Self"}, {}};
    shape.memberTypes = {{NrbfBinaryType::String, NrbfPrimitiveType::None, {}, 0},
                         NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                         NrbfMemberType::Primitive(NrbfPrimitiveType::Double),
                         NrbfMemberType::Primitive(NrbfPrimitiveType::Int64),
                         NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean),
                         NrbfMemberType::Class("Part[]", 2),
                         {NrbfBinaryType::ObjectArray, NrbfPrimitiveType::None, {}, 0},
                         NrbfMemberType::Class("Shape", 2)};
    w.WriteClassWithMembersAndTypes(1, shape, 2);
    w.WriteString(3, "box");
    w.WriteInt32(7);
    const double half = 0.5;
    const auto bits = std::bit_cast<std::uint64_t>(half);
    w.WriteInt32(static_cast<std::int32_t>(bits & 0xFFFFFFFFu));
    w.WriteInt32(static_cast<std::int32_t>(bits >> 32));
    const std::int64_t big = -(std::int64_t{1} << 40);
    w.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint64_t>(big) & 0xFFFFFFFFu));
    w.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint64_t>(big) >> 32));
    w.WriteByte(1);
    w.WriteMemberReference(4);
    w.WriteMemberReference(5);
    w.WriteObjectNull();

    w.WriteBinaryArray(4, 2, NrbfMemberType::Class("Part", 2));
    NrbfClassInfo part{"Part", {}, {"Id", "Label"}, {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                                                     {NrbfBinaryType::String, NrbfPrimitiveType::None, {}, 0}}};
    w.WriteClassWithMembersAndTypes(-6, part, 2);
    w.WriteInt32(1);
    w.WriteMemberReference(3);
    w.WriteClassWithId(-7, -6);
    w.WriteInt32(2);
    w.WriteObjectNull();

    w.WriteRecordType(NrbfRecordType::ArraySingleObject);
    w.WriteInt32(5);
    w.WriteInt32(5);
    w.WriteString(8, "x");
    w.WriteRecordType(NrbfRecordType::ObjectNullMultiple256);
    w.WriteByte(3);
    w.WriteMemberReference(3);

    w.WriteArraySinglePrimitive(6, 3, NrbfPrimitiveType::Int32);
    w.WriteInt32(10);
    w.WriteInt32(-20);
    w.WriteInt32(30);
    w.WriteMessageEnd();
    return w.TakeBytes();
}

// A stream of a header and then whatever the caller writes, ended by the message end.
template <class Body>
std::vector<std::uint8_t> Stream(Body body, std::int32_t rootId = 1) {
    NrbfWriter w;
    w.WriteHeader(rootId);
    body(w);
    w.WriteMessageEnd();
    return w.TakeBytes();
}

// A class "Node" with one object member "Next".
inline NrbfClassInfo NodeClass() {
    return {"Node", {}, {"Next"}, {NrbfMemberType::SystemClass("Node")}};
}

}  // namespace engine::testing
