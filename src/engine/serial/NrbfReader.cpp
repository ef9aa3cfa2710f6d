/*
 * Turns a serialized byte stream into a graph of linked objects, or into null and one log line. A
 * parser object walks the bytes once with a single cursor, and nested objects are read by
 * recursion through the class, array and value readers. References are kept as ids during that
 * pass and become pointers afterwards, because they may name objects that come later. Last, the
 * graph is checked for cycles and for long reference chains. Counts are tested against limits
 * before large storage is set aside, and a fault at any depth is thrown and caught at the entry
 * point.
 */
#include "engine/serial/NrbfReader.h"

#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Unwinds the parser to Read, which turns it into the one log line; it never leaves this file.
struct StreamFault {
    std::string what;
    // Byte position for the log line. Callers often pass the start of the faulty record or field,
    // not the place where the cursor stopped.
    std::size_t offset;
};

// Gives primitive arrays the same kind of element name that class arrays get from the stream.
std::string PrimitiveName(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Boolean: return "System.Boolean";
    case NrbfPrimitiveType::Byte: return "System.Byte";
    case NrbfPrimitiveType::Char: return "System.Char";
    case NrbfPrimitiveType::Decimal: return "System.Decimal";
    case NrbfPrimitiveType::Double: return "System.Double";
    case NrbfPrimitiveType::Int16: return "System.Int16";
    case NrbfPrimitiveType::Int32: return "System.Int32";
    case NrbfPrimitiveType::Int64: return "System.Int64";
    case NrbfPrimitiveType::SByte: return "System.SByte";
    case NrbfPrimitiveType::Single: return "System.Single";
    case NrbfPrimitiveType::TimeSpan: return "System.TimeSpan";
    case NrbfPrimitiveType::DateTime: return "System.DateTime";
    case NrbfPrimitiveType::UInt16: return "System.UInt16";
    case NrbfPrimitiveType::UInt32: return "System.UInt32";
    case NrbfPrimitiveType::UInt64: return "System.UInt64";
    case NrbfPrimitiveType::String: return "System.String";
    default: return "?";
    }
}

// The fewest bytes one raw value of the type takes, so a declared count can be checked against
// what is left before anything is allocated for it.
std::size_t MinPrimitiveSize(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16: return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single: return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime: return 8;
    // Covers the one-byte types and those of varying length: a character takes at least one byte,
    // and decimals and strings start with a length of at least one byte.
    default: return 1;
    }
}

// Good for one stream only: the cursor and counters are never reset, and Run gives the graph away.
// It keeps a view of the bytes and a reference to the limits, so both must outlive it.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfLimits& limits) : m_bytes(bytes), m_limits(limits) {}

    // The order matters. All records come first, then references are resolved, then the root is
    // looked up and set, because the final check starts from the graph's root and follows resolved
    // pointers.
    std::unique_ptr<NrbfGraph> Run() {
        m_graph = std::make_unique<NrbfGraph>();
        ReadHeader();
        for (;;) {
            // Taken before the type byte is consumed, so that a fault names the record's first
            // byte.
            const std::size_t at = m_pos;
            const auto type = RecordType();
            if (type == NrbfRecordType::MessageEnd) break;
            if (type == NrbfRecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(type)) Fail("record type " + std::to_string(static_cast<int>(type)) + " cannot stand at the top", at);
            ReadObject(type, at);
        }
        // The end record must also be the last byte of the input; a stream followed by other data
        // is refused.
        if (m_pos != m_bytes.size()) Fail("bytes after the message end", m_pos);
        Resolve();
        const NrbfObject* root = m_graph->Find(m_rootId);
        if (!root) Fail("the root object " + std::to_string(m_rootId) + " is missing", m_pos);
        m_graph->SetRoot(root);
        // Only what the root reaches is walked, so a cycle among objects it does not reach goes
        // unreported.
        if (!m_limits.allowCycles) CheckAcyclicAndShallow();
        return std::move(m_graph);
    }

