/*
 * Works out how a class's fields are described in the binary stream. SerializedMembersOf collects
 * the stored fields and their names, MemberTypeOf turns a declared type into a stream type, and
 * LayoutCache::Of joins the two and keeps the result per class. The three primitive tables cover
 * the same kinds, so a kind added to one must be added to the others.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/NrbfMembers.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <cstring>

namespace managed::nrbf
{
PrimitiveType PrimitiveTypeOf(const Class* klass)
{
    // Enums are refused before the switch, so MemberTypeOf reports an enum field as having no
    // form.
    if (klass == nullptr || klass->IsEnum())
        return PrimitiveType::None;
    switch (klass->GetKind())
    {
    case TypeKind::Boolean:
        return PrimitiveType::Boolean;
    case TypeKind::U1:
        return PrimitiveType::Byte;
    case TypeKind::I1:
        return PrimitiveType::SByte;
    case TypeKind::I2:
        return PrimitiveType::Int16;
    case TypeKind::U2:
        return PrimitiveType::UInt16;
    case TypeKind::I4:
        return PrimitiveType::Int32;
    case TypeKind::U4:
        return PrimitiveType::UInt32;
    case TypeKind::I8:
        return PrimitiveType::Int64;
    case TypeKind::U8:
        return PrimitiveType::UInt64;
    case TypeKind::R4:
        return PrimitiveType::Single;
    case TypeKind::R8:
        return PrimitiveType::Double;
    default:
        return PrimitiveType::None;
    }
}

int PrimitiveSize(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
        return 8;
    default:
        // Char, Decimal, TimeSpan and DateTime have codes but end up here; a caller must take 0 as
        // unsupported, not as a width.
        return 0;
    }
}

Class* PrimitiveClassOf(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean:
        return ClassOf<bool>();
    case PrimitiveType::Byte:
        return ClassOf<uint8_t>();
    case PrimitiveType::SByte:
        return ClassOf<int8_t>();
    case PrimitiveType::Int16:
        return ClassOf<int16_t>();
    case PrimitiveType::UInt16:
        return ClassOf<uint16_t>();
    case PrimitiveType::Int32:
        return ClassOf<int32_t>();
    case PrimitiveType::UInt32:
        return ClassOf<uint32_t>();
    case PrimitiveType::Int64:
        return ClassOf<int64_t>();
    case PrimitiveType::UInt64:
        return ClassOf<uint64_t>();
    case PrimitiveType::Single:
        return ClassOf<float>();
    case PrimitiveType::Double:
        return ClassOf<double>();
    default:
        return nullptr;
    }
}

bool IsDictionary(const Class* klass)
{
    // Compares the generic definition, so the key and value types do not matter.
    return klass != nullptr && klass->GetGenericDefinition() == ClassOf<DictionaryDefinition>();
}

bool IsSystemClass(const Class* klass)
{
    const Image* image = klass->GetImage();
    // A class without an image counts as a system class, so no library is recorded for it.
    return image == nullptr || std::strcmp(image->GetName(), kCorlibName) == 0;
}

std::string StreamClassName(const Class* klass)
{
    return klass->GetType()->GetFullName();
}

std::string LibraryName(const Class* klass)
{
    const Image* image = klass->GetImage();
    return image != nullptr ? image->GetAssemblyName() : std::string();
}

bool MemberTypeOf(const Type* type, MemberType& out)
{
    // The reset leaves binary at Object, and the last test below relies on that to see that no
    // branch has chosen a form.
    out = MemberType();
    Class* klass = type->GetClass();
    if (type->IsByRef() || klass == nullptr)
        return false;
    if (klass == ClassOf<String>())
    {
        out.binary = BinaryType::String;
        return true;
    }
    // Returns at once, because falling through with Object would turn the type into a named class.
    if (klass == ClassOf<Object>())
    {
        out.binary = BinaryType::Object;
        return true;
    }
    // Value types are stored only as primitives, so structs and enums fail here.
    if (klass->IsValueType())
    {
        out.binary = BinaryType::Primitive;
        out.primitive = PrimitiveTypeOf(klass);
        return out.primitive != PrimitiveType::None;
    }
    if (klass->IsArray())
    {
        // Arrays of several dimensions have no form.
        if (klass->GetRank() != 1)
            return false;
        const Class* element = klass->GetElementClass();
        if (element == ClassOf<String>())
            out.binary = BinaryType::StringArray;
        else if (element == ClassOf<Object>())
            out.binary = BinaryType::ObjectArray;
        else if (element->IsValueType())
        {
            out.binary = BinaryType::PrimitiveArray;
            out.primitive = PrimitiveTypeOf(element);
            return out.primitive != PrimitiveType::None;
        }
    }
    // Reached with Object by plain classes and by arrays of classes other than String and Object.
    // These are declared by full name, and the library is added only for Class.
    if (out.binary == BinaryType::Object)
    {
        out.binary = IsSystemClass(klass) ? BinaryType::SystemClass : BinaryType::Class;
        out.className = StreamClassName(klass);
        if (out.binary == BinaryType::Class)
            out.library = LibraryName(klass);
    }
    return true;
}

std::vector<SerializedMember> SerializedMembersOf(const Class* klass)
{
    std::vector<const Class*> chain;
    // Puts each parent in front: for C deriving from B deriving from A the chain is A, B, C.
    for (const Class* at = klass; at != nullptr; at = at->GetParent())
        chain.insert(chain.begin(), at);
    std::vector<SerializedMember> members;
    for (const Class* at : chain)
    {
        for (const Field* field : at->GetFields())
        {
            // Statics and literals hold no value of the single object, so they are left out with
            // the fields marked not-serialized.
            if (field->IsStatic() || field->IsLiteral() || (field->GetFlags() & kFieldNotSerialized) != 0)
                continue;
            std::string name = field->GetName();
            // The prefix keeps equal names apart: a field "id" in both Base and the class itself
            // gives "Base+id" and "id".
            if (at != klass)
                name = std::string(at->GetName()) + "+" + name;
            members.push_back({field, std::move(name)});
        }
    }
    return members;
}
const ClassLayout& LayoutCache::Of(const Class* klass)
{
    auto found = m_layouts.find(klass);
    if (found != m_layouts.end())
        return found->second;
    // Filled in place inside the map. Later insertions do not move an unordered_map's elements, so
    // returned references stay valid while the cache lives.
    ClassLayout& layout = m_layouts[klass];
    layout.members = SerializedMembersOf(klass);
    layout.types.resize(layout.members.size());
    for (size_t i = 0; i < layout.members.size(); ++i)
    {
        // MemberTypeOf comes first in the condition so that it runs for each member, even after a
        // failure. Only the first failure is kept, as a pointer into layout.members, so that
        // vector must not be resized afterwards.
        if (!MemberTypeOf(layout.members[i].field->GetType(), layout.types[i]) && layout.unstorable == nullptr)
            layout.unstorable = &layout.members[i];
    }
    return layout;
}
} // namespace managed::nrbf
