#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The built-in names that every scene repeats. Stored type trees refer to them by byte offset in
// this buffer (with bit 31 set), so its content and order are part of the file format.
inline constexpr int kCommonStringCount = 99;
inline constexpr size_t kCommonStringEmptyOffset = 1042; // the empty string after the last name
inline constexpr size_t kCommonStringBufferSize = 1043;

inline constexpr const char* kCommonStringNames[kCommonStringCount] = {"AABB", "AnimationClip", "AnimationCurve",
    "AnimationState", "Array", "Base", "BitField", "bitset", "bool", "char", "ColorRGBA", "Component", "data", "deque",
    "double", "dynamic_array", "FastPropertyName", "first", "float", "Font", "GameObject", "Generic Mono",
    "GradientNEW", "GUID", "GUIStyle", "int", "list", "long long", "map", "Matrix4x4f", "MdFour", "MonoBehaviour",
    "MonoScript", "m_ByteSize", "m_Curve", "m_EditorClassIdentifier", "m_EditorHideFlags", "m_Enabled",
    "m_ExtensionPtr", "m_GameObject", "m_Index", "m_IsArray", "m_IsStatic", "m_MetaFlag", "m_Name", "m_ObjectHideFlags",
    "m_PrefabInternal", "m_PrefabParentObject", "m_Script", "m_StaticEditorFlags", "m_Type", "m_Version", "Object",
    "pair", "PPtr<Component>", "PPtr<GameObject>", "PPtr<Material>", "PPtr<MonoBehaviour>", "PPtr<MonoScript>",
    "PPtr<Object>", "PPtr<Prefab>", "PPtr<Sprite>", "PPtr<TextAsset>", "PPtr<Texture>", "PPtr<Texture2D>",
    "PPtr<Transform>", "Prefab", "Quaternionf", "Rectf", "RectInt", "RectOffset", "second", "set", "short", "size",
    "SInt16", "SInt32", "SInt64", "SInt8", "staticvector", "string", "TextAsset", "TextMesh", "Texture", "Texture2D",
    "Transform", "TypelessData", "UInt16", "UInt32", "UInt64", "UInt8", "unsigned int", "unsigned long long",
    "unsigned short", "vector", "Vector2f", "Vector3f", "Vector4f", "m_ScriptingClassIdentifier"};

namespace CommonStringDetail
{
constexpr size_t Length(const char* text)
{
    size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

constexpr std::array<char, kCommonStringBufferSize> BuildBuffer()
{
    std::array<char, kCommonStringBufferSize> buffer {};
    size_t at = 0;
    for (const char* name : kCommonStringNames)
    {
        for (size_t i = 0, n = Length(name); i <= n; ++i)
            buffer[at++] = name[i];
    }
    return buffer;
}

constexpr size_t OffsetOf(std::string_view name)
{
    size_t at = 0;
    for (const char* candidate : kCommonStringNames)
    {
        if (std::string_view(candidate) == name)
            return at;
        at += Length(candidate) + 1;
    }
    return kCommonStringEmptyOffset;
}

constexpr size_t UsedBytes()
{
    size_t at = 0;
    for (const char* name : kCommonStringNames)
        at += Length(name) + 1;
    return at;
}
static_assert(UsedBytes() == kCommonStringEmptyOffset, "99 names end at byte 1042");
static_assert(OffsetOf("m_Name") == 427 && OffsetOf("m_ScriptingClassIdentifier") == 1015);
} // namespace CommonStringDetail

// One address for the whole program: inline variable.
inline constexpr std::array<char, kCommonStringBufferSize> kCommonStringBuffer = CommonStringDetail::BuildBuffer();

inline bool IsCommonString(const char* text)
{
    const char* begin = kCommonStringBuffer.data();
    return text >= begin && text < begin + kCommonStringBufferSize;
}

// Serialized name references: bit 31 set means a common string at (value & 0x7FFFFFFF).
inline constexpr uint32_t kCommonStringReferenceBit = 0x80000000u;
inline const char* CommonStringAt(uint32_t offset)
{
    return offset < kCommonStringBufferSize ? kCommonStringBuffer.data() + offset : nullptr;
}

// Fixed pointers to the names the transfer code uses most.
namespace CommonString
{
#define RADIR_COMMON_STRING(identifier, text)                                                                          \
    inline constexpr const char* identifier = kCommonStringBuffer.data() + CommonStringDetail::OffsetOf(text);
RADIR_COMMON_STRING(kBool, "bool")
RADIR_COMMON_STRING(kChar, "char")
RADIR_COMMON_STRING(kColorRGBA, "ColorRGBA")
RADIR_COMMON_STRING(kDouble, "double")
RADIR_COMMON_STRING(kFirst, "first")
RADIR_COMMON_STRING(kFloat, "float")
RADIR_COMMON_STRING(kInt, "int")
RADIR_COMMON_STRING(kMap, "map")
RADIR_COMMON_STRING(kPair, "pair")
RADIR_COMMON_STRING(kPPtrMaterial, "PPtr<Material>")
RADIR_COMMON_STRING(kPPtrObject, "PPtr<Object>")
RADIR_COMMON_STRING(kPPtrSprite, "PPtr<Sprite>")
RADIR_COMMON_STRING(kQuaternionf, "Quaternionf")
RADIR_COMMON_STRING(kRectf, "Rectf")
RADIR_COMMON_STRING(kSecond, "second")
RADIR_COMMON_STRING(kSet, "set")
RADIR_COMMON_STRING(kSInt16, "SInt16")
RADIR_COMMON_STRING(kSInt32, "SInt32")
RADIR_COMMON_STRING(kSInt64, "SInt64")
RADIR_COMMON_STRING(kSInt8, "SInt8")
RADIR_COMMON_STRING(kStaticVector, "staticvector")
RADIR_COMMON_STRING(kString, "string")
RADIR_COMMON_STRING(kUInt16, "UInt16")
RADIR_COMMON_STRING(kUInt32, "UInt32")
RADIR_COMMON_STRING(kUInt64, "UInt64")
RADIR_COMMON_STRING(kUInt8, "UInt8")
RADIR_COMMON_STRING(kUnsignedInt, "unsigned int")
RADIR_COMMON_STRING(kVector, "vector")
RADIR_COMMON_STRING(kVector2f, "Vector2f")
RADIR_COMMON_STRING(kVector3f, "Vector3f")
RADIR_COMMON_STRING(kVector4f, "Vector4f")
RADIR_COMMON_STRING(kEmpty, "")
#undef RADIR_COMMON_STRING
} // namespace CommonString

// Lookup of a text among the common strings: 19 buckets keyed by the ELF hash of the text.
// Built by a start-up callback (order 0), freed by its clean-up.
class CommonStringHashTable
{
public:
    static constexpr uint32_t kBucketCount = 19;

    struct Entry
    {
        uint32_t hash;
        const char* text;
    };

    CommonStringHashTable();
    // The common string equal to the text, or null. A text already inside the buffer is
    // returned as it is; a null text gives null.
    const char* Find(const char* text) const;

    static uint32_t Hash(const char* text);

private:
    dynamic_array<Entry> m_Buckets[kBucketCount];
};

// Null before the start-up callbacks and after shut-down.
CommonStringHashTable* GetCommonStringTable();
const char* FindCommonString(const CommonStringHashTable* table, const char* text);