private:
    // Being noreturn, it lets the readers carry on after a failed check without a dummy return
    // value.
    [[noreturn]] void Fail(std::string what, std::size_t offset) const { throw StreamFault{std::move(what), offset}; }

    // The cursor never passes the end, so the subtraction cannot wrap, whereas m_pos + n could for
    // a huge n.
    void Need(std::size_t n) const {
        if (m_bytes.size() - m_pos < n) Fail("stream ends early (" + std::to_string(n) + " more bytes needed)", m_pos);
    }
    std::size_t Left() const { return m_bytes.size() - m_pos; }

    std::uint8_t U8() {
        Need(1);
        return m_bytes[m_pos++];
    }
    // Builds the number from its lowest byte up, so the result does not depend on the host's byte
    // order. The bytes 2C 01 give 0x2C + (0x01 << 8), which is 300. For signed types the final
    // cast restores the sign: FF FF read as int16 is -1.
    template <class T>
    T Little() {
        Need(sizeof(T));
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += sizeof(T);
        if constexpr (std::is_same_v<T, double>) {
            return std::bit_cast<double>(v);
        } else if constexpr (std::is_same_v<T, float>) {
            // bit_cast needs both sides to be the same size, so the 64-bit accumulator is narrowed
            // first.
            return std::bit_cast<float>(static_cast<std::uint32_t>(v));
        } else {
            return static_cast<T>(v);
        }
    }
    std::int32_t I32() { return Little<std::int32_t>(); }

    // A count that must not be negative.
    std::size_t Count(const char* what) {
        const std::size_t at = m_pos;
        const std::int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return static_cast<std::size_t>(n);
    }

    // Length (7 bits a byte, at most five bytes, below 2^31) then UTF-8 bytes.
    std::string String() {
        const std::size_t at = m_pos;
        std::uint64_t length = 0;
        // Each byte adds seven bits, lowest group first, and its top bit says that another
        // follows. AC 02 gives 0x2C + (2 << 7), which is 300. A fifth byte that still asks for
        // more is refused.
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8();
            length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail("string length runs past five bytes", at);
        }
        // Five groups can carry 35 bits, which is why the length is gathered in 64 bits and
        // checked before it is narrowed.
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail("string length too large", at);
        if (length > m_limits.maxStringLength) Fail("string of " + std::to_string(length) + " bytes exceeds the limit", at);
        Need(static_cast<std::size_t>(length));
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), static_cast<std::size_t>(length));
        m_pos += static_cast<std::size_t>(length);
        return text;
    }

    // Every record passes through here, the header, nulls and libraries included, so maxRecords
    // bounds the work of the whole parse and not just the number of objects.
    NrbfRecordType RecordType() {
        const std::size_t at = m_pos;
        const std::uint8_t code = U8();
        if (++m_records > m_limits.maxRecords) Fail("more records than the limit", at);
        // Codes 21 and 22 are let through this test only to get a message of their own on the next
        // line.
        if (code > 17 && code != 21 && code != 22) Fail("unknown record type " + std::to_string(code), at);
        if (code == 21 || code == 22) Fail("remote method records are not read", at);
        return static_cast<NrbfRecordType>(code);
    }

    // Must name the same records as the switch in ReadObject. The top level and RecordValue both
    // rely on it to decide what may be handed over.
    static bool IsObjectRecord(NrbfRecordType t) {
        switch (t) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString: return true;
        default: return false;
        }
    }

    void ReadHeader() {
        if (m_bytes.empty()) Fail("empty stream", 0);
        // Looks at the first byte without consuming it, so input of another format is reported as
        // lacking a header and not as an odd record type.
        if (m_bytes[0] != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) Fail("no stream header", 0);
        RecordType();
        m_rootId = I32();
        I32();  // header id: only remote calls use it
        const std::size_t at = m_pos;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("format version " + std::to_string(major) + "." + std::to_string(minor), at);
    }

    // A library has to be read before the first class that names it, since Library looks ids up at
    // once and does not wait for Resolve.
    void ReadLibrary() {
        const std::size_t at = m_pos;
        const std::int32_t id = I32();
        std::string name = String();
        if (!m_graph->MutableLibraries().emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " used twice", at);
    }

    // The returned reference stays valid while more libraries are added, because std::map does not
    // move its entries.
    const std::string& Library(std::int32_t id, std::size_t at) {
        const auto& libraries = m_graph->Libraries();
        auto it = libraries.find(id);
        if (it == libraries.end()) Fail("unknown library id " + std::to_string(id), at);
        return it->second;
    }

    NrbfPrimitiveType PrimitiveTypeCode() {
        const std::size_t at = m_pos;
        const std::uint8_t code = U8();
        if (code < 1 || code > 18 || code == 4 || code == 17) Fail("bad primitive type " + std::to_string(code), at);
        return static_cast<NrbfPrimitiveType>(code);
    }

    // Reads one raw value with no record byte in front. Many stream types share a few storage
    // fields, so v.primitive keeps the exact type: an Int16 and an Int64 both land in signedValue.
    // TimeSpan and DateTime stay raw 64-bit numbers here.
    NrbfValue Primitive(NrbfPrimitiveType type) {
        NrbfValue v;
        v.primitive = type;
        switch (type) {
        case NrbfPrimitiveType::Boolean:
            v.kind = NrbfValue::Kind::Boolean;
            // Any non-zero byte is stored as 1.
            v.signedValue = U8() != 0;
            break;
        case NrbfPrimitiveType::Byte: v.kind = NrbfValue::Kind::Unsigned; v.unsignedValue = U8(); break;
        case NrbfPrimitiveType::SByte: v.kind = NrbfValue::Kind::Signed; v.signedValue = static_cast<std::int8_t>(U8()); break;
        case NrbfPrimitiveType::Int16: v.kind = NrbfValue::Kind::Signed; v.signedValue = Little<std::int16_t>(); break;
        case NrbfPrimitiveType::Int32: v.kind = NrbfValue::Kind::Signed; v.signedValue = Little<std::int32_t>(); break;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime: v.kind = NrbfValue::Kind::Signed; v.signedValue = Little<std::int64_t>(); break;
        case NrbfPrimitiveType::UInt16: v.kind = NrbfValue::Kind::Unsigned; v.unsignedValue = Little<std::uint16_t>(); break;
        case NrbfPrimitiveType::UInt32: v.kind = NrbfValue::Kind::Unsigned; v.unsignedValue = Little<std::uint32_t>(); break;
        case NrbfPrimitiveType::UInt64: v.kind = NrbfValue::Kind::Unsigned; v.unsignedValue = Little<std::uint64_t>(); break;
        case NrbfPrimitiveType::Single: v.kind = NrbfValue::Kind::Real; v.realValue = Little<float>(); break;
        case NrbfPrimitiveType::Double: v.kind = NrbfValue::Kind::Real; v.realValue = Little<double>(); break;
        case NrbfPrimitiveType::Char: {
            // One UTF-8 encoded character; its first byte tells how many follow.
            const std::size_t at = m_pos;
            const std::uint8_t lead = U8();
            // The leading bits give the count: 0xC3 >> 5 is 6, so one byte follows; 0xE2 >> 4 is
            // 0xE, so two follow. The value 4 marks a byte that cannot start a character, such as
            // 0x80.
            const std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
            if (extra == 4) Fail("bad character", at);
            Need(extra);
            v.kind = NrbfValue::Kind::Text;
            // The text runs from the lead byte at the saved position, while the cursor is already
            // past that byte and moves on by extra alone.
            v.text.assign(reinterpret_cast<const char*>(m_bytes.data() + at), extra + 1);
            m_pos += extra;
            break;
        }
        // A decimal is stored as its text, with the same length prefix as a string, and is not
        // converted to a number.
        case NrbfPrimitiveType::Decimal:
        case NrbfPrimitiveType::String:
            v.kind = NrbfValue::Kind::Text;
            v.text = String();
            break;
        default: Fail("bad primitive type", m_pos);
        }
        return v;
    }

    // Reads whatever follows a type code: a primitive code, a class name, or a class name and
    // library id. The other types carry nothing more, so no bytes are consumed for them.
    NrbfMemberType MemberTypeInfo(NrbfBinaryType binaryType) {
        NrbfMemberType t;
        t.binaryType = binaryType;
        switch (binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: t.primitive = PrimitiveTypeCode(); break;
        case NrbfBinaryType::SystemClass: t.className = String(); break;
        case NrbfBinaryType::Class:
            t.className = String();
            t.libraryId = I32();
            // Called only for its check, so that a bad library id fails here. The id has just been
            // read, hence the offset four bytes back.
            Library(t.libraryId, m_pos - 4);
            break;
        default: break;
        }
        return t;
    }

    NrbfBinaryType BinaryTypeCode() {
        const std::size_t at = m_pos;
        const std::uint8_t code = U8();
        if (code > 7) Fail("bad member type " + std::to_string(code), at);
        return static_cast<NrbfBinaryType>(code);
    }

    // Reads the part shared by the four class records that carry a shape. Member types and the
    // library id come after it and are left to ReadObject, since not every one of those records
    // has them.
    std::shared_ptr<NrbfClassInfo> ClassInfo(std::int32_t& objectId) {
        auto info = std::make_shared<NrbfClassInfo>();
        objectId = I32();
        info->name = String();
        const std::size_t at = m_pos;
        const std::size_t count = Count("member count");
        if (count > m_limits.maxMembers) Fail("member count " + std::to_string(count) + " exceeds the limit", at);
        // Each name takes at least its length byte, so a count above the bytes left cannot be
        // honest; it is refused before the reserve.
        if (count > Left()) Fail("member count " + std::to_string(count) + " exceeds the stream", at);
        info->memberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) info->memberNames.push_back(String());
        return info;
    }

    // Two passes, because the stream holds all the type codes together and only then their
    // details. For an Int32, a string and a class member that is three code bytes, then the
    // primitive code, then the class name and library id.
    void MemberTypes(NrbfClassInfo& info) {
        const std::size_t count = info.memberNames.size();
        Need(count);
        std::vector<NrbfBinaryType> codes;
        codes.reserve(count);
        for (std::size_t i = 0; i < count; ++i) codes.push_back(BinaryTypeCode());
        info.memberTypes.reserve(count);
        for (NrbfBinaryType code : codes) info.memberTypes.push_back(MemberTypeInfo(code));
    }

    // Puts the object in the graph before its contents are read, so an object nested inside it
    // that reuses its id is caught too. The reference stays valid as the graph grows, since each
    // object has its own allocation.
    NrbfObject& NewObject(std::int32_t id, NrbfObject::Kind kind, std::size_t at) {
        auto object = std::make_unique<NrbfObject>();
        object->id = id;
        object->kind = kind;
        NrbfObject* added = m_graph->Add(std::move(object));
        if (!added) Fail("object id " + std::to_string(id) + " used twice", at);
        return *added;
    }

    // A class record, array or string, nested (as a member or element) or at the top. Returns
    // the new object's id.
    std::int32_t ReadObject(NrbfRecordType type, std::size_t at) {
        // Counts objects open inside one another. ReadObject, ReadClassValues or ReadElements, and
        // RecordValue call each other in turn, so this is also what bounds the call stack. A fault
        // skips the decrement at the end, which does no harm because the parser is then discarded.
        if (++m_depth > m_limits.maxDepth) Fail("objects nested deeper than the limit", at);
        std::int32_t id = 0;
        switch (type) {
        case NrbfRecordType::BinaryObjectString: {
            id = I32();
            NewObject(id, NrbfObject::Kind::String, at).text = String();
            break;
        }
        case NrbfRecordType::ClassWithId: {
            id = I32();
            const std::int32_t metadataId = I32();
            // The shape must have been read already; unlike object references, this id cannot
            // point forward. Any earlier class object will do, even one that borrowed its own
            // shape.
            auto it = m_classes.find(metadataId);
            if (it == m_classes.end()) Fail("class metadata of unknown object " + std::to_string(metadataId), at);
            ReadClassValues(id, it->second, at);
            break;
        }
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes: {
            auto info = ClassInfo(id);
            const bool typed = type == NrbfRecordType::SystemClassWithMembersAndTypes ||
                               type == NrbfRecordType::ClassWithMembersAndTypes;
            // Member types come before the library id in the stream, so these two steps cannot be
            // swapped. System classes have no library id and keep an empty libraryName.
            if (typed) MemberTypes(*info);
            if (type == NrbfRecordType::ClassWithMembers || type == NrbfRecordType::ClassWithMembersAndTypes) {
                const std::int32_t library = I32();
                info->libraryName = Library(library, m_pos - 4);
            }
            ReadClassValues(id, info, at);
            break;
        }
        case NrbfRecordType::ArraySinglePrimitive: {
            id = I32();
            const std::size_t length = ArrayLength(Count("array length"), at);
            const NrbfPrimitiveType element = PrimitiveTypeCode();
            // Dividing the bytes left avoids the overflow a multiplication could cause. With 100
            // bytes left, an Int32 array may hold at most 25 elements.
            if (length > Left() / MinPrimitiveSize(element)) Fail("array length exceeds the stream", at);
            NrbfObject& array = NewObject(id, NrbfObject::Kind::Array, at);
            array.elementTypeName = PrimitiveName(element);
            array.lengths = {static_cast<std::int32_t>(length)};
            ReadElements(array, length, NrbfMemberType::Primitive(element));
            break;
        }
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString: {
            id = I32();
            // There is no check against the bytes left here, because one short run of nulls can
            // fill many elements; the limits in ArrayLength are the bound.
            const std::size_t length = ArrayLength(Count("array length"), at);
            NrbfObject& array = NewObject(id, NrbfObject::Kind::Array, at);
            const bool strings = type == NrbfRecordType::ArraySingleString;
            array.elementTypeName = strings ? "System.String" : "System.Object";
            array.lengths = {static_cast<std::int32_t>(length)};
            ReadElements(array, length, {strings ? NrbfBinaryType::String : NrbfBinaryType::Object, NrbfPrimitiveType::None, {}, 0});
            break;
        }
        case NrbfRecordType::BinaryArray: id = ReadBinaryArray(at); break;
        default: Fail("record type " + std::to_string(static_cast<int>(type)) + " is no object", at);
        }
        --m_depth;
        return id;
    }

    // Registers the object and its shape first, so that an object nested in its own members can
    // already refer back to that shape, as a linked node of the same class does. The id is new at
    // this point, so the entry in m_classes is new as well.
    void ReadClassValues(std::int32_t id, std::shared_ptr<const NrbfClassInfo> info, std::size_t at) {
        NrbfObject& object = NewObject(id, NrbfObject::Kind::Class, at);
        object.classInfo = info;
        // Later ClassWithId records may point at this object for their shape.
        m_classes.emplace(id, info);
        const std::size_t count = info->memberNames.size();
        Need(count);  // every value takes at least a byte
        std::vector<NrbfValue> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // A member declared primitive is stored raw, with no record byte. Any other member, or
            // every member when the types were left out, is a full record. Mixing the two up would
            // shift all later reads.
            if (!info->memberTypes.empty() && info->memberTypes[i].binaryType == NrbfBinaryType::Primitive) {
                values.push_back(Primitive(info->memberTypes[i].primitive));
            } else {
                // Required by the call but not used: with inArray false, a run of nulls is a
                // fault, so each record fills exactly one member.
                std::size_t nulls = 0;
                values.push_back(RecordValue(false, nulls));
            }
        }
        // The graph may have grown while the values were read, but objects never move.
        object.members = std::move(values);
    }

    // Applies both limits and adds to a total that never goes down, so it must be called once per
    // array. With the default limits, four arrays of 65536 elements use up the total and a fifth
    // that is not empty fails.
    std::size_t ArrayLength(std::size_t length, std::size_t at) {
        if (length > m_limits.maxArrayLength) Fail("array of " + std::to_string(length) + " elements exceeds the limit", at);
        m_totalElements += length;
        if (m_totalElements > m_limits.maxTotalElements) Fail("more array elements than the limit", at);
        return length;
    }

    // Reads the general array record: id, array type, rank, lengths, lower bounds for some types,
    // element type, then the elements. The object is created only after the whole description has
    // been read and checked.
    std::int32_t ReadBinaryArray(std::size_t at) {
        const std::int32_t id = I32();
        const std::size_t typeAt = m_pos;
        const std::uint8_t arrayType = U8();
        if (arrayType > 5) Fail("bad array type " + std::to_string(arrayType), typeAt);
        const std::size_t rankAt = m_pos;
        const std::size_t rank = Count("array rank");
        if (rank < 1 || rank > m_limits.maxRank) Fail("array rank " + std::to_string(rank), rankAt);
        const auto kind = static_cast<NrbfArrayType>(arrayType);
        if ((kind == NrbfArrayType::Single || kind == NrbfArrayType::SingleOffset || kind == NrbfArrayType::Jagged ||
             kind == NrbfArrayType::JaggedOffset) && rank != 1)
            Fail("array of rank " + std::to_string(rank) + " declared single", rankAt);
        std::vector<std::int32_t> lengths;
        // Product of the dimensions: lengths 3 and 4 give 12 elements. With the default limit, 300
        // by 300 stops at 65537, since 65536 / 300 is 218, and ArrayLength then refuses it.
        std::size_t total = 1;
        for (std::size_t i = 0; i < rank; ++i) {
            const std::size_t n = Count("array length");
            lengths.push_back(static_cast<std::int32_t>(n));
            // Saturates past the limit instead of overflowing; a zero dimension empties the array.
            if (n == 0) total = 0;
            else if (total > m_limits.maxArrayLength / n) total = m_limits.maxArrayLength + 1;
            else total *= n;
        }
        std::vector<std::int32_t> lowerBounds;
        // Only the offset types have lower bounds in the stream. They are kept for the consumer
        // and do not affect how elements are stored or counted.
        if (kind == NrbfArrayType::SingleOffset || kind == NrbfArrayType::JaggedOffset || kind == NrbfArrayType::RectangularOffset) {
            for (std::size_t i = 0; i < rank; ++i) lowerBounds.push_back(I32());
        }
        const NrbfMemberType element = MemberTypeInfo(BinaryTypeCode());
        // The result is not needed; the call enforces the limits and counts the elements of all
        // dimensions together.
        ArrayLength(total, at);
        if (element.binaryType == NrbfBinaryType::Primitive && total > Left() / MinPrimitiveSize(element.primitive))
            Fail("array length exceeds the stream", at);
        NrbfObject& array = NewObject(id, NrbfObject::Kind::Array, at);
        array.arrayType = kind;
        array.lengths = std::move(lengths);
        array.lowerBounds = std::move(lowerBounds);
        switch (element.binaryType) {
        case NrbfBinaryType::Primitive: array.elementTypeName = PrimitiveName(element.primitive); break;
        case NrbfBinaryType::String: array.elementTypeName = "System.String"; break;
        case NrbfBinaryType::Object: array.elementTypeName = "System.Object"; break;
        case NrbfBinaryType::SystemClass: array.elementTypeName = element.className; break;
        case NrbfBinaryType::Class:
            array.elementTypeName = element.className;
            // The lookup cannot miss, because MemberTypeInfo has already checked this library id.
            array.elementLibrary = m_graph->Libraries().at(element.libraryId);
            break;
        case NrbfBinaryType::ObjectArray: array.elementTypeName = "System.Object[]"; break;
        case NrbfBinaryType::StringArray: array.elementTypeName = "System.String[]"; break;
        case NrbfBinaryType::PrimitiveArray: array.elementTypeName = PrimitiveName(element.primitive) + "[]"; break;
        }
        ReadElements(array, total, element);
        return id;
    }

    // Fills a flat list, whatever the rank. Primitive elements are raw values back to back, while
    // others are records, which may define further objects while the loop runs.
    void ReadElements(NrbfObject& array, std::size_t length, const NrbfMemberType& element) {
        std::vector<NrbfValue> values;
        if (element.binaryType == NrbfBinaryType::Primitive) {
            values.reserve(length);  // checked against the bytes left
            for (std::size_t i = 0; i < length; ++i) values.push_back(Primitive(element.primitive));
        } else {
            while (values.size() < length) {
                const std::size_t at = m_pos;
                std::size_t nulls = 0;
                NrbfValue v = RecordValue(true, nulls);
                // Compared with the free places before anything is inserted. In an array of five
                // with two filled, a run of three fits and a run of four is a fault.
                if (nulls > length - values.size()) Fail("run of nulls past the array's end", at);
                // nulls is zero for anything but a run, and then the one value read is inserted.
                values.insert(values.end(), nulls ? nulls : 1, v);
            }
        }
        array.elements = std::move(values);
    }

    // A value that is a record of its own: null, a reference, a typed primitive or an object
    // defined in place. In arrays a run of nulls sets nulls to its length.
    NrbfValue RecordValue(bool inArray, std::size_t& nulls) {
        for (;;) {
            const std::size_t at = m_pos;
            const auto type = RecordType();
            NrbfValue v;
            switch (type) {
            // A library record may stand in front of the value that needs it. It yields no value
            // itself, so the loop goes on to the next record.
            case NrbfRecordType::BinaryLibrary: ReadLibrary(); continue;
            // An untouched value stands for null; Resolve skips it because its kind is not Object.
            case NrbfRecordType::ObjectNull: return v;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple:
                if (!inArray) Fail("run of nulls outside an array", at);
                nulls = type == NrbfRecordType::ObjectNullMultiple256 ? U8() : Count("null count");
                if (nulls == 0) Fail("empty run of nulls", at);
                return v;
            case NrbfRecordType::MemberReference:
                v.kind = NrbfValue::Kind::Object;
                // Only the id is known for certain now, since the target may come later in the
                // stream; Resolve fills in the pointer.
                v.objectId = I32();
                return v;
            // The value brings its own type code, which is how a primitive can sit in a slot that
            // is not declared primitive.
            case NrbfRecordType::MemberPrimitiveTyped: return Primitive(PrimitiveTypeCode());
            default:
                if (!IsObjectRecord(type)) Fail("record type " + std::to_string(static_cast<int>(type)) + " cannot stand for a value", at);
                v.kind = NrbfValue::Kind::Object;
                // An object defined in place is noted by id like a reference, so both kinds of
                // link are resolved the same way.
                v.objectId = ReadObject(type, at);
                return v;
            }
        }
    }

    // Links the values of every object, reachable from the root or not, so a dangling id anywhere
    // fails the stream. The cursor is at the end by now, so the logged offset does not locate the
    // reference.
    void Resolve() {
        auto resolve = [&](NrbfValue& v) {
            if (v.kind != NrbfValue::Kind::Object) return;
            v.object = m_graph->Find(v.objectId);
            if (!v.object) Fail("reference to unknown object " + std::to_string(v.objectId), m_pos);
        };
        for (const auto& object : m_graph->Objects()) {
            for (NrbfValue& v : object->members) resolve(v);
            for (NrbfValue& v : object->elements) resolve(v);
        }
    }

    // Walks every reference from the root without recursion: a reference back to an object
    // still being walked is a cycle. Each object's height (the longest chain of references below
    // it, itself included) is known once it is done, so shared objects are walked once and the
    // root's height is the graph's depth.
    void CheckAcyclicAndShallow() {
        struct Frame {
            const NrbfObject* object;
            // Index of the next link to follow, counted through the members and then on through
            // the elements.
            std::size_t next;
            // Starts at 1 for the object itself and rises as its children finish.
            std::size_t height;
        };
        std::map<const NrbfObject*, std::size_t> height;  // 0 while the object is being walked
        auto childAt = [](const NrbfObject& o, std::size_t i) -> const NrbfObject* {
            const NrbfValue& v = i < o.members.size() ? o.members[i] : o.elements[i - o.members.size()];
            return v.object;
        };
        std::vector<Frame> stack{{m_graph->Root(), 0, 1}};
        height[m_graph->Root()] = 0;
        while (!stack.empty()) {
            // This reference is valid only until the push_back further down, which may move the
            // frames.
            Frame& top = stack.back();
            const NrbfObject& o = *top.object;
            if (top.next == o.members.size() + o.elements.size()) {
                const std::size_t h = top.height;
                if (h > m_limits.maxDepth) Fail("references nest deeper than the limit", m_pos);
                // A finished height is at least 1, so storing it also marks the object as done.
                height[&o] = h;
                stack.pop_back();
                // Passes the height up to the object that led here. For a root that refers to A,
                // which refers to B, B gets 1, A gets 2 and the root gets 3.
                if (!stack.empty()) stack.back().height = std::max(stack.back().height, h + 1);
                continue;
            }
            // The index moves on before the child is walked, so that this frame resumes at the
            // following link.
            const NrbfObject* child = childAt(o, top.next++);
            if (!child) continue;
            // Enters a new child as being walked; for a known child, emplace leaves the stored
            // height alone and returns the existing entry.
            auto [it, fresh] = height.emplace(child, 0);
            if (!fresh) {
                // Zero means the child is still on the stack, so this link closes a loop. An
                // object that refers to itself is caught here too.
                if (it->second == 0) Fail("reference cycle through object " + std::to_string(child->id), m_pos);
                // A finished child shared by several parents is not walked again; its stored
                // height is enough.
                top.height = std::max(top.height, it->second + 1);
                continue;
            }
            stack.push_back({child, 0, 1});
            // Stops a long chain while going down. The height test above is still needed, because
            // a chain that runs through an already finished object never appears on the stack in
            // full.
            if (stack.size() > m_limits.maxDepth) Fail("references nest deeper than the limit", m_pos);
        }
    }

    std::span<const std::uint8_t> m_bytes;
    const NrbfLimits& m_limits;
    // Offset of the next unread byte; it never exceeds the size of m_bytes, which Need and Left
    // depend on.
    std::size_t m_pos = 0;
    std::size_t m_records = 0;
    std::size_t m_totalElements = 0;
    std::size_t m_depth = 0;
    std::int32_t m_rootId = 0;
    std::unique_ptr<NrbfGraph> m_graph;
    // Class shapes by the id of an object that has them, not by class name. Objects of one class
    // can share a single shape under several ids.
    std::map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> m_classes;
};

}  // namespace

// Each call uses a new parser, so calls share nothing but the limits. On a fault the parser is
// destroyed with its partly built graph, and the caller gets null, never a partial result.
std::unique_ptr<NrbfGraph> NrbfReader::Read(std::span<const std::uint8_t> bytes) const {
    try {
        return Parser(bytes, m_limits).Run();
    } catch (const StreamFault& fault) {
        Log::Error("NrbfReader: " + fault.what + " at byte " + std::to_string(fault.offset));
    } catch (const std::bad_alloc&) {
        Log::Error("NrbfReader: out of memory");
    }
    return nullptr;
}

}  // namespace engine
