#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/NrbfFormat.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace managed
{
class Class;
class Field;
class Type;
} // namespace managed

// How the runtime's classes and fields appear in a stream; the writer and the reader share it, so
// what one writes is exactly what the other accepts.
namespace managed::nrbf
{
// A member's type as its class record declares it.
struct MemberType
{
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; // Primitive and PrimitiveArray
    std::string className; // SystemClass and Class
    std::string library; // Class

    bool operator==(const MemberType&) const = default;
};

struct SerializedMember
{
    const Field* field;
    std::string name;
};

// The primitive code of a type kind; None for kinds without a form here (char, pointers, ...).
PrimitiveType PrimitiveTypeOf(const Class* klass);
// Bytes of a primitive value in the stream; 0 for the kinds not read or written.
int PrimitiveSize(PrimitiveType type);
// The element class of a primitive code (Boolean -> System.Boolean); null for the others.
Class* PrimitiveClassOf(PrimitiveType type);

// Dictionary<K, V> instances are stored as their keys and values.
bool IsDictionary(const Class* klass);
// Classes of the core library are system classes: they name no library.
bool IsSystemClass(const Class* klass);
// "LevelRecord", "System.Collections.Generic.Dictionary`2<System.String,System.Single>",
// "LevelRecord[]".
std::string StreamClassName(const Class* klass);
// The assembly a class comes from ("Game"), without its file extension.
std::string LibraryName(const Class* klass);

// The record type of a value of that declared type; false when there is none here.
bool MemberTypeOf(const Type* type, MemberType& out);
// The instance fields stored for objects of the class, base classes' first; a base's field is
// named "Base+field".
std::vector<SerializedMember> SerializedMembersOf(const Class* klass);
// A class's stored members with their record types, worked out once per class and stream.
struct ClassLayout
{
    std::vector<SerializedMember> members;
    std::vector<MemberType> types;
    // The first member whose type has no form here; none when all have one.
    const SerializedMember* unstorable = nullptr;
};
class LayoutCache
{
public:
    const ClassLayout& Of(const Class* klass);

private:
    std::unordered_map<const Class*, ClassLayout> m_layouts;
};

// Dictionary<K, V>'s members: "Version", "Keys", "Values".
constexpr const char* kDictionaryVersion = "Version";
constexpr const char* kDictionaryKeys = "Keys";
constexpr const char* kDictionaryValues = "Values";
} // namespace managed::nrbf
