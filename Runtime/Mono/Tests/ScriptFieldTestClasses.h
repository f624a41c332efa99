#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"

#include <cstdint>
#include <vector>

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

// A serializable generic class: never a nested value.
struct FieldGenericBoxDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(FieldGenericBoxDefinition);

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
    FieldGenericBoxDefinition* box; // generic, refused
    managed::ArrayOf<ShortFieldEnum>* shortEnums; // unsupported elements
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

// Names script components: one inside its own hierarchy, one outside it.
struct FieldPartsScript : MonoBehaviourDouble
{
    FieldBaseScript* part;
    FieldBaseScript* outside;
};
RADIR_MANAGED_TYPE(FieldPartsScript);

// Notes, in Awake and in OnEnable, the instance id of `part` when it is a live object, else 0:
// what a start-up check of a copy sees.
struct AwakePartsScript : FieldPartsScript
{
    void Awake();
    void OnEnable();

    static inline std::vector<int32_t> s_partsSeen;
};
RADIR_MANAGED_TYPE(AwakePartsScript);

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

// Arrays and a list of value elements.
struct FieldArrayScript : MonoBehaviourDouble
{
    managed::ArrayOf<bool>* flags;
    managed::ArrayOf<int8_t>* signedBytes;
    managed::ArrayOf<uint16_t>* shorts;
    managed::ArrayOf<int32_t>* numbers;
    managed::ArrayOf<managed::String*>* names;
    managed::ArrayOf<RadirEngine::Matrix4x4>* matrices;
    managed::List<int32_t>* list;
};
RADIR_MANAGED_TYPE(FieldArrayScript);

// Arrays of references, of a serializable class and of a serializable struct.
struct FieldObjectArrayScript : MonoBehaviourDouble
{
    managed::ArrayOf<FieldTarget*>* targets;
    managed::ArrayOf<FieldInnerData*>* inners;
    managed::ArrayOf<FieldPoint>* points;
    managed::List<FieldTarget*>* targetList;
};
RADIR_MANAGED_TYPE(FieldObjectArrayScript);

// A managed GUI style over a native one, as the immediate-mode GUI module's would be.
struct FieldStyle : managed::Object
{
    void* m_Ptr;
    void Construct();
    void Finalize();
    void InternalOnAfterDeserialize();
    static int s_AfterDeserialize;
    static int s_Constructed;
};
RADIR_MANAGED_TYPE(FieldStyle);

struct FieldWrappedScript : MonoBehaviourDouble
{
    RadirEngine::AnimationCurve* curve;
    RadirEngine::Gradient* gradient;
    RadirEngine::RectOffset* offset;
    managed::ArrayOf<RadirEngine::RectOffset*>* offsets;
    FieldStyle* style;
    managed::ArrayOf<FieldStyle*>* styles;
};
RADIR_MANAGED_TYPE(FieldWrappedScript);

// A serializable struct with serialization callbacks, which run on its data in place.
struct FieldCallbackPoint
{
    int32_t value;
    int32_t afterCalls;
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};
RADIR_MANAGED_TYPE(FieldCallbackPoint);
struct FieldStructCallbackScript : MonoBehaviourDouble
{
    FieldCallbackPoint point;
};
RADIR_MANAGED_TYPE(FieldStructCallbackScript);

// One script before and after it gained a field, whose initialiser gives it a default.
struct LayoutBeforeScript : MonoBehaviourDouble
{
    int32_t kept;
    int32_t last;
};
RADIR_MANAGED_TYPE(LayoutBeforeScript);
struct LayoutAfterScript : MonoBehaviourDouble
{
    int32_t kept;
    int32_t added;
    int32_t last;
    void Construct() { added = 7; }
};
RADIR_MANAGED_TYPE(LayoutAfterScript);

// Behaviours that name each other and an engine component, whichever is stored first.
struct FieldLinkScript : MonoBehaviourDouble
{
    FieldLinkScript* partner;
    FieldTarget* rect;
    int32_t mark;
};
RADIR_MANAGED_TYPE(FieldLinkScript);
} // namespace MonoTests

#define RADIR_SCRIPT_FIELD_TEST_CLASSES                                                                                \
    MonoTests::FieldGenericBoxDefinition, MonoTests::ShortFieldEnum, MonoTests::IntFieldEnum,                          \
        MonoTests::ByteFieldEnum, MonoTests::FieldBaseScript, MonoTests::FieldLayoutScript,                            \
        MonoTests::FieldValuesScript, MonoTests::FieldTarget, MonoTests::FieldInnerData, MonoTests::FieldPoint,        \
        MonoTests::FieldReferenceScript, MonoTests::FieldPartsScript, MonoTests::AwakePartsScript,                     \
        MonoTests::FieldCycleA, MonoTests::FieldCycleB, MonoTests::FieldCycleScript, MonoTests::FieldCallbackScript,   \
        MonoTests::FieldArrayScript, MonoTests::FieldObjectArrayScript, MonoTests::FieldStyle,                         \
        MonoTests::FieldWrappedScript, MonoTests::FieldCallbackPoint, MonoTests::FieldStructCallbackScript,            \
        MonoTests::LayoutBeforeScript, MonoTests::LayoutAfterScript, MonoTests::FieldLinkScript
