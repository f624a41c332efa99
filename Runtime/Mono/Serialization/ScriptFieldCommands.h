#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

struct CoreScriptingClasses;
struct MonoScriptCache;
struct ScriptSerializationContext;
struct SerializationCommand;
class StreamWriteTransfer;
class StreamReadTransfer;
class SwappedStreamReadTransfer;
class PPtrRemapTransfer;
class TypeTreeBuildTransfer;
class TypeTreeReadTransfer;

// Script classes exist only at run time, so each one is turned into a flat list of commands (one
// per serialized field, nested ranges inline after their owner) per transfer kind and run against
// the instance. Lists of one script type are built once and kept in its script cache.

// Low byte: the transfer-kind code; high byte: only commands that touch object references.
enum ScriptCommandListKey : uint16_t
{
    kScriptListStreamRead = 1,
    kScriptListSwappedRead = 2,
    kScriptListStreamWrite = 3,
    kScriptListTypeTreeRead = 5,
    kScriptListTypeTreeBuild = 6,
    kScriptListRemap = 0x0107,
};

// What a single-value command moves; chosen once per field when the list is built.
enum ScriptValueKind : int32_t
{
    kScriptValueNone = 0,
    kScriptValueUInt8,
    kScriptValueSInt8,
    kScriptValueSInt16,
    kScriptValueUInt16,
    kScriptValueInt32,
    kScriptValueUInt32,
    kScriptValueSInt64,
    kScriptValueUInt64,
    kScriptValueFloat,
    kScriptValueDouble,
    kScriptValueString,
    kScriptValueVector3,
    kScriptValueVector2,
    kScriptValueVector4,
    kScriptValueRect,
    kScriptValueQuaternion,
    kScriptValueMatrix4x4,
    kScriptValueBounds,
    kScriptValueColor,
    kScriptValueColor32,
    kScriptValueLayerMask,
    kScriptValueObjectReference,
    // Wrappers of a native value, transferred as that value.
    kScriptValueAnimationCurve,
    kScriptValueGradient,
    kScriptValueRectOffset,
    kScriptValueGUIStyle,
    kScriptValueKindCount,
};

using SerializationCommandFunction = void (*)(const SerializationCommand& command, ScriptSerializationContext& context);

struct SerializationCommand
{
    SerializationCommandFunction execute = nullptr;
    ScriptingFieldPtr field = nullptr;
    const char* name = nullptr;
    const char* typeClassName = nullptr;
    ScriptingClassPtr typeClass = nullptr;
    int32_t kind = 0;
    int32_t offset = 0;
    int32_t metaFlags = 0;
    ScriptingClassPtr valueClass = nullptr;
    int32_t valueKind = 0;
    const char* elementClassName = nullptr;
    SerializationCommandFunction innerCommand = nullptr;
    int32_t nestedCount = 0;
    ScriptingMethod callbackMethod {nullptr, 0};
    uint8_t isBefore = 0;
    uint8_t isAfter = 0;
};

struct SerializationCommandList
{
    dynamic_array<SerializationCommand> commands {kMemDynamicArray};
    bool depthErrorReported = false;
    bool privateVariablesReported = false;
};

struct CommandCursor
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* next = nullptr;
    const SerializationCommand* end = nullptr;
    int32_t remaining = 0;
    int32_t count = 0;
};

// The array an array or list field holds: for a list its item array and its size. count -1: the
// field holds no array (or there is no instance).
struct ScriptArrayView
{
    ScriptingArrayPtr array = nullptr;
    int32_t count = -1;
};

struct ScriptSerializationContext
{
    bool isObject = true; // false: instance points at an unboxed struct's data
    void* instance = nullptr;
    ScriptingClassPtr klass = nullptr;
    CommandCursor* cursor = nullptr;
    void* transfer = nullptr;
    ScriptArrayView* arrayView = nullptr; // element commands of an array field only
};

// Builds the commands of one class (its serializable bases first, without the engine's own
// MonoBehaviour, ScriptableObject and Object) for the key; nested classes up to depth 8.
void BuildFieldCommands(ScriptingClassPtr klass, SerializationCommandList& list, uint16_t key, int32_t depth = 0);
// Runs commands [begin, end) in order; a command that owns a nested range runs it itself.
void RunFieldCommands(
    const SerializationCommand* begin, const SerializationCommand* end, ScriptSerializationContext& context);

// The cached list of the key for the script type (built with the others at first use); null for
// key 2 and for a null cache.
const SerializationCommandList* GetCachedFieldCommands(MonoScriptCache* cache, uint16_t key);
// The managed GUIStyle class of the immediate-mode GUI module, which lives above the bridge: the
// module installs the provider; without one GUIStyle fields are not serialized.
using ScriptGUIStyleClassProvider = ScriptingClassPtr (*)();
void SetScriptGUIStyleClassProvider(ScriptGUIStyleClassProvider provider);
ScriptingClassPtr GetScriptGUIStyleClass();

// Frees the lists a script cache holds; called when the script cache goes.
void DestroyScriptFieldCommandCache(MonoScriptCache& cache);

// Transfers the serialized fields of a script instance, after its behaviour's own fields.
void TransferScriptInstance(
    StreamWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache);
void TransferScriptInstance(
    StreamReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache);
void TransferScriptInstance(
    SwappedStreamReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache);
void TransferScriptInstance(
    PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache);
void TransferScriptInstance(
    TypeTreeBuildTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache);
void TransferScriptInstance(
    TypeTreeReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache);
