/*
 * Turns a binary-formatted byte stream into a graph of managed objects in two passes, returning
 * the root, or null and a reason. The first pass reads the bytes into plain C++ records that name
 * each other by id, and stops at the first breach of the grammar or a limit. The second works out
 * from the requested root type which classes may appear, allocates one managed object per record,
 * links them, and fills dictionaries last. Both passes share the record list: a record's index
 * there is also its object's index in the builder's array.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/NrbfMembers.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstring>
#include <map>
#include <unordered_map>

namespace managed
{
namespace
{
using namespace nrbf;

// A member value or array element as the stream gives it; references are resolved once every
// record is read.
struct StreamValue
{
    enum class Kind : uint8_t
    {
        Null,
        Primitive,
        Reference,
        BoxedPrimitive, // a MemberPrimitiveTyped, which no member here accepts
    };
    // Null is the default so that growing a vector of values fills it with nulls; runs of nulls in
    // arrays depend on this.
    Kind kind = Kind::Null;
    // The primitive's bytes as the stream had them, from the lowest address up, with the rest left
    // zero. A four-byte value fills the first four, and FillObject copies the same four out again.
    uint64_t bits = 0;
    // For a Reference, the id of the record referred to. That record may come later in the stream;
    // an id that no record has shows up in pass 2, when Resolve finds nothing.
    int32_t id = 0;
};

// A class description, shared by the object records that point to it. names and types run in
// parallel, in stream order, which need not be the order of the managed class's fields.
struct StreamClass
{
    std::string name;
    std::string library; // empty for a system class
    std::vector<std::string> names;
    std::vector<MemberType> types;
};

// One struct serves the four kinds of record; kind tells which of the other fields to read.
struct StreamRecord
{
    enum class Kind : uint8_t
    {
        Object,
        String,
        PrimitiveArray,
        ReferenceArray,
    };
    Kind kind = Kind::Object;
    int32_t id = 0;
    // An index into the parser's class list, not an object id. It stays -1 for the other kinds, so
    // check kind before using it.
    int32_t classIndex = -1; // Object
    std::vector<StreamValue> values; // Object members, ReferenceArray elements
    std::string bytes; // String text, PrimitiveArray raw elements
    PrimitiveType primitive = PrimitiveType::None; // PrimitiveArray
    MemberType element; // ReferenceArray
    // The element count of either array kind. For a ReferenceArray it equals values.size() once
    // parsed, runs of nulls included: Make sizes the managed array by length while Fill walks
    // values, so the two must agree.
    int32_t length = 0;
};

// Pass 1: the records, checked against the grammar and the limits; nothing managed is made.
class NrbfParser
{
public:
    // The buffer is borrowed and must last until Parse returns. Text and array bytes are copied
    // into the records, so pass 2 no longer needs it.
    NrbfParser(const uint8_t* data, size_t size, const ReadLimits& limits)
        : m_at(data)
        , m_end(data + size)
        , m_limits(limits)
        , m_elementBudget(limits.maxElements)
    {
    }

    // Reads the header, then top-level records up to MessageEnd. Call it once per parser, since
    // the position and the element budget are not reset. After a false return the records hold
    // only what was read so far and must not be built from.
    bool Parse()
    {
        if (ReadRecordType() != RecordType::SerializedStreamHeader)
            return Fail("the stream has no header");
        int32_t headerId = 0, major = 0, minor = 0;
        // headerId is read to step over it; its value is not checked.
        if (!ReadInt32(m_rootId) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor))
            return Fail("the header is cut short");
        if (major != kMajorVersion || minor != kMinorVersion)
            return Fail("the format version is not 1.0");
        for (;;)
        {
            const RecordType type = ReadRecordType();
            if (m_failed)
                return false;
            // The message must fill the buffer exactly, so a single byte after MessageEnd makes
            // the parse fail.
            if (type == RecordType::MessageEnd)
                return m_at == m_end || Fail("bytes follow the end of the message");
            int32_t id = 0;
            // Top-level records start at depth 0. Their id is not used here, as references find
            // them through m_recordIndex.
            if (!ParseReferenceable(type, 0, id))
                return false;
        }
    }

    int32_t RootId() const { return m_rootId; }
    const std::string& Error() const { return m_error; }
    std::vector<StreamRecord>& Records() { return m_records; }
    const std::vector<StreamClass>& Classes() const { return m_classes; }
    const std::unordered_map<int32_t, size_t>& RecordIndex() const { return m_recordIndex; }

private:
    bool Fail(const char* reason)
    {
        // The first reason wins, because callers often fail again with a broader one. An empty
        // stream reports that it ends inside a record, not that it has no header.
        if (!m_failed)
            m_error = reason;
        m_failed = true;
        return false;
    }

    bool ReadBytes(void* out, size_t count)
    {
        // Failure is sticky: once m_failed is set, later reads fail too, so a chain of reads can
        // be tested once at its end. The count is compared with the bytes left, which avoids
        // forming a pointer past the buffer.
        if (m_failed || static_cast<size_t>(m_end - m_at) < count)
            return Fail("the stream ends inside a record");
        std::memcpy(out, m_at, count);
        m_at += count;
        return true;
    }
    bool ReadByte(uint8_t& value) { return ReadBytes(&value, 1); }
    // The four bytes are copied without a swap, so the host must be little-endian, as the format
    // is.
    bool ReadInt32(int32_t& value) { return ReadBytes(&value, sizeof(value)); }
    RecordType ReadRecordType()
    {
        // This value stays when the read fails. A caller must test m_failed or let it reach a
        // branch that fails.
        uint8_t type = 0xff;
        ReadByte(type);
        return static_cast<RecordType>(type);
    }

    // A length in 7-bit groups, at most five bytes and 2^31 - 1, then that many UTF-8 bytes.
    bool ReadLengthPrefixed(std::string& text)
    {
        // Low groups come first, and the top bit of a byte says that another follows. The bytes
        // 0xAC 0x02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            uint8_t part = 0;
            if (!ReadByte(part))
                return false;
            // The fifth byte has room for three bits above the 28 already read. Refusing more than
            // 0x07 also refuses its continuation bit, so the loop ends here at the latest and the
            // shift never passes 28.
            if (shift == 28 && part > 0x07)
                return Fail("a string length is out of range");
            length |= static_cast<uint32_t>(part & 0x7f) << shift;
            if ((part & 0x80) == 0)
                break;
        }
        if (length > static_cast<uint32_t>(m_limits.maxStringBytes))
            return Fail("a string is longer than the reader accepts");
        // Tested before the copy, so a length larger than the rest of the stream allocates
        // nothing.
        if (static_cast<size_t>(m_end - m_at) < length)
            return Fail("the stream ends inside a string");
        text.assign(reinterpret_cast<const char*>(m_at), length);
        m_at += length;
        return true;
    }

    // Object and library ids share one space; each is defined once.
    bool DefineId(int32_t id)
    {
        // This only checks the id; it is taken once AddRecord or ParseLibrary stores it. No other
        // id may be defined in between, which is why classes and arrays are added before their
        // members or elements are read.
        if (id == 0 || m_recordIndex.count(id) != 0 || m_libraries.count(id) != 0)
            return Fail("an id is zero or defined twice");
        return true;
    }

    bool AddRecord(StreamRecord&& record)
    {
        // Inline strings and objects count here as well as top-level records. With maxObjects at
        // 3, the fourth record fails.
        if (static_cast<int32_t>(m_records.size()) >= m_limits.maxObjects)
            return Fail("the stream holds more objects than the reader accepts");
        // The size before the push is the index the record is about to get, so this line must come
        // before push_back.
        m_recordIndex.emplace(record.id, m_records.size());
        m_records.push_back(std::move(record));
        return true;
    }

    bool ParseLibrary()
    {
        int32_t id = 0;
        std::string name;
        if (!ReadInt32(id) || !DefineId(id) || !ReadLengthPrefixed(name))
            return false;
        m_libraries.emplace(id, std::move(name));
        return true;
    }

    bool ReadLibraryReference(std::string& library)
    {
        int32_t id = 0;
        if (!ReadInt32(id))
            return false;
        auto found = m_libraries.find(id);
        // Libraries must precede their use, unlike objects, whose references may point forward.
        if (found == m_libraries.end())
            return Fail("a class names a library not defined before it");
        library = found->second;
        return true;
    }

    // A referenceable record: a class, an array or a string. Libraries may come before any of them.
    bool ParseReferenceable(RecordType type, int depth, int32_t& id)
    {
        switch (type)
        {
        case RecordType::BinaryLibrary:
            // A library is not an object. Zero is an id that DefineId refuses, so it cannot be
            // taken for a record's.
            id = 0;
            return ParseLibrary();
        case RecordType::ClassWithId:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
            return ParseClassRecord(type, depth, id);
        case RecordType::BinaryObjectString:
            return ParseString(id);
        case RecordType::ArraySinglePrimitive:
            return ParsePrimitiveArray(id);
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::BinaryArray:
            return ParseReferenceArray(type, depth, id);
        default:
            return Fail("a record of a type that cannot stand here");
        }
    }

    bool ParseString(int32_t& id)
    {
        StreamRecord record;
        record.kind = StreamRecord::Kind::String;
        if (!ReadInt32(record.id) || !DefineId(record.id) || !ReadLengthPrefixed(record.bytes))
            return false;
        id = record.id;
        return AddRecord(std::move(record));
    }

    // The type codes of all members come first, then the extra information of those that have
    // some. For an Int32 member and a Class member the order is code, code, primitive type, class
    // name, library id, hence two loops over the same vector.
    bool ReadMemberTypes(StreamClass& info, int32_t count)
    {
        info.types.resize(static_cast<size_t>(count));
        for (MemberType& type : info.types)
        {
            uint8_t code = 0;
            if (!ReadByte(code))
                return false;
            if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                return Fail("a member type code is unknown");
            type.binary = static_cast<BinaryType>(code);
        }
        for (MemberType& type : info.types)
        {
            if (!ReadAdditionalInfo(type))
                return false;
        }
        return true;
    }

    // Reads what follows a type code, if anything does: String, Object, ObjectArray and
    // StringArray add nothing. Primitive types of size 0 are refused here, so later code can use
    // PrimitiveSize without testing it again.
    bool ReadAdditionalInfo(MemberType& type)
    {
        switch (type.binary)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
        {
            uint8_t code = 0;
            if (!ReadByte(code))
                return false;
            type.primitive = static_cast<PrimitiveType>(code);
            return PrimitiveSize(type.primitive) > 0 || Fail("a primitive type is not one the reader knows");
        }
        case BinaryType::SystemClass:
            return ReadLengthPrefixed(type.className);
        case BinaryType::Class:
            return ReadLengthPrefixed(type.className) && ReadLibraryReference(type.library);
        default:
            return true;
        }
    }

    // Reads one object with its members, calling itself through ParseMemberValue for objects
    // written inline. The class description is either in the record or borrowed from an earlier
    // object.
    bool ParseClassRecord(RecordType type, int depth, int32_t& id)
    {
        StreamRecord record;
        if (!ReadInt32(record.id) || !DefineId(record.id))
            return false;
        if (type == RecordType::ClassWithId)
        {
            int32_t metadataId = 0;
            if (!ReadInt32(metadataId))
                return false;
            // The metadata id is that of an earlier object, not of a class. If object 1 brought
            // the description with index 0, object 5 naming 1 gets index 0 too, and a later record
            // may name 5 in turn.
            auto found = m_classOfRecord.find(metadataId);
            if (found == m_classOfRecord.end())
                return Fail("a class record refers to metadata not defined before it");
            record.classIndex = found->second;
        }
        else
        {
            StreamClass info;
            int32_t count = 0;
            if (!ReadLengthPrefixed(info.name) || !ReadInt32(count))
                return false;
            // Checked before the resizes below, where a negative count cast to size_t would become
            // a huge one.
            if (count < 0 || count > m_limits.maxMembers)
                return Fail("a class has more members than the reader accepts");
            info.names.resize(static_cast<size_t>(count));
            for (std::string& name : info.names)
            {
                if (!ReadLengthPrefixed(name))
                    return false;
            }
            if (!ReadMemberTypes(info, count))
                return false;
            // The library id comes after the member types, and a system class record has none.
            if (type == RecordType::ClassWithMembersAndTypes && !ReadLibraryReference(info.library))
                return false;
            record.classIndex = static_cast<int32_t>(m_classes.size());
            m_classes.push_back(std::move(info));
        }
        // Entered before the members are read, so that a member of the same class, such as the
        // next node of a linked list, can already name this record as its metadata.
        m_classOfRecord.emplace(record.id, record.classIndex);
        // A copy: a member that is an inline record of a new class grows m_classes under the loop.
        const std::vector<MemberType> types = m_classes[static_cast<size_t>(record.classIndex)].types;
        record.values.resize(types.size());
        // The record is placed before its members, which may hold records of their own.
        id = record.id;
        // An index rather than a reference, because inline members add records and may reallocate
        // m_records.
        const size_t index = m_records.size();
        if (!AddRecord(std::move(record)))
            return false;
        for (size_t i = 0; i < types.size(); ++i)
        {
            StreamValue value;
            if (!ParseMemberValue(types[i], depth, value))
                return false;
            m_records[index].values[i] = value;
        }
        return true;
    }

    // bits has room for eight bytes, so the caller must pass a type whose PrimitiveSize is from 1
    // to 8.
    bool ReadPrimitive(PrimitiveType type, StreamValue& value)
    {
        value.kind = StreamValue::Kind::Primitive;
        return ReadBytes(&value.bits, static_cast<size_t>(PrimitiveSize(type)));
    }

    // One member value or array element of a non-primitive type; `nulls` takes the count of a run
    // of nulls where one may stand (array elements), else runs are refused.
    bool ParseMemberValue(const MemberType& type, int depth, StreamValue& value, int32_t* nulls = nullptr)
    {
        // Primitive members stand as bare bytes with no record type in front, so this test must
        // come before one is read.
        if (type.binary == BinaryType::Primitive)
            return ReadPrimitive(type.primitive, value);
        RecordType record = ReadRecordType();
        while (record == RecordType::BinaryLibrary)
        {
            if (!ParseLibrary())
                return false;
            record = ReadRecordType();
        }
        if (m_failed)
            return false;
        value = StreamValue();
        switch (record)
        {
        case RecordType::ObjectNull:
            return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
        {
            // Class members are parsed without a nulls pointer, since each member takes exactly
            // one value.
            if (nulls == nullptr)
                return Fail("a run of nulls stands outside an array");
            uint8_t small = 0;
            if (record == RecordType::ObjectNullMultiple256)
            {
                if (!ReadByte(small))
                    return false;
                *nulls = small;
                // Zero must be refused: a count of 0 in nulls tells ParseReferenceArray that a
                // single value was read, so an empty run would add one null.
                return *nulls > 0 || Fail("a run of nulls has no length");
            }
            return ReadInt32(*nulls) && (*nulls > 0 || Fail("a run of nulls has no length"));
        }
        case RecordType::MemberReference:
            value.kind = StreamValue::Kind::Reference;
            return ReadInt32(value.id);
        case RecordType::MemberPrimitiveTyped:
        {
            uint8_t code = 0;
            if (!ReadByte(code) || PrimitiveSize(static_cast<PrimitiveType>(code)) == 0)
                return Fail("a typed primitive is not one the reader knows");
            if (!ReadPrimitive(static_cast<PrimitiveType>(code), value))
                return false;
            // Set after ReadPrimitive, which marks the value as a plain Primitive. The stream
            // still parses, and unless a string array holds it, pass 2 refuses it in ResolveInto.
            value.kind = StreamValue::Kind::BoxedPrimitive;
            return true;
        }
        case RecordType::BinaryObjectString:
            // An inline string becomes a record of its own and the value a reference to its id.
            // Inline objects below work the same way, so pass 2 has one case for both.
            value.kind = StreamValue::Kind::Reference;
            return ParseString(value.id);
        case RecordType::ClassWithId:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
            // Bounds the recursion. With maxDepth at 2, a top-level object is at 0, its inline
            // member at 1 and that one's member at 2; a further level fails. Strings do not
            // recurse and are not counted.
            if (depth + 1 > m_limits.maxDepth)
                return Fail("records nest deeper than the reader accepts");
            value.kind = StreamValue::Kind::Reference;
            return ParseClassRecord(record, depth + 1, value.id);
        default:
            // Arrays end up here: they must stand at the top level and be reached by a
            // MemberReference.
            return Fail("a member value of a record type that cannot stand there");
        }
    }

    // Charges an array against one budget for the whole stream. With 100 elements allowed, an
    // array of 60 leaves 40, and a following one of 50 fails.
    bool TakeElements(int32_t length)
    {
        if (length < 0)
            return Fail("an array length is negative");
        if (length > m_elementBudget)
            return Fail("the stream's arrays hold more elements than the reader accepts");
        m_elementBudget -= length;
        return true;
    }

    bool ParsePrimitiveArray(int32_t& id)
    {
        StreamRecord record;
        record.kind = StreamRecord::Kind::PrimitiveArray;
        uint8_t code = 0;
        if (!ReadInt32(record.id) || !DefineId(record.id) || !ReadInt32(record.length) || !ReadByte(code))
            return false;
        record.primitive = static_cast<PrimitiveType>(code);
        const int size = PrimitiveSize(record.primitive);
        if (size == 0)
            return Fail("an array's primitive type is not one the reader knows");
        // Must come before the size is computed, since it rules out a negative length, which would
        // turn into a huge size_t.
        if (!TakeElements(record.length))
            return false;
        const size_t bytes = static_cast<size_t>(record.length) * static_cast<size_t>(size);
        if (static_cast<size_t>(m_end - m_at) < bytes)
            return Fail("the stream ends inside an array");
        record.bytes.assign(reinterpret_cast<const char*>(m_at), bytes);
        m_at += bytes;
        id = record.id;
        return AddRecord(std::move(record));
    }

    // Reads an array whose elements are values with record types of their own. A BinaryArray of
    // primitives has the same head but raw elements, and is handed over once its length is
    // charged.
    bool ParseReferenceArray(RecordType type, int depth, int32_t& id)
    {
        StreamRecord record;
        record.kind = StreamRecord::Kind::ReferenceArray;
        if (!ReadInt32(record.id) || !DefineId(record.id))
            return false;
        if (type == RecordType::BinaryArray)
        {
            uint8_t shape = 0, code = 0;
            int32_t rank = 0;
            if (!ReadByte(shape) || !ReadInt32(rank) || !ReadInt32(record.length) || !ReadByte(code))
                return false;
            // The checks fit the fields just read: one length and no lower bounds, which holds for
            // rank 1 and this shape.
            if (shape != kBinaryArraySingle || rank != 1)
                return Fail("only one-dimensional arrays from index 0 are read");
            if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                return Fail("an array's element type code is unknown");
            record.element.binary = static_cast<BinaryType>(code);
            if (!ReadAdditionalInfo(record.element))
                return false;
            if (record.element.binary == BinaryType::ObjectArray || record.element.binary == BinaryType::StringArray
                || record.element.binary == BinaryType::PrimitiveArray)
                return Fail("arrays of arrays are not read");
        }
        else
        {
            if (!ReadInt32(record.length))
                return false;
            record.element.binary = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
        if (!TakeElements(record.length))
            return false;
        if (record.element.binary == BinaryType::Primitive)
            return ParseBinaryPrimitiveArray(std::move(record), id);
        id = record.id;
        const size_t index = m_records.size();
        // Copied before the move, which may empty the strings in element. A reference into
        // m_records would not do either, as inline elements add records and may move it.
        const MemberType element = record.element;
        const int32_t length = record.length;
        if (!AddRecord(std::move(record)))
            return false;
        // Each element takes at least a byte, but a run of nulls stands for many.
        std::vector<StreamValue> values;
        // With a length of 1,000,000 and 20 bytes left, room for 20 is reserved, so the claimed
        // length alone does not decide the allocation.
        values.reserve(std::min<size_t>(static_cast<size_t>(length), static_cast<size_t>(m_end - m_at)));
        while (static_cast<int32_t>(values.size()) < length)
        {
            StreamValue value;
            int32_t nulls = 0;
            if (!ParseMemberValue(element, depth, value, &nulls))
                return false;
            // Catches typed primitives early. A reference to something other than a string is
            // found in pass 2, when the object it leads to is known.
            if (element.binary == BinaryType::String && value.kind == StreamValue::Kind::BoxedPrimitive)
                return Fail("a string array holds a value that is not a string");
            // With length 5 and two values read, a run of 3 just fits and a run of 4 fails. values
            // therefore ends at exactly length.
            if (nulls > length - static_cast<int32_t>(values.size()))
                return Fail("a run of nulls passes the end of its array");
            if (nulls > 0)
                values.resize(values.size() + static_cast<size_t>(nulls));
            else
                values.push_back(value);
        }
        // Stored by index after the loop, because the elements may have moved the record
        // meanwhile.
        m_records[index].values = std::move(values);
        return true;
    }

    // A BinaryArray of primitives holds its elements untyped, as an ArraySinglePrimitive does.
    bool ParseBinaryPrimitiveArray(StreamRecord&& record, int32_t& id)
    {
        // The caller has already charged the length to the budget and checked that the primitive
        // type has a size, so neither is repeated here.
        record.kind = StreamRecord::Kind::PrimitiveArray;
        record.primitive = record.element.primitive;
        const size_t bytes = static_cast<size_t>(record.length) * static_cast<size_t>(PrimitiveSize(record.primitive));
        if (static_cast<size_t>(m_end - m_at) < bytes)
            return Fail("the stream ends inside an array");
        record.bytes.assign(reinterpret_cast<const char*>(m_at), bytes);
        m_at += bytes;
        id = record.id;
        return AddRecord(std::move(record));
    }

    const uint8_t* m_at;
    const uint8_t* m_end;
    ReadLimits m_limits;
    // Elements that arrays may still take, over the whole stream; TakeElements keeps it from going
    // below zero.
    int64_t m_elementBudget;
    bool m_failed = false;
    std::string m_error;
    int32_t m_rootId = 0;
    std::vector<StreamRecord> m_records;
    std::vector<StreamClass> m_classes;
    // Object id to index in m_records; the builder uses the same index for the managed object.
    std::unordered_map<int32_t, size_t> m_recordIndex;
    std::unordered_map<int32_t, int32_t> m_classOfRecord; // object id -> class index
    std::unordered_map<int32_t, std::string> m_libraries;
};

// Pass 2: the managed graph, of the accepted classes only.
class GraphBuilder
{
public:
    // The parser must have parsed successfully and must outlive the builder, which keeps
    // references to it and to its records.
    GraphBuilder(NrbfParser& parser, Class* rootType)
        : m_parser(parser)
        , m_records(parser.Records())
    {
        Accept(rootType);
    }

    // Makes all objects before linking any, so forward references and cycles resolve like any
    // other. A failed step returns null with the reason in Error(), and the objects made so far
    // are dropped.
    Object* Build()
    {
        // Held in a managed array, so the collector sees every object made before the graph links them.
        m_made = ArrayOf<Object*>::New(static_cast<int64_t>(m_records.size()));
        for (size_t i = 0; i < m_records.size(); ++i)
        {
            Object* made = Make(m_records[i]);
            if (made == nullptr)
                return nullptr;
            m_made->Data()[i] = made;
        }
        for (size_t i = 0; i < m_records.size(); ++i)
        {
            if (!Fill(m_records[i], m_made->Data()[i]))
                return nullptr;
        }
        // Dictionaries last: their keys and values arrays are complete only now.
        for (size_t i = 0; i < m_records.size(); ++i)
        {
            // Adding an entry may hash a key object by its fields, so this also has to wait until
            // ordinary objects have been filled.
            if (IsDictionary(m_made->Data()[i]->klass) && !FillDictionary(m_records[i], m_made->Data()[i]))
                return nullptr;
        }
        // A root id that no record has resolves to null and fails with the same reason as a root
        // of the wrong type.
        Object* root = Resolve(m_parser.RootId());
        if (root == nullptr || !IsInstanceOf(root, m_rootType))
            return FailMaking("the root is not of the type asked for");
        return root;
    }

    const std::string& Error() const { return m_error; }

private:
    using Key = std::pair<std::string, std::string>; // stream name, library

    bool Fail(const char* reason)
    {
        m_error = reason;
        return false;
    }
    Object* FailMaking(const char* reason)
    {
        m_error = reason;
        return nullptr;
    }

    // The root type and, transitively, the classes its stored fields declare.
    void Accept(Class* rootType)
    {
        // Works through a list of classes still to visit instead of recursing. Value types,
        // String, Object and classes without the serializable flag get no entry of their own.
        m_rootType = rootType;
        std::vector<Class*> pending {rootType};
        while (!pending.empty())
        {
            Class* klass = pending.back();
            pending.pop_back();
            // An array is represented by its element class; ReferenceArray records look up the
            // element and get the array class from Array::New.
            if (klass->IsArray())
                klass = klass->GetElementClass();
            if (klass == nullptr || klass->IsValueType() || klass == ClassOf<String>() || klass == ClassOf<Object>()
                || (klass->GetFlags() & kTypeSerializable) == 0)
                continue;
            const Key key {StreamClassName(klass), IsSystemClass(klass) ? std::string() : LibraryName(klass)};
            // The emplace also ends cycles: a class with a field of its own type is found here the
            // second time and skipped.
            if (!m_accepted.emplace(key, klass).second)
                continue;
            // A dictionary is stored as arrays of keys and values rather than by its fields, so
            // its type arguments are followed instead.
            if (IsDictionary(klass))
            {
                for (const Type* argument : klass->GetGenericArguments())
                    pending.push_back(argument->GetClass());
                continue;
            }
            // Only declared types are followed. An object of a subclass that no stored field, type
            // argument or root declares is refused in Make, although it would fit the field.
            for (const SerializedMember& member : SerializedMembersOf(klass))
                pending.push_back(member.field->GetType()->GetClass());
        }
    }

    // The name from the stream is looked up among the accepted classes alone, not in the registry,
    // so a stream cannot bring in a class that the root type does not lead to.
    Class* AcceptedClass(const std::string& name, const std::string& library) const
    {
        auto found = m_accepted.find({name, library});
        return found != m_accepted.end() ? found->second : nullptr;
    }

    // Maps an array's declared element type to a class. Null means the class is not accepted, and
    // Make then fails.
    Class* ElementClassOf(const MemberType& element) const
    {
        switch (element.binary)
        {
        case BinaryType::String:
            return ClassOf<String>();
        case BinaryType::Object:
            return ClassOf<Object>();
        case BinaryType::SystemClass:
            return AcceptedClass(element.className, std::string());
        case BinaryType::Class:
            return AcceptedClass(element.className, element.library);
        default:
            return nullptr;
        }
    }

    // Creates the managed object for one record. Strings and primitive arrays are complete on
    // return; reference arrays and objects get their contents in later steps.
    Object* Make(const StreamRecord& record)
    {
        switch (record.kind)
        {
        case StreamRecord::Kind::String:
        {
            String* text = String::NewFromUTF8(record.bytes);
            return text != nullptr ? text : FailMaking("the heap is exhausted");
        }
        case StreamRecord::Kind::PrimitiveArray:
        {
            Array* array = Array::New(PrimitiveClassOf(record.primitive), static_cast<uintptr_t>(record.length));
            if (array == nullptr)
                return FailMaking("the heap is exhausted");
            if (!record.bytes.empty())
                std::memcpy(array->GetElements(), record.bytes.data(), record.bytes.size());
            // The stream may hold any byte for a Boolean. Each is reduced to 0 or 1, so a stored 2
            // becomes 1; FillObject does the same for single members.
            if (record.primitive == PrimitiveType::Boolean)
            {
                for (uint32_t i = 0; i < array->GetLength(); ++i)
                    array->GetElements()[i] = array->GetElements()[i] != 0;
            }
            return array;
        }
        case StreamRecord::Kind::ReferenceArray:
        {
            Class* element = ElementClassOf(record.element);
            if (element == nullptr)
                return FailMaking("an array's element class is not one the reader accepts here");
            Array* array = Array::New(element, static_cast<uintptr_t>(record.length));
            return array != nullptr ? array : FailMaking("the heap is exhausted");
        }
        case StreamRecord::Kind::Object:
        {
            const StreamClass& info = m_parser.Classes()[static_cast<size_t>(record.classIndex)];
            Class* klass = AcceptedClass(info.name, info.library);
            if (klass == nullptr)
                return FailMaking("a class is not one the reader accepts here");
            Object* made = NewObject(klass);
            if (made == nullptr)
                return FailMaking("the heap is exhausted");
            // Stored objects are made without their constructors, except a dictionary, whose
            // tables its constructor sets up.
            if (IsDictionary(klass))
            {
                Exception* exception = nullptr;
                RunDefaultConstructor(made, &exception);
                if (exception != nullptr)
                    return FailMaking("a dictionary could not be made");
            }
            return made;
        }
        }
        return nullptr;
    }

    Object* Resolve(int32_t id) const
    {
        auto found = m_parser.RecordIndex().find(id);
        return found != m_parser.RecordIndex().end() ? m_made->Data()[found->second] : nullptr;
    }

    // A reference that may stand in a slot of the class: null, or an object of it. Array classes
    // are one per element class, so an array must be of that very class.
    bool ResolveInto(const StreamValue& value, const Class* slotClass, Object*& out)
    {
        out = nullptr;
        if (value.kind == StreamValue::Kind::Null)
            return true;
        // A BoxedPrimitive is refused here even where the slot is of class Object.
        if (value.kind != StreamValue::Kind::Reference)
            return false;
        out = Resolve(value.id);
        if (out == nullptr)
            return false;
        if (slotClass->IsArray())
            return out->klass == slotClass;
        return slotClass == ClassOf<Object>() || out->klass->IsSubclassOf(slotClass, true);
    }

    // Links one object to the others. Strings and primitive arrays need nothing more, and
    // dictionaries are passed over until FillDictionary.
    bool Fill(const StreamRecord& record, Object* made)
    {
        switch (record.kind)
        {
        case StreamRecord::Kind::ReferenceArray:
        {
            auto* array = static_cast<Array*>(made);
            const Class* element = array->GetElementClass();
            for (size_t i = 0; i < record.values.size(); ++i)
            {
                Object* value = nullptr;
                if (!ResolveInto(record.values[i], element, value))
                    return Fail("an array element is not of the array's element class");
                array->SetRef(i, value);
            }
            return true;
        }
        case StreamRecord::Kind::Object:
            return IsDictionary(made->klass) || FillObject(record, made);
        default:
            return true;
        }
    }

    // The record's members must be the class's stored fields, by name and by type: for each field,
    // the index of its member in the stream's class record, checked once per class record.
    const std::vector<int32_t>* MemberOrder(int32_t classIndex, const Class* klass)
    {
        auto found = m_orders.find(classIndex);
        if (found == m_orders.end())
            found = m_orders.emplace(classIndex, MatchMembers(m_parser.Classes()[size_t(classIndex)], klass)).first;
        // An empty order is valid and belongs to a class with no stored fields; only a leading -1
        // marks a mismatch. The pointer stays good as the map grows, since unordered_map does not
        // move its elements.
        return !found->second.empty() && found->second[0] < 0 ? nullptr : &found->second;
    }

    // {-1} when the record does not describe the class.
    std::vector<int32_t> MatchMembers(const StreamClass& info, const Class* klass)
    {
        const ClassLayout& layout = m_layouts.Of(klass);
        // With equal counts and each distinct field name found below, no member of the stream can
        // be left over.
        if (layout.unstorable != nullptr || layout.members.size() != info.names.size())
            return {-1};
        std::vector<int32_t> order;
        for (size_t i = 0; i < layout.members.size(); ++i)
        {
            // The order of members is free. If the class has fields a, b and the stream has b, a,
            // the result is {1, 0}: entry i is where field i stands in the stream.
            size_t index = 0;
            while (index < info.names.size() && info.names[index] != layout.members[i].name)
                ++index;
            if (index == info.names.size() || !(layout.types[i] == info.types[index]))
                return {-1};
            order.push_back(static_cast<int32_t>(index));
        }
        return order;
    }

    bool FillObject(const StreamRecord& record, Object* made)
    {
        // Must succeed before any slot is written: it ensures that the indexes below are in range
        // and that stream and field types agree.
        const std::vector<int32_t>* order = MemberOrder(record.classIndex, made->klass);
        if (order == nullptr)
            return Fail("a class record's members are not the class's fields");
        const ClassLayout& layout = m_layouts.Of(made->klass);
        for (size_t i = 0; i < layout.members.size(); ++i)
        {
            const MemberType& expected = layout.types[i];
            // The field's offset counts from the start of the object itself.
            char* slot = reinterpret_cast<char*>(made) + layout.members[i].field->GetOffset();
            const StreamValue& value = record.values[static_cast<size_t>((*order)[i])];
            if (expected.binary == BinaryType::Primitive)
            {
                // MatchMembers found the same type on both sides, so the value was read as this
                // primitive and with this size.
                std::memcpy(slot, &value.bits, static_cast<size_t>(PrimitiveSize(expected.primitive)));
                if (expected.primitive == PrimitiveType::Boolean)
                    *slot = *slot != 0;
                continue;
            }
            Object* target = nullptr;
            // The class record states a member's declared type but not what its id leads to, so
            // the object itself is checked against the field's class.
            if (!ResolveInto(value, layout.members[i].field->GetType()->GetClass(), target))
                return Fail("a member refers to an object of another type");
            std::memcpy(slot, &target, sizeof(target));
        }
        return true;
    }

    // Rebuilds a dictionary by adding its stored pairs one at a time through its own setter, so
    // its tables are laid out by the running code and not taken from the stream.
    bool FillDictionary(const StreamRecord& record, Object* dictionary)
    {
        const StreamClass& info = m_parser.Classes()[static_cast<size_t>(record.classIndex)];
        Class* klass = dictionary->klass;
        const auto& arguments = klass->GetGenericArguments();
        Class* keysClass = Registry::GetArrayClass(arguments[0]->GetClass(), 1);
        Class* valuesClass = Registry::GetArrayClass(arguments[1]->GetClass(), 1);
        MemberType version, keysType, valuesType;
        MemberTypeOf(ClassOf<int32_t>()->GetType(), version);
        if (!MemberTypeOf(keysClass->GetType(), keysType) || !MemberTypeOf(valuesClass->GetType(), valuesType))
            return Fail("a dictionary's types cannot be read");
        const std::vector<std::string> names {kDictionaryVersion, kDictionaryKeys, kDictionaryValues};
        const std::vector<MemberType> types {version, keysType, valuesType};
        // Unlike MatchMembers, this compares whole vectors and so fixes the order: version, keys,
        // values. The indexes 1 and 2 below depend on it. The version's type is checked but its
        // value is not used.
        if (info.names != names || info.types != types)
            return Fail("a dictionary record's members are not a dictionary's");
        Object* keys = nullptr;
        Object* values = nullptr;
        // Both arrays must exist even for an empty dictionary, where each has length 0. Equal
        // lengths let one index walk both.
        if (!ResolveInto(record.values[1], keysClass, keys) || !ResolveInto(record.values[2], valuesClass, values)
            || keys == nullptr || values == nullptr
            || static_cast<Array*>(keys)->GetLength() != static_cast<Array*>(values)->GetLength())
            return Fail("a dictionary's keys and values do not pair up");
        // A .NET dictionary's indexer setter replaces the value of an equal key, so of two equal
        // keys the later pair wins.
        const Method* setItem = klass->FindMethod("set_Item", 2, 0);
        if (setItem == nullptr)
            return Fail("a dictionary cannot be filled");
        auto* keyArray = static_cast<Array*>(keys);
        auto* valueArray = static_cast<Array*>(values);
        const bool keyIsReference = !arguments[0]->GetClass()->IsValueType();
        const bool valueIsReference = !arguments[1]->GetClass()->IsValueType();
        const size_t keySize = static_cast<size_t>(arguments[0]->GetClass()->GetValueSize());
        const size_t valueSize = static_cast<size_t>(arguments[1]->GetClass()->GetValueSize());
        for (uint32_t i = 0; i < keyArray->GetLength(); ++i)
        {
            void* key = keyArray->GetElementAddress(i, keySize);
            void* value = valueArray->GetElementAddress(i, valueSize);
            if (keyIsReference && keyArray->GetRef(i) == nullptr)
                return Fail("a dictionary key is null");
            // Invoke takes a reference argument as the object pointer itself and a value type as
            // the address of its data. A null value is passed on, whereas a null key has been
            // refused above.
            void* arguments2[2] = {keyIsReference ? static_cast<void*>(keyArray->GetRef(i)) : key,
                valueIsReference ? static_cast<void*>(valueArray->GetRef(i)) : value};
            Exception* exception = nullptr;
            setItem->Invoke(dictionary, arguments2, &exception);
            if (exception != nullptr)
                return Fail("a dictionary entry could not be added");
        }
        return true;
    }

    NrbfParser& m_parser;
    std::vector<StreamRecord>& m_records;
    Class* m_rootType = nullptr;
    // Filled by the constructor and not changed afterwards; it decides which classes of the stream
    // may be made.
    std::map<Key, Class*> m_accepted;
    ArrayOf<Object*>* m_made = nullptr;
    std::string m_error;
    LayoutCache m_layouts;
    std::unordered_map<int32_t, std::vector<int32_t>> m_orders; // stream class index -> member order
};
} // namespace

// Returns the root, or null on failure. error may be null; otherwise it receives the reason, or is
// cleared on success, so text from an earlier call does not linger.
Object* BinaryFormatter::Deserialize(
    const uint8_t* data, size_t size, Class* rootType, std::string* error, const ReadLimits& limits)
{
    std::string reason;
    Object* root = nullptr;
    NrbfParser parser(data, size, limits);
    // The branches run in order, so without a root type the stream is not read, and the builder
    // sees only a completed parse.
    if (rootType == nullptr)
        reason = "no type to read";
    else if (!parser.Parse())
        reason = parser.Error();
    else
    {
        // The graph is made by the runtime; should it raise (an exhausted heap), the read fails.
        try
        {
            GraphBuilder builder(parser, rootType);
            root = builder.Build();
            // The reason is copied here because the builder that owns it ends with this block.
            if (root == nullptr)
                reason = builder.Error();
        }
        catch (...)
        {
            root = nullptr;
            reason = "the graph could not be made";
        }
    }
    if (error != nullptr)
        *error = root != nullptr ? std::string() : reason;
    return root;
}
} // namespace managed
