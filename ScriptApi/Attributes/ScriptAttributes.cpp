/*
 * Registers the script attribute classes with the managed runtime and gives
 * ParameterDefaultAttribute its comparison and hash. Attributes without data need no more than a
 * registration block here. Equals and GetHashCode both ask IsScriptText how to treat a stored
 * value: a text counts by its characters, another object by its address.
 */
#include "ScriptApi/Attributes/ScriptAttributes.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace RadirEngine
{
namespace
{
// Null is not a text, and the class must be exactly managed::String, which is what makes the
// callers' casts to String valid.
bool IsScriptText(managed::Object* object)
{
    return object != nullptr && object->GetClass() == managed::ClassOf<managed::String>();
}

int32_t IdentityHashOf(const void* object)
{
    // The shift by 4 drops the lowest address bits, and the bits from 36 up are folded in:
    // 0x1000000020 gives 2 ^ 1 = 3. Widening to 64 bits keeps the shift by 36 defined where
    // pointers have 32 bits.
    const uintptr_t bits = reinterpret_cast<uintptr_t>(object);
    return int32_t(uint32_t(bits >> 4) ^ uint32_t(uint64_t(bits) >> 36));
}
} // namespace

bool ParameterDefaultAttribute::Equals(managed::Object* other)
{
    if (other == nullptr || !managed::IsInstanceOf(other, managed::ClassOf<ParameterDefaultAttribute>()))
        return false;
    managed::Object* otherValue = static_cast<ParameterDefaultAttribute*>(other)->value;
    if (value == nullptr)
        return otherValue == nullptr;
    // The other value is tested before its cast, so a text beside null or a non-text object
    // compares unequal.
    if (IsScriptText(value))
        return IsScriptText(otherValue)
            && static_cast<managed::String*>(value)->View() == static_cast<managed::String*>(otherValue)->View();
    return value == otherValue;
}

int32_t ParameterDefaultAttribute::GetHashCode()
{
    if (value == nullptr)
        return IdentityHashOf(this);
    // Hashes the UTF-16 characters, so two String objects with the same text give the same hash,
    // matching the text comparison in Equals.
    if (IsScriptText(value))
        return int32_t(std::hash<std::u16string_view> {}(static_cast<managed::String*>(value)->View()));
    return IdentityHashOf(value);
}

RADIR_MANAGED_CLASS(EditModeExecutionAttribute, managed::Attribute, "RadirEngine", "EditModeExecutionAttribute")
{
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(SectionHeaderAttribute, managed::Attribute, "RadirEngine", "SectionHeaderAttribute")
{
    RADIR_FIELD(header);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(FieldAttributeBase, managed::Attribute, "RadirEngine", "FieldAttributeBase")
{
    builder.Abstract();
    // Family is the runtime's protected access, so derived attributes can chain to this
    // constructor.
    RADIR_CONSTRUCTOR(Construct).Family();
}

RADIR_MANAGED_CLASS(HideInInspector, managed::Attribute, "RadirEngine", "HideInInspector")
{
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(StructAlignmentAttribute, managed::Attribute, "RadirEngine", "StructAlignmentAttribute")
{
    RADIR_FIELD(Align);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(ImageEffectOpaque, managed::Attribute, "RadirEngine", "ImageEffectOpaque")
{
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(ImageEffectTransformsToLDR, managed::Attribute, "RadirEngine", "ImageEffectTransformsToLDR")
{
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(ParameterDefaultAttribute, managed::Attribute, "RadirEngine", "ParameterDefaultAttribute")
{
    RADIR_FIELD(value);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetValue);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
}

RADIR_MANAGED_CLASS(DocsExclusionAttribute, managed::Attribute, "RadirEngine", "DocsExclusionAttribute")
{
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
