#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfWriter.h"

namespace engine {

// The .NET generic Dictionary`2 as BinaryFormatter stores it: a system class with "Version",
// "Comparer", "HashSize" and (unless the map never held anything) "KeyValuePairs", an array of
// KeyValuePair`2 structs with "key" and "value".
class NrbfDictionary {
public:
    static constexpr const char* MSCORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    static constexpr const char* INT32 = "System.Int32";

    struct Entry {
        const NrbfValue* key;
        const NrbfValue* value;
    };

    // "[[key, keyAssembly],[value, valueAssembly]]" and the names built on it.
    static std::string GenericArguments(std::string_view keyType, std::string_view keyAssembly,
                                        std::string_view valueType, std::string_view valueAssembly);
    static bool IsDictionary(const NrbfObject& object);
    // The pairs in stored order; nothing (logged, naming the fault) when the object is not a
    // dictionary as the runtime writes one.
    static std::optional<std::vector<Entry>> Entries(const NrbfObject& dictionary);

    // Writes a Dictionary<int, T> of class values as the runtime lays it out after the object
    // that refers to it as dictionaryId: the dictionary, its comparer and the pair array, each
    // value a reference. nextId hands out the ids; returns the ids given to the values, in key
    // order, and the caller writes those objects next.
    static std::vector<std::int32_t> WriteInt32KeyedClassDictionary(NrbfWriter& writer, std::int32_t dictionaryId,
                                                                    std::span<const std::int32_t> keys,
                                                                    std::string_view valueClass,
                                                                    std::string_view valueAssembly,
                                                                    std::int32_t valueLibraryId, std::int32_t& nextId);
    // The bucket count the runtime's map has after count insertions into an empty one.
    static std::int32_t HashSizeAfterInserts(std::size_t count);
};

}  // namespace engine
