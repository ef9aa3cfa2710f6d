/*
 * Reads and writes generic .NET dictionaries in terms of serialized objects. Reading takes an
 * object from a finished graph, checks its class name, follows its pair array and hands back
 * pointers to each key and value. Writing goes the other way for int keys: it emits the
 * dictionary, comparer and pair records in a fixed order, draws ids from the caller's counter and
 * leaves the value objects to the caller. The bucket count is computed, because the stream stores
 * it beside the pairs.
 */
#include "engine/serial/NrbfDictionary.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// These names stop before the type arguments, so a prefix test matches them for every key and
// value type, and the writer appends the arguments itself.
constexpr std::string_view DICTIONARY = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view PAIR = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view COMPARER = "System.Collections.Generic.GenericEqualityComparer`1";

// Logs and yields the empty optional in one expression, so a failed check can return it directly.
// An empty dictionary gives an empty vector instead, which callers can tell apart.
std::optional<std::vector<NrbfDictionary::Entry>> Fault(const std::string& what) {
    Log::Error("NrbfDictionary: " + what);
    return std::nullopt;
}

// The runtime's table of bucket counts; a map grows to the first one at least twice its size.
constexpr std::int32_t PRIMES[] = {
    3,      7,      11,     17,     23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,    197,    239,    293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,   1931,   2333,   2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,  17519,  21023,  25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363, 156437, 187751, 225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to the square root. The 64-bit type keeps d * d from
// overflowing for the candidates GetPrime passes in.
bool IsPrime(std::int64_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Returns the first table entry not below min: 14 gives 17, and 0 gives 3.
std::int32_t GetPrime(std::int64_t min) {
    for (std::int32_t p : PRIMES)
        if (p >= min) return p;
    // Past the table, min | 1 starts the search on an odd number and steps of two stay on odd
    // ones. Primes that leave a remainder of 1 when divided by 101 are passed over.
    for (std::int64_t i = min | 1; i < INT32_MAX; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return static_cast<std::int32_t>(i);
    return static_cast<std::int32_t>(min);
}

}  // namespace

std::string NrbfDictionary::GenericArguments(std::string_view keyType, std::string_view keyAssembly,
                                             std::string_view valueType, std::string_view valueAssembly) {
    std::string s = "[[";
    s.append(keyType).append(", ").append(keyAssembly).append("],[");
    s.append(valueType).append(", ").append(valueAssembly).append("]]");
    return s;
}

bool NrbfDictionary::IsDictionary(const NrbfObject& object) {
    return object.kind == NrbfObject::Kind::Class && object.ClassName().starts_with(DICTIONARY);
}

// The entries point into the pair objects' own member values, so they are valid only while the
// graph that owns those objects lives.
std::optional<std::vector<NrbfDictionary::Entry>> NrbfDictionary::Entries(const NrbfObject& dictionary) {
    if (!IsDictionary(dictionary)) return Fault("object " + std::to_string(dictionary.id) + " is no Dictionary`2");
    std::vector<Entry> entries;
    const NrbfValue* pairs = dictionary.Member("KeyValuePairs");
    // A map that never held anything is stored without its pair array.
    if (!pairs || pairs->IsNull()) return entries;
    if (!pairs->object || pairs->object->kind != NrbfObject::Kind::Array)
        return Fault("KeyValuePairs of object " + std::to_string(dictionary.id) + " is no array");
    for (const NrbfValue& element : pairs->object->elements) {
        const NrbfObject* pair = element.object;
        // A null element has no object, and an array or string has an empty class name, so both
        // fail here along with pairs of another class.
        if (!pair || !pair->ClassName().starts_with(PAIR)) return Fault("a key-value pair is null or of another type");
        const NrbfValue* key = pair->Member("key");
        const NrbfValue* value = pair->Member("value");
        if (!key || !value) return Fault("a key-value pair lacks its key or value");
        entries.push_back({key, value});
    }
    return entries;
}

// Replays the growth instead of sizing directly, since the result depends on each step. Four
// insertions go from 3 to GetPrime(6), which is 7; ten go on to GetPrime(14), which is 17.
std::int32_t NrbfDictionary::HashSizeAfterInserts(std::size_t count) {
    if (count == 0) return 0;
    std::int32_t size = GetPrime(0);
    while (static_cast<std::size_t>(size) < count) size = GetPrime(2 * static_cast<std::int64_t>(size));
    return size;
}

// Ids are taken in writing order. With nextId at 10 and two keys, the comparer gets 10, the array
// 11, the pairs -12 and -14, and the values 13 and 15; nextId ends at 16 and {13, 15} is returned.
std::vector<std::int32_t> NrbfDictionary::WriteInt32KeyedClassDictionary(NrbfWriter& writer, std::int32_t dictionaryId,
                                                                         std::span<const std::int32_t> keys,
                                                                         std::string_view valueClass,
                                                                         std::string_view valueAssembly,
                                                                         std::int32_t valueLibraryId, std::int32_t& nextId) {
    const std::string arguments = GenericArguments(INT32, MSCORLIB, valueClass, valueAssembly);
    const std::string pairType = std::string(PAIR) + arguments;
    const std::string comparerType = std::string(COMPARER) + "[[" + INT32 + ", " + MSCORLIB + "]]";

    NrbfClassInfo dictionary{std::string(DICTIONARY) + arguments, {}, {"Version", "Comparer", "HashSize"}, {}};
    dictionary.memberTypes = {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), NrbfMemberType::SystemClass(comparerType),
                              NrbfMemberType::Primitive(NrbfPrimitiveType::Int32)};
    // The fourth member is declared only when there are pairs, and the same test guards its id and
    // its reference below. The three must agree, or the values would no longer match the declared
    // members.
    if (!keys.empty()) {
        dictionary.memberNames.push_back("KeyValuePairs");
        dictionary.memberTypes.push_back(NrbfMemberType::SystemClass(pairType + "[]"));
    }
    const std::int32_t comparerId = nextId++;
    const std::int32_t arrayId = keys.empty() ? 0 : nextId++;
    // The values follow the shape without names, so the four writes below must keep the order of
    // memberNames.
    writer.WriteSystemClassWithMembersAndTypes(dictionaryId, dictionary);
    writer.WriteInt32(static_cast<std::int32_t>(keys.size()));  // version: one change per insertion
    writer.WriteMemberReference(comparerId);
    writer.WriteInt32(HashSizeAfterInserts(keys.size()));
    if (!keys.empty()) writer.WriteMemberReference(arrayId);

    // The comparer has no members, so its record is complete without any values.
    writer.WriteSystemClassWithMembersAndTypes(comparerId, {comparerType, {}, {}, {}});

    std::vector<std::int32_t> valueIds;
    if (keys.empty()) return valueIds;
    writer.WriteBinaryArray(arrayId, static_cast<std::int32_t>(keys.size()), NrbfMemberType::SystemClass(pairType));
    const NrbfClassInfo pair{pairType, {}, {"key", "value"},
                             {NrbfMemberType::Primitive(NrbfPrimitiveType::Int32),
                              NrbfMemberType::Class(std::string(valueClass), valueLibraryId)}};
    // The pairs are structs, written in place under ids of their own (negative, as the runtime
    // gives value types); only the first carries the shape.
    std::int32_t firstPairId = 0;
    // Each pair is one array element, so the loop must write exactly as many as the array
    // declared. Zero in firstPairId means no shape has been written yet.
    for (std::int32_t key : keys) {
        const std::int32_t pairId = -(nextId++);
        if (firstPairId == 0) {
            firstPairId = pairId;
            writer.WriteSystemClassWithMembersAndTypes(pairId, pair);
        } else {
            writer.WriteClassWithId(pairId, firstPairId);
        }
        writer.WriteInt32(key);
        valueIds.push_back(nextId++);
        // This refers forward to an object that does not exist in the stream until the caller
        // writes it under this id.
        writer.WriteMemberReference(valueIds.back());
    }
    return valueIds;
}

}  // namespace engine
