#pragma once

#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"

#include <cstdint>

// Script classes whose fields the script-field serializer walks.
namespace MonoTests
{
enum class ShortFieldEnum : int16_t
{
    kOne = 1,
};
RADIR_MANAGED_TYPE(ShortFieldEnum);
enum class IntFieldEnum : int32_t
{
    kSeven = 7,
};
RADIR_MANAGED_TYPE(IntFieldEnum);
enum class ByteFieldEnum : uint8_t
{
    kTwo = 2,
};
RADIR_MANAGED_TYPE(ByteFieldEnum);

struct FieldBaseScript : MonoBehaviourDouble
{
    int32_t baseValue;
};
RADIR_MANAGED_TYPE(FieldBaseScript);

// Alignment after small values, base fields first, fields the filter refuses.
struct FieldLayoutScript : FieldBaseScript
{
    bool flag;
    uint8_t first;
    uint8_t second;
    int32_t number;
    char16_t letter;
    int32_t hidden; // private, not serialized
    int32_t skipped; // marked not serialized
    ShortFieldEnum shortEnum; // unsupported
    IntFieldEnum intEnum;
    ByteFieldEnum byteEnum;
};
RADIR_MANAGED_TYPE(FieldLayoutScript);

struct FieldValuesScript : MonoBehaviourDouble
{
    managed::String* text;
    RadirEngine::Vector3 position;
    RadirEngine::Matrix4x4 matrix;
    RadirEngine::Color32 tint;
    int64_t wide;
    double precise;
};
RADIR_MANAGED_TYPE(FieldValuesScript);

// What reference fields point at: a wrapper the tests connect to a native object.
struct FieldTarget : RadirEngine::Object
{
};
RADIR_MANAGED_TYPE(FieldTarget);

struct FieldInnerData : managed::Object
{
    int32_t count;
    FieldTarget* target;
};
RADIR_MANAGED_TYPE(FieldInnerData);

struct FieldPoint
{
    int32_t x;
    int32_t y;
};
RADIR_MANAGED_TYPE(FieldPoint);

struct FieldReferenceScript : MonoBehaviourDouble
{
    FieldTarget* target;
    FieldInnerData* inner;
    FieldPoint point;
    int32_t plain;
};
RADIR_MANAGED_TYPE(FieldReferenceScript);

// A holds B holds A: nesting ends at the depth limit.
struct FieldCycleB;
struct FieldCycleA : managed::Object
{
    FieldCycleB* next;
};
RADIR_MANAGED_TYPE(FieldCycleA);
struct FieldCycleB : managed::Object
{
    FieldCycleA* next;
};
RADIR_MANAGED_TYPE(FieldCycleB);
struct FieldCycleScript : MonoBehaviourDouble
{
    FieldCycleA* head;
};
RADIR_MANAGED_TYPE(FieldCycleScript);

// Counts the serialization callbacks it gets.
struct FieldCallbackScript : MonoBehaviourDouble
{
    int32_t value;
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    static int s_Before;
    static int s_After;
};
RADIR_MANAGED_TYPE(FieldCallbackScript);
} // namespace MonoTests

#define RADIR_SCRIPT_FIELD_TEST_CLASSES                                                                                \
    MonoTests::ShortFieldEnum, MonoTests::IntFieldEnum, MonoTests::ByteFieldEnum, MonoTests::FieldBaseScript,          \
        MonoTests::FieldLayoutScript, MonoTests::FieldValuesScript, MonoTests::FieldTarget, MonoTests::FieldInnerData, \
        MonoTests::FieldPoint, MonoTests::FieldReferenceScript, MonoTests::FieldCycleA, MonoTests::FieldCycleB,        \
        MonoTests::FieldCycleScript, MonoTests::FieldCallbackScript
