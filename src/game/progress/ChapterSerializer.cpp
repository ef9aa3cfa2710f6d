/*
 * Translates the chapter table between its in-memory form and a .NET binary object graph. Reading
 * is all or nothing: it checks the root, its Dict and then every row, and the first mismatch is
 * logged and yields null. Writing emits records in a fixed order, namely root, dictionary and
 * rows, linked by object ids that must agree between them. Both directions share the two field
 * tables, so they stay in step about which integers a row holds.
 */
#include "game/progress/ChapterSerializer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/serial/NrbfDictionary.h"
#include "engine/serial/NrbfWriter.h"

namespace game {
namespace {

using engine::NrbfClassInfo;
using engine::NrbfMemberType;
using engine::NrbfObject;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;

// Field order of the stored rows; reading goes by name.
constexpr const char* ITEM_FIELDS[] = {"BoxGrade", "RegroupNum", "PropNum", "Time", "Bg"};

// Paired with ITEM_FIELDS by index. The reader looks up a name and stores through the member at
// the same index, and the writer declares the names but emits the values from here, so both lists
// must change together.
std::int32_t chapterItem::*const ITEM_MEMBERS[] = {&chapterItem::BoxGrade, &chapterItem::RegroupNum,
                                                   &chapterItem::PropNum, &chapterItem::Time, &chapterItem::Bg};

// Returns the null that FromGraph passes on, so each failed check there is a single return.
std::unique_ptr<chapter> Fault(const std::string& what) {
    engine::Log::Error("ChapterSerializer: " + what);
    return nullptr;
}

}  // namespace

std::unique_ptr<chapter> ChapterSerializer::FromGraph(const engine::NrbfGraph& graph) {
    const NrbfObject* root = graph.Root();
    if (!root || !root->IsClass(CHAPTER_CLASS)) return Fault("the root object is no chapter");
    const NrbfValue* dict = root->Member("Dict");
    if (!dict || !dict->object) return Fault("the chapter has no Dict");
    auto entries = engine::NrbfDictionary::Entries(*dict->object);
    if (!entries) return Fault("the chapter's Dict is unreadable");

    auto table = std::make_unique<chapter>();
    for (const auto& entry : *entries) {
        const std::optional<std::int32_t> id = entry.key->Int32();
        if (!id) return Fault("a level id is no 32-bit integer");
        const NrbfObject* row = entry.value->object;
        if (!row || !row->IsClass(ITEM_CLASS)) return Fault("the row of level " + std::to_string(*id) + " is no chapterItem");
        chapterItem item;
        for (std::size_t f = 0; f < std::size(ITEM_FIELDS); ++f) {
            const NrbfValue* field = row->Member(ITEM_FIELDS[f]);
            const std::optional<std::int32_t> value = field ? field->Int32() : std::nullopt;
            if (!value) return Fault("the row of level " + std::to_string(*id) + " has no integer " + ITEM_FIELDS[f]);
            item.*ITEM_MEMBERS[f] = *value;
        }
        // emplace refuses an id that is already taken, which rejects the whole table instead of
        // letting one row silently win. The partly filled table is freed on this return, as on the
        // others in the loop.
        if (!table->Dict.emplace(*id, item).second) return Fault("level " + std::to_string(*id) + " has two rows");
    }
    return table;
}

std::vector<std::uint8_t> ChapterSerializer::ToBytes(const chapter& table) {
    // Ids as the runtime hands them out: the root, its library, then objects as they are met.
    constexpr std::int32_t ROOT_ID = 1;
    // These ids link the records below, so each must be unique in the stream. The dictionary takes
    // 3, which leaves 4 as the first id free for the objects that come with it.
    constexpr std::int32_t LIBRARY_ID = 2;
    constexpr std::int32_t DICT_ID = 3;
    std::int32_t nextId = DICT_ID + 1;

    const std::string dictType = std::string("System.Collections.Generic.Dictionary`2") +
                                 engine::NrbfDictionary::GenericArguments(engine::NrbfDictionary::INT32,
                                                                          engine::NrbfDictionary::MSCORLIB,
                                                                          ITEM_CLASS, ASSEMBLY);
    engine::NrbfWriter w;
    w.WriteHeader(ROOT_ID);
    w.WriteLibrary(LIBRARY_ID, ASSEMBLY);
    w.WriteClassWithMembersAndTypes(ROOT_ID, {CHAPTER_CLASS, {}, {"Dict"}, {NrbfMemberType::SystemClass(dictType)}},
                                    LIBRARY_ID);
    // The root holds only a reference to id 3; the dictionary itself follows as a record of its
    // own.
    w.WriteMemberReference(DICT_ID);

    std::vector<std::int32_t> keys;
    // Keys are collected in the map's iteration order, and the row loop below walks the same map,
    // so rowIds[i] belongs to the i-th entry in both.
    for (const auto& [id, item] : table.Dict) keys.push_back(id);
    const std::vector<std::int32_t> rowIds = engine::NrbfDictionary::WriteInt32KeyedClassDictionary(
        w, DICT_ID, keys, ITEM_CLASS, ASSEMBLY, LIBRARY_ID, nextId);

    NrbfClassInfo row{ITEM_CLASS, {}, {}, {}};
    for (const char* field : ITEM_FIELDS) {
        row.memberNames.push_back(field);
        row.memberTypes.push_back(NrbfMemberType::Primitive(NrbfPrimitiveType::Int32));
    }
    std::size_t i = 0;
    for (const auto& [id, item] : table.Dict) {
        // Only the first row carries the class description; later ones name the first row's id to
        // reuse it. With three rows, the second and third both point at rowIds[0]. An empty table
        // never enters the loop, so rowIds[0] is not touched then.
        if (i == 0) {
            w.WriteClassWithMembersAndTypes(rowIds[i], row, LIBRARY_ID);
        } else {
            w.WriteClassWithId(rowIds[i], rowIds[0]);
        }
        for (auto member : ITEM_MEMBERS) w.WriteInt32(item.*member);
        ++i;
    }
    w.WriteMessageEnd();
    return w.TakeBytes();
}

}  // namespace game
