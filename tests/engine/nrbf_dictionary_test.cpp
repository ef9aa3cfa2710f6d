/*
 * Round-trips integer-keyed dictionaries through memory: keys are written as a dictionary stream,
 * read back with NrbfReader, and the entries compared pair by pair with what went in. The bucket
 * count stored with them is checked against a fixed growth table. Objects that lack a dictionary's
 * shape must yield no entries and log an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/NrbfDictionary.h"
#include "engine/serial/NrbfReader.h"

namespace engine {
namespace {

// A Dictionary<int, Row> as the root, each Row {V: key * 10}.
std::vector<std::uint8_t> DictionaryStream(const std::vector<std::int32_t>& keys) {
    NrbfWriter w;
    w.WriteHeader(1);
    w.WriteLibrary(2, "Lib");
    std::int32_t nextId = 3;
    // Ids 1 and 2 belong to the dictionary and the library, so new ids start at 3. The rows behind
    // the returned ids still have to be written below.
    const auto rowIds = NrbfDictionary::WriteInt32KeyedClassDictionary(w, 1, keys, "Row", "Lib", 2, nextId);
    const NrbfClassInfo row{"Row", {}, {"V"}, {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)}};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Only the first row spells out the class; later rows borrow its shape by id, so row 0
        // must come first.
        if (i == 0) w.WriteClassWithMembersAndTypes(rowIds[0], row, 2);
        else w.WriteClassWithId(rowIds[i], rowIds[0]);
        w.WriteInt32(keys[i] * 10);
    }
    w.WriteMessageEnd();
    return w.TakeBytes();
}

TEST(NrbfDictionaryTest, WrittenPairsReadBackInOrder) {
    // The last list is unsorted and has a negative key, so sorted output would fail.
    for (const std::vector<std::int32_t>& keys : {std::vector<std::int32_t>{}, {5}, {3, -1, 7, 100}}) {
        auto graph = NrbfReader().Read(DictionaryStream(keys));
        ASSERT_NE(graph, nullptr) << keys.size();
        const NrbfObject& dictionary = *graph->Root();
        EXPECT_TRUE(NrbfDictionary::IsDictionary(dictionary));
        EXPECT_EQ(dictionary.Member("Version")->Int32(), static_cast<std::int32_t>(keys.size()));
        EXPECT_EQ(dictionary.Member("HashSize")->Int32(), NrbfDictionary::HashSizeAfterInserts(keys.size()));
        // The runtime leaves the pair array out of a map that never held anything.
        EXPECT_EQ(dictionary.Member("KeyValuePairs") == nullptr, keys.empty());
        auto entries = NrbfDictionary::Entries(dictionary);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ((*entries)[i].key->Int32(), keys[i]);
            ASSERT_NE((*entries)[i].value->object, nullptr);
            EXPECT_EQ((*entries)[i].value->object->Member("V")->Int32(), keys[i] * 10);
        }
    }
}

TEST(NrbfDictionaryTest, BucketCountsFollowTheRuntimesGrowth) {
    // Counts sit on both sides of a step: three entries still fit 3 buckets, a fourth makes it 7.
    const std::pair<std::size_t, std::int32_t> kCases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 7}, {8, 17}, {18, 37}, {60, 89}, {90, 197}};
    for (const auto& [count, size] : kCases) EXPECT_EQ(NrbfDictionary::HashSizeAfterInserts(count), size) << count;
}

TEST(NrbfDictionaryTest, AnObjectOfAnotherShapeHasNoEntries) {
    NrbfObject string;
    string.kind = NrbfObject::Kind::String;
    NrbfObject notPairs;
    // Class and member names are right here, but the member holds a string, so a check of names
    // alone is not enough.
    notPairs.classInfo = std::make_shared<NrbfClassInfo>(
        NrbfClassInfo{"System.Collections.Generic.Dictionary`2[[A],[B]]", {}, {"KeyValuePairs"}, {}});
    NrbfObject holder;
    holder.kind = NrbfObject::Kind::String;
    NrbfValue toString;
    toString.kind = NrbfValue::Kind::Object;
    toString.object = &holder;
    notPairs.members = {toString};
    for (const NrbfObject* object : {&string, &notPairs}) {
        ScopedLogCapture log;
        EXPECT_FALSE(NrbfDictionary::Entries(*object).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "NrbfDictionary: "));
    }
}

}  // namespace
}  // namespace engine
