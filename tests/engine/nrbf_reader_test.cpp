/*
 * Feeds NrbfReader streams built in memory with NrbfWriter and checks both sides of its contract.
 * Valid streams must give a graph whose references point at the very objects they name. Damaged,
 * lying or oversized streams must give a null graph and an error in the log that names the fault.
 * The tests of refusals open a ScopedLogCapture before reading, so the error they look for comes
 * from that read. NrbfLimits is changed where a test needs a small bound or wants cycles let
 * through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/nrbf_stream_fixture.h"

namespace engine {
namespace {

using testing::NodeClass;
using testing::SampleStream;
using testing::Stream;

TEST(NrbfReaderTest, ReadsEveryRecordKindOfTheSampleWithReferencesResolved) {
    const auto bytes = SampleStream();
    auto graph = NrbfReader().Read(bytes);
    ASSERT_NE(graph, nullptr);
    const NrbfObject* root = graph->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsClass("Shape"));
    EXPECT_EQ(root->classInfo->libraryName, "Sample, Version=1.0.0.0");

    const NrbfValue* name = root->Member("Name");
    // The assertion stops the test before the lines below follow a null pointer.
    ASSERT_TRUE(name && name->object);
    EXPECT_EQ(name->object->kind, NrbfObject::Kind::String);
    EXPECT_EQ(name->object->text, "box");
    EXPECT_EQ(root->Member("Size")->Int32(), 7);
    EXPECT_EQ(root->Member("Ratio")->realValue, 0.5);
    // The value needs more than 32 bits, so it shows that both halves are read and joined with the
    // sign kept.
    EXPECT_EQ(root->Member("Big")->signedValue, -(std::int64_t{1} << 40));
    EXPECT_EQ(root->Member("Big")->Int32(), std::nullopt);  // does not fit
    EXPECT_EQ(root->Member("Flag")->kind, NrbfValue::Kind::Boolean);
    EXPECT_EQ(root->Member("Flag")->signedValue, 1);
    EXPECT_TRUE(root->Member("Self")->IsNull());
    EXPECT_EQ(root->Member("Missing"), nullptr);

    // Structs in place, the second reusing the first's shape; a string shared by reference.
    const NrbfObject* parts = root->Member("Parts")->object;
    ASSERT_TRUE(parts && parts->kind == NrbfObject::Kind::Array);
    EXPECT_EQ(parts->elementTypeName, "Part");
    EXPECT_EQ(parts->elementLibrary, "Sample, Version=1.0.0.0");
    ASSERT_EQ(parts->elements.size(), 2u);
    const NrbfObject* second = parts->elements[1].object;
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsClass("Part"));
    EXPECT_EQ(second->Member("Id")->Int32(), 2);
    EXPECT_TRUE(second->Member("Label")->IsNull());
    // Compares addresses, not text: a reference must lead to the one shared string, and a copy
    // saying "box" would fail.
    EXPECT_EQ(parts->elements[0].object->Member("Label")->object, name->object);

    // A run of three nulls fills three slots.
    const NrbfObject* tags = root->Member("Tags")->object;
    ASSERT_EQ(tags->elements.size(), 5u);
    EXPECT_EQ(tags->elements[0].object->text, "x");
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(tags->elements[i].IsNull()) << i;
    EXPECT_EQ(tags->elements[4].object, name->object);

    // No member or element refers to object 6, so it can be reached only by id; the graph must
    // keep it all the same.
    const NrbfObject* numbers = graph->Find(6);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->elementTypeName, "System.Int32");
    ASSERT_EQ(numbers->elements.size(), 3u);
    EXPECT_EQ(numbers->elements[1].Int32(), -20);
}

TEST(NrbfReaderTest, ReadsClassesWithoutMemberTypesAndTypedPrimitiveRecords) {
    const auto bytes = Stream([](NrbfWriter& w) {
        // This record gives member names but no types, so each value has to bring its own type in
        // a MemberPrimitiveTyped record.
        w.WriteRecordType(NrbfRecordType::SystemClassWithMembers);
        w.WriteInt32(1);
        w.WriteLengthPrefixedString("Pair");
        w.WriteInt32(2);
        w.WriteLengthPrefixedString("A");
        w.WriteLengthPrefixedString("B");
        w.WriteRecordType(NrbfRecordType::MemberPrimitiveTyped);
        w.WriteByte(static_cast<std::uint8_t>(NrbfPrimitiveType::UInt16));
        // The low byte comes first: 0x34 then 0x12 reads as 0x1234.
        w.WriteByte(0x34);
        w.WriteByte(0x12);
        w.WriteRecordType(NrbfRecordType::MemberPrimitiveTyped);
        w.WriteByte(static_cast<std::uint8_t>(NrbfPrimitiveType::Char));
        w.WriteByte(0xC3);  // "é" takes two bytes
        w.WriteByte(0xA9);
    });
    auto graph = NrbfReader().Read(bytes);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Root()->Member("A")->Int32(), 0x1234);
    EXPECT_EQ(graph->Root()->Member("B")->text, "\xC3\xA9");
}

TEST(NrbfReaderTest, ReadsARectangularArrayWithLowerBounds) {
    const auto bytes = Stream([](NrbfWriter& w) {
        w.WriteRecordType(NrbfRecordType::BinaryArray);
        w.WriteInt32(1);
        w.WriteByte(static_cast<std::uint8_t>(NrbfArrayType::RectangularOffset));
        // The number of dimensions, 2, comes first, then one length for each (2 and 3), then one
        // lower bound for each (1 and -1). The lengths call for 2 * 3 = 6 element bytes.
        w.WriteInt32(2);
        w.WriteInt32(2);
        w.WriteInt32(3);
        w.WriteInt32(1);
        w.WriteInt32(-1);
        w.WriteByte(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
        w.WriteByte(static_cast<std::uint8_t>(NrbfPrimitiveType::Byte));
        for (int i = 0; i < 6; ++i) w.WriteByte(static_cast<std::uint8_t>(i));
    });
    auto graph = NrbfReader().Read(bytes);
    ASSERT_NE(graph, nullptr);
    const NrbfObject* array = graph->Root();
    EXPECT_EQ(array->lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(array->lowerBounds, (std::vector<std::int32_t>{1, -1}));
    ASSERT_EQ(array->elements.size(), 6u);
    // Elements lie in one flat list in stream order, and lower bounds do not shift the index: the
    // sixth byte written is at 5.
    EXPECT_EQ(array->elements[5].Int32(), 5);
}

TEST(NrbfReaderTest, EveryCutOfAValidStreamIsRefusedWithAnError) {
    const auto bytes = SampleStream();
    // Runs from the empty stream to one that lacks only its last byte, so the cut falls inside
    // every record and between records too.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ScopedLogCapture log;
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(NrbfReader().Read(cut), nullptr) << "cut at " << size;
        // Exactly one error: a fault deep inside nested records must not be logged again on the
        // way out.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "cut at " << size;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "NrbfReader: ")) << "cut at " << size;
    }
}

// Streams that lie, each with the fault its error names.
struct HostileCase {
    const char* name;
    std::function<void(NrbfWriter&)> body;
    const char* fault;
    // Goes into the stream header as the root's id. With the default of 1, a body that writes only
    // object 2 leaves the root missing.
    std::int32_t rootId = 1;
};

// Writes one whole node whose Next is a reference, or null when next is 0. The target may be
// written later, or not at all, which the cases below use to make cycles and dangling references.
void Node(NrbfWriter& w, std::int32_t id, std::int32_t next) {
    w.WriteSystemClassWithMembersAndTypes(id, NodeClass());
    if (next) w.WriteMemberReference(next);
    else w.WriteObjectNull();
}

// Stops right after the member count, with no names behind it, so the count itself has to be
// judged. 0x7FFFFFFF breaks the fixed limit, 4000 is refused for what the stream has left, and -1
// for its sign.
void HugeCountClass(NrbfWriter& w, std::int32_t memberCount) {
    w.WriteRecordType(NrbfRecordType::SystemClassWithMembers);
    w.WriteInt32(1);
    w.WriteLengthPrefixedString("C");
    w.WriteInt32(memberCount);
}

const HostileCase kHostile[] = {
    {"unknown record type", [](NrbfWriter& w) { w.WriteByte(99); }, "unknown record type 99"},
    {"method call", [](NrbfWriter& w) { w.WriteByte(21); }, "remote method records are not read"},
    {"reference at the top", [](NrbfWriter& w) { w.WriteMemberReference(1); }, "cannot stand at the top"},
    {"second header", [](NrbfWriter& w) { w.WriteHeader(1); }, "cannot stand at the top"},
    {"message end as a member",
     [](NrbfWriter& w) {
         w.WriteSystemClassWithMembersAndTypes(1, NodeClass());
         // The node's Next still waits for its value, so the end marker arrives where a value is
         // due.
         w.WriteMessageEnd();
     },
     "cannot stand for a value"},
    {"null run outside an array",
     [](NrbfWriter& w) {
         w.WriteSystemClassWithMembersAndTypes(1, NodeClass());
         w.WriteRecordType(NrbfRecordType::ObjectNullMultiple256);
         w.WriteByte(1);
     },
     "run of nulls outside an array"},
    {"bad primitive type 4",
     [](NrbfWriter& w) {
         w.WriteArraySinglePrimitive(1, 1, static_cast<NrbfPrimitiveType>(4));
         w.WriteByte(0);
     },
     "bad primitive type 4"},
    {"bad member type", [](NrbfWriter& w) {
         NrbfClassInfo c = NodeClass();
         c.memberTypes[0].binaryType = static_cast<NrbfBinaryType>(9);
         w.WriteSystemClassWithMembersAndTypes(1, c);
     },
     "bad member type 9"},
    {"string length 2^31 - 1",
     [](NrbfWriter& w) {
         w.WriteRecordType(NrbfRecordType::BinaryObjectString);
         w.WriteInt32(1);
         // Each byte holds seven bits of the length, lowest first, and its top bit says that
         // another follows. Four times seven ones and three more from 0x07 make 31 ones, which is
         // 2^31 - 1.
         for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) w.WriteByte(b);
     },
     "exceeds the limit"},
    {"string length of six bytes",
     [](NrbfWriter& w) {
         w.WriteRecordType(NrbfRecordType::BinaryObjectString);
         w.WriteInt32(1);
         // Every 0x80 adds no value but asks for another byte, so the length has not ended after
         // the fifth.
         for (int i = 0; i < 6; ++i) w.WriteByte(0x80);
     },
     "string length runs past five bytes"},
    {"member count 2^31 - 1", [](NrbfWriter& w) { HugeCountClass(w, 0x7FFFFFFF); }, "exceeds the limit"},
    {"member count past the stream", [](NrbfWriter& w) { HugeCountClass(w, 4000); }, "exceeds the stream"},
    {"negative member count", [](NrbfWriter& w) { HugeCountClass(w, -1); }, "negative member count"},
    {"primitive array of 2^31 - 1",
     [](NrbfWriter& w) { w.WriteArraySinglePrimitive(1, 0x7FFFFFFF, NrbfPrimitiveType::Int64); }, "exceeds the limit"},
    {"primitive array past the stream",
     [](NrbfWriter& w) { w.WriteArraySinglePrimitive(1, 60000, NrbfPrimitiveType::Int64); }, "exceeds the stream"},
    {"rectangular array whose size overflows",
     [](NrbfWriter& w) {
         w.WriteRecordType(NrbfRecordType::BinaryArray);
         w.WriteInt32(1);
         w.WriteByte(static_cast<std::uint8_t>(NrbfArrayType::Rectangular));
         w.WriteInt32(3);
         // The product is about 2^93, too big even for 64 bits, so the limit has to hold without
         // trusting a wrapped product.
         for (int i = 0; i < 3; ++i) w.WriteInt32(0x7FFFFFFF);
         w.WriteByte(static_cast<std::uint8_t>(NrbfBinaryType::Object));
     },
     "exceeds the limit"},
    {"null run past the array's end",
     [](NrbfWriter& w) {
         w.WriteRecordType(NrbfRecordType::ArraySingleObject);
         w.WriteInt32(1);
         w.WriteInt32(4);
         w.WriteRecordType(NrbfRecordType::ObjectNullMultiple);
         // The array has four slots, so the run must be measured against the room left before any
         // slot is filled.
         w.WriteInt32(0x7FFFFFFF);
     },
     "run of nulls past the array's end"},
    {"reference cycle",
     [](NrbfWriter& w) {
         // Each record is valid by itself; the loop shows only once the references are followed
         // from object to object.
         Node(w, 1, 2);
         Node(w, 2, 1);
     },
     "reference cycle through object 1"},
    {"object referring to itself", [](NrbfWriter& w) { Node(w, 1, 1); }, "reference cycle through object 1"},
    {"reference to an unknown object", [](NrbfWriter& w) { Node(w, 1, 42); }, "reference to unknown object 42"},
    {"id used twice",
     [](NrbfWriter& w) {
         Node(w, 1, 0);
         // A string and a class instance draw on the same ids, so the clash counts although the
         // kinds differ.
         w.WriteString(1, "again");
     },
     "object id 1 used twice"},
    {"root never written", [](NrbfWriter& w) { w.WriteString(2, "not the root"); }, "the root object 1 is missing"},
    {"unknown library",
     [](NrbfWriter& w) { w.WriteClassWithMembersAndTypes(1, {"C", {}, {}, {}}, 7); }, "unknown library id 7"},
    {"shape of an unknown object", [](NrbfWriter& w) { w.WriteClassWithId(1, 9); }, "class metadata of unknown object 9"},
    {"library id used twice",
     [](NrbfWriter& w) {
         w.WriteLibrary(2, "A");
         w.WriteLibrary(2, "B");
     },
     "library id 2 used twice"},
};

TEST(NrbfReaderTest, HostileStreamsAreRefusedWithTheirFault) {
    for (const auto& c : kHostile) {
        ScopedLogCapture log;
        // The faults lie in the body; Stream adds a valid header and message end around it.
        EXPECT_EQ(NrbfReader().Read(Stream(c.body, c.rootId)), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].second);
    }
}

TEST(NrbfReaderTest, HeaderFaultsAreRefused) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* fault;
    };
    auto version = [](std::int32_t major) {
        NrbfWriter w;
        w.WriteRecordType(NrbfRecordType::SerializedStreamHeader);
        // The fields are the root id, the header id, then the major and minor version. They are
        // written one by one because WriteHeader is given only a root id and leaves no way to
        // choose the version.
        for (std::int32_t v : {1, -1, major, 0}) w.WriteInt32(v);
        w.WriteMessageEnd();
        return w.TakeBytes();
    };
    auto trailing = Stream([](NrbfWriter& w) { w.WriteString(1, "s"); });
    // The stream was complete, so this one extra byte is the only fault.
    trailing.push_back(0);
    const Case kCases[] = {
        {{}, "empty stream"},
        {{12, 0, 0}, "no stream header"},
        {version(2), "format version 2.0"},
        {trailing, "bytes after the message end"},
    };
    for (const auto& c : kCases) {
        ScopedLogCapture log;
        EXPECT_EQ(NrbfReader().Read(c.bytes), nullptr) << c.fault;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault)) << c.fault;
    }
}

// Deep chains must end in a refusal, not in a stack overflow: inline nesting is read
// recursively and reference chains are walked by the cycle check.
TEST(NrbfReaderTest, DeepNestingIsRefusedAtTheDepthLimit) {
    constexpr int DEPTH = 100000;
    const auto inlineChain = Stream([](NrbfWriter& w) {
        // Each node starts where the previous one's Next value belongs, so none is finished before
        // the innermost gets its null.
        for (int i = 1; i <= DEPTH; ++i) w.WriteSystemClassWithMembersAndTypes(i, NodeClass());
        w.WriteObjectNull();
    });
    const auto referenceChain = Stream([](NrbfWriter& w) {
        // Here each node is finished before the next starts, so reading stays shallow and the
        // depth appears only when references are followed. The last node gets 0 and ends the
        // chain.
        for (int i = 1; i <= DEPTH; ++i) Node(w, i, i < DEPTH ? i + 1 : 0);
    });
    {
        ScopedLogCapture log;
        EXPECT_EQ(NrbfReader().Read(inlineChain), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "objects nested deeper than the limit"));
    }
    {
        ScopedLogCapture log;
        EXPECT_EQ(NrbfReader().Read(referenceChain), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "references nest deeper than the limit"));
    }
    // Shared objects are no deeper for being shared: a diamond of 40 levels passes a limit of 64.
    const auto diamonds = Stream([](NrbfWriter& w) {
        const NrbfClassInfo fork{"Fork", {}, {"L", "R"}, {NrbfMemberType::SystemClass("Fork"), NrbfMemberType::SystemClass("Fork")}};
        for (int i = 1; i <= 40; ++i) {
            w.WriteSystemClassWithMembersAndTypes(i, fork);
            for (int side = 0; side < 2; ++side) {
                // Both sides lead to the same next object, so 40 objects hold about 2^40 paths. A
                // check that walked each path instead of each object would not finish in useful
                // time.
                if (i < 40) w.WriteMemberReference(i + 1);
                else w.WriteObjectNull();
            }
        }
    });
    EXPECT_NE(NrbfReader().Read(diamonds), nullptr);
}

TEST(NrbfReaderTest, LimitsBoundWhatFewBytesCanAskFor) {
    NrbfLimits limits;
    limits.maxArrayLength = 1000;
    limits.maxRecords = 10;
    const auto nulls = Stream([](NrbfWriter& w) {
        w.WriteRecordType(NrbfRecordType::ArraySingleObject);
        w.WriteInt32(1);
        // One element over the limit of 1000. A single run record fills the array, so the record
        // limit of 10 does not get in the way.
        w.WriteInt32(1001);
        w.WriteRecordType(NrbfRecordType::ObjectNullMultiple);
        w.WriteInt32(1001);
    });
    const auto strings = Stream([](NrbfWriter& w) {
        // Eleven strings pass the limit of 10 whether or not the header counts as a record.
        for (int i = 1; i <= 11; ++i) w.WriteString(i, "s");
    });
    {
        ScopedLogCapture log;
        EXPECT_EQ(NrbfReader(limits).Read(nulls), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "array of 1001 elements exceeds the limit"));
    }
    {
        ScopedLogCapture log;
        EXPECT_EQ(NrbfReader(limits).Read(strings), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "more records than the limit"));
    }
    // The same bytes pass once the limit equals the length, so the bound is inclusive and the
    // array's length was the only objection.
    limits.maxArrayLength = 1001;
    EXPECT_NE(NrbfReader(limits).Read(nulls), nullptr);
}

TEST(NrbfReaderTest, CyclesPassWhenTheCallerAllowsThem) {
    const auto cycle = Stream([](NrbfWriter& w) {
        Node(w, 1, 2);
        Node(w, 2, 1);
    });
    NrbfLimits limits;
    // Cycles are refused by default, as the hostile cases show, so the caller has to ask for them.
    limits.allowCycles = true;
    auto graph = NrbfReader(limits).Read(cycle);
    ASSERT_NE(graph, nullptr);
    // Two steps along Next, from 1 to 2 and back, must end at the root object itself, not at an
    // equal copy.
    EXPECT_EQ(graph->Root()->Member("Next")->object->Member("Next")->object, graph->Root());
}

}  // namespace
}  // namespace engine
