#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// Markers and data holders that script classes, fields, structures and parameters carry. The
// player reads none of them beyond what the attribute helper and the bridge look up by name.
struct EditModeExecutionAttribute : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(EditModeExecutionAttribute);

struct SectionHeaderAttribute : managed::Attribute
{
    managed::String* header;

    void Construct(managed::String* text) { header = text; }
};
RADIR_MANAGED_TYPE(SectionHeaderAttribute);

// The base of field attributes, the script API's and the game's own.
struct FieldAttributeBase : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(FieldAttributeBase);

struct HideInInspector : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(HideInInspector);

// The attribute data sets the alignment once after construction; without data it stays 1.
struct StructAlignmentAttribute : managed::Attribute
{
    int32_t Align;

    void Construct() { Align = 1; }
};
RADIR_MANAGED_TYPE(StructAlignmentAttribute);

struct ImageEffectOpaque : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(ImageEffectOpaque);

struct ImageEffectTransformsToLDR : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(ImageEffectTransformsToLDR);

// The text of a parameter's default value.
struct ParameterDefaultAttribute : managed::Attribute
{
    managed::Object* value;

    void Construct(managed::String* text) { value = text; }
    managed::Object* GetValue() { return value; }
    // Equal values (text equality for texts, identity otherwise); null equals only null.
    bool Equals(managed::Object* other);
    int32_t GetHashCode();
};
RADIR_MANAGED_TYPE(ParameterDefaultAttribute);

struct DocsExclusionAttribute : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(DocsExclusionAttribute);
} // namespace RadirEngine
