/*
 * Turns a managed object graph into a byte stream of typed records, the format of .NET's
 * BinaryFormatter. Write emits the stream header, gives the root the first id and then drains a
 * queue; writing one object may queue the objects it refers to, so the graph is walked breadth
 * first and long chains do not deepen the call stack. Objects, library names and the two halves of
 * a dictionary draw ids from one counter, and the maps beside it make a repeat visit a reference.
 * Library records go straight into the output, so they have to be requested before the record that
 * needs them is begun. A type that cannot be stored raises SerializationException.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/NrbfMembers.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstring>
#include <deque>
#include <unordered_map>

namespace managed
{
RADIR_MANAGED_CLASS(SerializationException, SystemException, "System.Runtime.Serialization", "SerializationException")
{
}

namespace
{
using namespace nrbf;

[[noreturn]] void RaiseSerialization(const std::string& message)
{
    Raise(ClassOf<SerializationException>(), message.c_str());
}

// What the queue writes after the records that refer to it: an object, or a dictionary's keys or
// values as an array of their own.
enum class Pending : uint8_t
{
    // The object itself: a class instance, an array, a dictionary's own record, or a string that
    // is the root.
    Object,
    DictionaryKeys,
    DictionaryValues,
};

// Holds the state of one stream. Write moves the output away and leaves ids and class records
// behind, so a writer serves a single call.
class NrbfWriter
{
public:
    std::vector<uint8_t> Write(Object* root)
    {
        WriteRecordType(RecordType::SerializedStreamHeader);
        // This must equal the id that IdOf gives the root below. It does because m_nextId starts
        // at 1 and nothing takes an id before the root.
        WriteInt32(1); // root id
        WriteInt32(kHeaderId);
        WriteInt32(kMajorVersion);
        WriteInt32(kMinorVersion);
        if (root == nullptr)
            WriteRecordType(RecordType::ObjectNull);
        else
            IdOf(root, Pending::Object);
        while (!m_queue.empty())
        {
            // Copied out before the pop, because WriteQueued can push to the queue while it works
            // on this entry.
            const Queued next = m_queue.front();
            m_queue.pop_front();
            WriteQueued(next);
        }
        WriteRecordType(RecordType::MessageEnd);
        return std::move(m_out);
    }

private:
    // The id was already handed out by IdOf, and references to it may already be in the output, so
    // the record written later has to carry exactly this id.
    struct Queued
    {
        Object* object;
        int32_t id;
        Pending what;
    };

    void WriteByte(uint8_t value) { m_out.push_back(value); }
    void WriteRecordType(RecordType type) { WriteByte(static_cast<uint8_t>(type)); }
    void WriteRaw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_out.insert(m_out.end(), bytes, bytes + size);
    }
    // The format is little-endian, as this machine is.
    void WriteInt32(int32_t value) { WriteRaw(&value, sizeof(value)); }
    // The UTF-8 byte count goes first, seven bits at a time with the low bits leading; the high
    // bit of a byte says that another follows. A length of 300 becomes 0xAC 0x02, and an empty
    // text is a single 0 byte.
    void WriteLengthPrefixed(const std::string& text)
    {
        for (uint32_t length = static_cast<uint32_t>(text.size());; length >>= 7)
        {
            if (length < 0x80)
            {
                WriteByte(static_cast<uint8_t>(length));
                break;
            }
            WriteByte(static_cast<uint8_t>(length | 0x80));
        }
        WriteRaw(text.data(), text.size());
    }

    int32_t NewId() { return m_nextId++; }

    // The id of an object to write once; the first call queues it.
    int32_t IdOf(Object* object, Pending what)
    {
        // The key includes the part because one dictionary needs three ids: for itself, its keys
        // array and its values array.
        const auto key = std::make_pair(object, what);
        auto found = m_ids.find(key);
        if (found != m_ids.end())
            return found->second;
        const int32_t id = NewId();
        // Recorded before the object is written, so a cycle back to it finds this id and ends in a
        // reference instead of queueing it again.
        m_ids.emplace(key, id);
        m_queue.push_back({object, id, what});
        return id;
    }

    // The first request for a name writes a BinaryLibrary record at once, so call this only
    // between records; in the middle of one, those bytes would split it. Later requests just
    // return the id.
    int32_t LibraryIdOf(const std::string& library)
    {
        auto found = m_libraries.find(library);
        if (found != m_libraries.end())
            return found->second;
        const int32_t id = NewId();
        m_libraries.emplace(library, id);
        WriteRecordType(RecordType::BinaryLibrary);
        WriteInt32(id);
        WriteLengthPrefixed(library);
        return id;
    }

    // Maps a declared type to its stream form, or raises with the owner's name in the message.
    static MemberType RequireMemberType(const Type* type, const char* owner)
    {
        MemberType member;
        if (!MemberTypeOf(type, member))
            RaiseSerialization("Type '" + type->GetFullName() + "' in '" + owner + "' cannot be serialized.");
        return member;
    }

    // A library a member type names must be defined before the class record that names it.
    void DefineLibraries(const std::vector<MemberType>& types)
    {
        for (const MemberType& type : types)
        {
            // Only this kind carries a library id in its additional info. Types that share a
            // library cause one record, since LibraryIdOf remembers the name.
            if (type.binary == BinaryType::Class)
                LibraryIdOf(type.library);
        }
    }

    // Two passes, because the type bytes of all members come before any of the details. For an
    // int, a string and a class member that is three type bytes, then the int's primitive code,
    // nothing for the string, and the class name with its library id.
    void WriteMemberTypeInfo(const std::vector<MemberType>& types)
    {
        for (const MemberType& type : types)
            WriteByte(static_cast<uint8_t>(type.binary));
        for (const MemberType& type : types)
            WriteAdditionalInfo(type);
    }

    void WriteAdditionalInfo(const MemberType& type)
    {
        switch (type.binary)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            WriteByte(static_cast<uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            WriteLengthPrefixed(type.className);
            break;
        case BinaryType::Class:
            WriteLengthPrefixed(type.className);
            // The lookup relies on DefineLibraries having run for this type; it cannot define the
            // library here, as the enclosing record is already under way.
            WriteInt32(m_libraries.at(type.library));
            break;
        default:
            break;
        }
    }

    // The class record of the class's first object; a ClassWithId after.
    void WriteClassHeader(
        const Class* klass, int32_t id, const std::vector<std::string>& names, const std::vector<MemberType>& types)
    {
        // A class has no id of its own: its description is found through the id of the first
        // object written with it. The second object of a class whose first had id 4 writes its own
        // id and then 4, without names or types.
        auto known = m_classIds.find(klass);
        if (known != m_classIds.end())
        {
            WriteRecordType(RecordType::ClassWithId);
            WriteInt32(id);
            WriteInt32(known->second);
            return;
        }
        m_classIds.emplace(klass, id);
        DefineLibraries(types);
        const bool system = IsSystemClass(klass);
        // Fetched before the record type is written, since it may emit a library record. For a
        // system class the 0 is a filler that never reaches the stream.
        const int32_t library = system ? 0 : LibraryIdOf(LibraryName(klass));
        WriteRecordType(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        WriteInt32(id);
        WriteLengthPrefixed(StreamClassName(klass));
        WriteInt32(static_cast<int32_t>(names.size()));
        for (const std::string& name : names)
            WriteLengthPrefixed(name);
        WriteMemberTypeInfo(types);
        // The class's own library id closes the header, after the member types; the member values
        // follow directly.
        if (!system)
            WriteInt32(library);
    }

    void WriteQueued(const Queued& queued)
    {
        // These entries also hold the dictionary object, so they must branch off before its class
        // is examined, or the dictionary would be written again in place of its keys or values.
        if (queued.what != Pending::Object)
            return WriteDictionaryPart(queued);
        Class* klass = queued.object->klass;
        if (klass->IsArray())
            return WriteArray(static_cast<Array*>(queued.object), queued.id);
        // Only a root string gets here, because WriteReference writes other strings inline and
        // never queues them.
        if (klass == ClassOf<String>())
        {
            WriteRecordType(RecordType::BinaryObjectString);
            WriteInt32(queued.id);
            WriteLengthPrefixed(static_cast<String*>(queued.object)->ToUTF8());
            return;
        }
        // Arrays and strings have returned by now, so they need no serializable flag. A boxed
        // value reaches this test only as the root; WriteReference rejects one held by a member or
        // an element.
        if ((klass->GetFlags() & kTypeSerializable) == 0 || klass->IsValueType())
            RaiseSerialization("Type '" + klass->GetFullName() + "' is not marked as serializable.");
        // Dictionaries are stored as a version, keys and values rather than field by field, so
        // they must not fall through to WriteObject.
        if (IsDictionary(klass))
            return WriteDictionary(queued.object, queued.id);
        WriteObject(queued.object, queued.id);
    }

    // Writes the header, then the member values with no names or separators. A reader can match
    // them only by position, so names, types and values all follow the order of the layout.
    void WriteObject(Object* object, int32_t id)
    {
        const Class* klass = object->klass;
        const ClassLayout& layout = m_layouts.Of(klass);
        if (layout.unstorable != nullptr)
            RaiseSerialization("Type '" + layout.unstorable->field->GetType()->GetFullName() + "' in '"
                + klass->GetName() + "' cannot be serialized.");
        // The names are collected only for the first object of a class; WriteClassHeader ignores
        // them once the class is known, so the other branch passes an empty list.
        if (m_classIds.find(klass) == m_classIds.end())
        {
            std::vector<std::string> names;
            for (const SerializedMember& member : layout.members)
                names.push_back(member.name);
            WriteClassHeader(klass, id, names, layout.types);
        }
        else
            WriteClassHeader(klass, id, {}, layout.types);
        for (size_t i = 0; i < layout.members.size(); ++i)
        {
            const char* slot = reinterpret_cast<const char*>(object) + layout.members[i].field->GetOffset();
            WriteValue(layout.types[i], slot);
        }
    }

    // A member value or an array element stored at `slot`.
    void WriteValue(const MemberType& type, const char* slot)
    {
        // A primitive is its bare bytes with no record type in front, since the header already
        // gave its type. Anything else is a pointer in the slot and becomes a record.
        if (type.binary == BinaryType::Primitive)
            return WriteRaw(slot, static_cast<size_t>(PrimitiveSize(type.primitive)));
        Object* value;
        std::memcpy(&value, slot, sizeof(value));
        WriteReference(value);
    }

    // Strings go inline the first time; other objects are written later and referred to.
    void WriteReference(Object* value)
    {
        if (value == nullptr)
            return WriteRecordType(RecordType::ObjectNull);
        // Strings are matched by object, not by text: a member that holds the same String again
        // gets a MemberReference, while an equal text in another String is written in full.
        if (value->klass == ClassOf<String>() && m_ids.find({value, Pending::Object}) == m_ids.end())
        {
            const int32_t id = NewId();
            // Entered by hand instead of through IdOf, which would queue the string and have it
            // written a second time.
            m_ids.emplace(std::make_pair(value, Pending::Object), id);
            WriteRecordType(RecordType::BinaryObjectString);
            WriteInt32(id);
            WriteLengthPrefixed(static_cast<String*>(value)->ToUTF8());
            return;
        }
        if (value->klass->IsValueType())
            RaiseSerialization("A boxed '" + value->klass->GetFullName() + "' cannot be serialized.");
        WriteRecordType(RecordType::MemberReference);
        // The id may belong to a record that comes later in the stream; the queue makes sure that
        // it follows.
        WriteInt32(IdOf(value, Pending::Object));
    }

    // Writes a run of nulls in its shortest form: 1 takes one byte, 2 to 255 take two, and longer
    // runs take a record type and a four-byte count. The count must be at least 1, which
    // WriteElements ensures.
    void WriteNulls(int32_t count)
    {
        if (count == 1)
            WriteRecordType(RecordType::ObjectNull);
        else if (count < 256)
        {
            WriteRecordType(RecordType::ObjectNullMultiple256);
            WriteByte(static_cast<uint8_t>(count));
        }
        else
        {
            WriteRecordType(RecordType::ObjectNullMultiple);
            WriteInt32(count);
        }
    }

    // Picks the array record by element type and hands that type back in `elementType`, so that
    // the caller writes the elements the way the header announced them.
    void WriteArrayHeader(const Class* element, int32_t id, int32_t length, MemberType& elementType)
    {
        if (!MemberTypeOf(element->GetType(), elementType))
            RaiseSerialization("Arrays of '" + element->GetFullName() + "' cannot be serialized.");
        switch (elementType.binary)
        {
        case BinaryType::Primitive:
            WriteRecordType(RecordType::ArraySinglePrimitive);
            WriteInt32(id);
            WriteInt32(length);
            WriteByte(static_cast<uint8_t>(elementType.primitive));
            return;
        case BinaryType::String:
        case BinaryType::Object:
            WriteRecordType(elementType.binary == BinaryType::String ? RecordType::ArraySingleString
                                                                     : RecordType::ArraySingleObject);
            WriteInt32(id);
            WriteInt32(length);
            return;
        default:
            // Must precede the record type, as a library record may be written here and
            // WriteAdditionalInfo then looks its id up.
            DefineLibraries({elementType});
            WriteRecordType(RecordType::BinaryArray);
            WriteInt32(id);
            WriteByte(kBinaryArraySingle);
            WriteInt32(1); // rank
            WriteInt32(length);
            WriteByte(static_cast<uint8_t>(elementType.binary));
            WriteAdditionalInfo(elementType);
            return;
        }
    }

    // An array record of `count` elements of the element class, each at its slot.
    void WriteElements(const Class* element, int32_t id, const char* const* elements, int32_t count)
    {
        MemberType type;
        WriteArrayHeader(element, id, count, type);
        for (int32_t i = 0; i < count;)
        {
            // Primitive slots hold values, not pointers, so the null test has to skip them. For
            // references, the elements {null, null, a} become one record for two nulls and then a
            // reference or an inline string.
            if (type.binary != BinaryType::Primitive && *reinterpret_cast<Object* const*>(elements[i]) == nullptr)
            {
                int32_t nulls = 0;
                while (i < count && *reinterpret_cast<Object* const*>(elements[i]) == nullptr)
                    ++nulls, ++i;
                WriteNulls(nulls);
                continue;
            }
            WriteValue(type, elements[i]);
            ++i;
        }
    }

    void WriteArray(Array* array, int32_t id)
    {
        const Class* element = array->GetElementClass();
        const size_t size = static_cast<size_t>(element->GetValueSize());
        // Passing slot addresses lets arrays and dictionary parts, which skip some entries, share
        // WriteElements.
        std::vector<const char*> slots(array->GetLength());
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = static_cast<const char*>(array->GetElementAddress(i, size));
        WriteElements(element, id, slots.data(), static_cast<int32_t>(slots.size()));
    }

    // The dictionary's live entries, in entry order, through its fields.
    struct DictionaryView
    {
        const Array* hashes;
        const Array* keys;
        const Array* values;
        int32_t used;
    };
    // Reads the fields by name and offset, so these four names must match those the dictionary
    // class registers. The pointers are the dictionary's own arrays, not copies.
    static DictionaryView ViewOf(Object* dictionary)
    {
        const Class* klass = dictionary->klass;
        const auto* base = reinterpret_cast<const char*>(dictionary);
        DictionaryView view {};
        std::memcpy(&view.hashes, base + klass->FindField("hashes")->GetOffset(), sizeof(void*));
        std::memcpy(&view.keys, base + klass->FindField("keySlots")->GetOffset(), sizeof(void*));
        std::memcpy(&view.values, base + klass->FindField("valueSlots")->GetOffset(), sizeof(void*));
        std::memcpy(&view.used, base + klass->FindField("touchedSlots")->GetOffset(), sizeof(int32_t));
        return view;
    }

    void WriteDictionary(Object* dictionary, int32_t id)
    {
        const Class* klass = dictionary->klass;
        const auto& arguments = klass->GetGenericArguments();
        // The members are declared as arrays of the key and value types, matching the separate
        // array records that WriteDictionaryPart writes later.
        const Type* keysType = Registry::GetArrayClass(arguments[0]->GetClass(), 1)->GetType();
        const Type* valuesType = Registry::GetArrayClass(arguments[1]->GetClass(), 1)->GetType();
        const std::vector<MemberType> types {RequireMemberType(ClassOf<int32_t>()->GetType(), klass->GetName()),
            RequireMemberType(keysType, klass->GetName()), RequireMemberType(valuesType, klass->GetName())};
        WriteClassHeader(klass, id, {kDictionaryVersion, kDictionaryKeys, kDictionaryValues}, types);
        // The three values follow the order of the names above: the version, stored as 0, then
        // references to the keys and the values. Both arrays are queued here, keys first.
        WriteInt32(0);
        WriteRecordType(RecordType::MemberReference);
        WriteInt32(IdOf(dictionary, Pending::DictionaryKeys));
        WriteRecordType(RecordType::MemberReference);
        WriteInt32(IdOf(dictionary, Pending::DictionaryValues));
    }

    void WriteDictionaryPart(const Queued& queued)
    {
        const DictionaryView view = ViewOf(queued.object);
        const Array* source = queued.what == Pending::DictionaryKeys ? view.keys : view.values;
        const Class* element = source->GetElementClass();
        const size_t size = static_cast<size_t>(element->GetValueSize());
        std::vector<const char*> slots;
        for (int32_t entry = 0; entry < view.used; ++entry)
        {
            int32_t hash;
            std::memcpy(&hash, view.hashes->GetElements() + sizeof(int32_t) * static_cast<size_t>(entry), sizeof(hash));
            // A hash of -1 marks an entry that holds no pair. With hashes {5, -1, 9}, entries 0
            // and 2 are written. Keys and values are filtered by the same hashes in the same
            // order, so index n in one array belongs to index n in the other.
            if (hash != -1)
                slots.push_back(source->GetElements() + size * static_cast<size_t>(entry));
        }
        WriteElements(element, queued.id, slots.data(), static_cast<int32_t>(slots.size()));
    }

    // Mixing in the part only spreads the three keys of a dictionary; the map still compares whole
    // pairs, so a collision does no harm.
    struct PairHash
    {
        size_t operator()(const std::pair<Object*, Pending>& key) const
        {
            return std::hash<Object*>()(key.first) ^ static_cast<size_t>(key.second);
        }
    };

    std::vector<uint8_t> m_out;
    int32_t m_nextId = 1;
    std::unordered_map<std::pair<Object*, Pending>, int32_t, PairHash> m_ids;
    // Maps a class to the id of the first object written with it, which ClassWithId records cite.
    std::unordered_map<const Class*, int32_t> m_classIds;
    std::unordered_map<std::string, int32_t> m_libraries;
    std::deque<Queued> m_queue;
    LayoutCache m_layouts;
};
} // namespace

std::vector<uint8_t> BinaryFormatter::Serialize(Object* root)
{
    return NrbfWriter().Write(root);
}
} // namespace managed
