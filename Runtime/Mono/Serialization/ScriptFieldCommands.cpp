/*
 * Turns a managed class into a flat list of commands and runs that list to move an instance's
 * fields through a transfer. The build half walks base classes first, filters the fields, picks a
 * value kind for each kept field and lays the commands of a nested object directly after its own
 * command. The run half steps a cursor through the list, and a nested command moves the cursor
 * past its inline commands before it runs them itself. A 16-bit key selects the transfer type and
 * whether just reference-holding fields are kept. Finished lists are shared per script through an
 * atomically installed cache, except for byte-swapped reads, whose list is built for each call.
 */
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"

#include "Platform/ScriptingRuntime/Field.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocationNoArgs.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Serialization/ScriptArrayFields.h"
#include "Runtime/Mono/Serialization/ScriptFieldSupport.h"
#include "Runtime/Mono/Serialization/ScriptFieldValueProxies.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Fields of the root class are at depth 0 and each nested object or array element class adds one.
// At depth 8 a class, array or list field is refused, which ends the recursion for types that
// contain each other.
constexpr int32_t kScriptDepthLimit = 8;

// While this is null the GUI style class is null too, so no field is matched as a GUI style when a
// list is built. It has to be set before the first lists are cached, because a cached list is not
// rebuilt afterwards.
ScriptGUIStyleClassProvider gScriptGUIStyleClassProvider = nullptr;

template<class Tr> Tr& TransferOf(const ScriptSerializationContext& context)
{
    return ScriptTransferOf<Tr>(context);
}

// The value travels through a zeroed local copy, so a missing address still transfers a value and
// the stream keeps its layout. When reading, the local starts out with the field's current value,
// and a failed read leaves the field as it was.
template<class Tr, class V>
void ExecuteScalarCommand(const SerializationCommand& command, ScriptSerializationContext& context)
{
    Tr& transfer = TransferOf<Tr>(context);
    V value {};
    void* address = ScriptFieldAddress(command, context);
    if (address != nullptr)
        std::memcpy(&value, address, sizeof(V));
    transfer.Transfer(value, command.name, TransferMetaFlags(command.metaFlags));
    if constexpr (Tr::kIsReading)
    {
        if (address != nullptr && !ScriptReadFailed(transfer))
            std::memcpy(address, &value, sizeof(V));
    }
    // One- and two-byte values are followed by alignment in reading and writing alike; doing it on
    // one side alone would shift everything after the field.
    if constexpr (sizeof(V) < 4)
        transfer.Align();
}

// Structs of floats and words travel through a proxy over a local copy of their bytes.
template<class Tr, class Proxy>
void ExecuteBlockCommand(const SerializationCommand& command, ScriptSerializationContext& context)
{
    Tr& transfer = TransferOf<Tr>(context);
    // Both copies use the size of this storage, so its layout has to match the managed struct byte
    // for byte.
    typename Proxy::Storage storage {};
    void* address = ScriptFieldAddress(command, context);
    if (address != nullptr)
        std::memcpy(&storage, address, sizeof(storage));
    Proxy proxy {storage};
    transfer.Transfer(proxy, command.name, TransferMetaFlags(command.metaFlags) | Proxy::kNodeMeta);
    if constexpr (Tr::kIsReading)
    {
        if (address != nullptr && !ScriptReadFailed(transfer))
            std::memcpy(address, &storage, sizeof(storage));
    }
}

// A null string is written as an empty one, so a null field comes back from a plain stream as an
// empty string, not as null.
template<class Tr> void ExecuteStringCommand(const SerializationCommand& command, ScriptSerializationContext& context)
{
    Tr& transfer = TransferOf<Tr>(context);
    auto* address = static_cast<ScriptingStringPtr*>(ScriptFieldAddress(command, context));
    CoreString text;
    if (address != nullptr && *address != nullptr)
    {
        text = ScriptingStringToUTF8(*address);
        // Cuts the text at its first NUL, so a string holding a, b, NUL, c is written as the two
        // characters ab. The read side stops at the same place.
        text.resize(std::strlen(text.c_str()));
    }
    transfer.Transfer(text, command.name, TransferMetaFlags(command.metaFlags));
    if constexpr (Tr::kIsReading)
    {
        bool read = !ScriptReadFailed(transfer);
        // A field the stored tree lacks keeps its string, a null one included.
        if constexpr (std::is_same_v<Tr, TypeTreeReadTransfer>)
            read = transfer.DidReadLastField();
        // The text stops at its first NUL.
        if (address != nullptr && read)
            *address = ScriptingStringNew(text.c_str());
    }
}

// Object fields are stored as references by instance ID, never as inline data. Building a type
// tree needs just the node's shape; reading and remapping also turn the resulting ID back into a
// managed object of the field's class.
template<class Tr>
void ExecuteReferenceCommand(const SerializationCommand& command, ScriptSerializationContext& context)
{
    Tr& transfer = TransferOf<Tr>(context);
    auto* address = static_cast<ScriptingObjectPtr*>(ScriptFieldAddress(command, context));
    if constexpr (std::is_same_v<Tr, TypeTreeBuildTransfer>)
    {
        // The node is spelled out by hand because its type name comes from the managed field
        // class, as in PPtr<$Texture2D>. The two children give the width of the stored reference:
        // a 32-bit file ID and a 64-bit path ID.
        const CoreString typeName = ScriptReferenceTypeName(command.valueClass);
        transfer.BeginTransfer(command.name, typeName.c_str(), nullptr, TransferMetaFlags(command.metaFlags));
        int32_t fileID = 0;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID", kMetaHideInEditor);
        transfer.Transfer(pathID, "m_PathID", kMetaHideInEditor);
        transfer.EndTransfer();
    }
    else
    {
        PPtr<Object> reference;
        if (address != nullptr && *address != nullptr)
            reference.SetInstanceID(ScriptingObjectGetInstanceID(*address));
        transfer.Transfer(reference, command.name, TransferMetaFlags(command.metaFlags));
        bool store = Tr::kIsReading && !ScriptReadFailed(transfer);
        // A remap stores the new reference only in its write-back pass; in any other pass the
        // field stays untouched.
        if constexpr (std::is_same_v<Tr, PPtrRemapTransfer>)
            store = transfer.IsWritingBack();
        if (store && address != nullptr)
            *address = InstanceIDToScriptingObject(reference.GetInstanceID(), command.valueClass, transfer.GetFlags());
    }
}

// Produces the context in which the inner commands find their fields. A class field points to a
// separate object, while a struct lies inside its owner, so its target is the address of the data
// itself and isObject is false.
ScriptSerializationContext ResolveNestedFieldTarget(
    const SerializationCommand& command, const ScriptSerializationContext& context)
{
    ScriptSerializationContext target = context;
    target.klass = command.typeClass;
    if (command.kind == kElementClass)
    {
        target.isObject = true;
        // Passing true stores the new object in a null field. This applies to every transfer kind,
        // so writing an instance also fills its null nested class fields.
        target.instance = GetOrCreateFieldObject(command, context, true);
    }
    else
    {
        target.isObject = false;
        target.instance = ScriptFieldAddress(command, context);
    }
    return target;
}

// The inner commands follow this one directly in memory, so the command has to be the list element
// itself; a copy of it would make the pointer arithmetic read unrelated memory. nestedCount covers
// deeper levels too.
template<class Tr> void ExecuteNestedCommand(const SerializationCommand& command, ScriptSerializationContext& context)
{
    const SerializationCommand* first = &command + 1;
    const SerializationCommand* last = first + command.nestedCount;
    // The outer loop is moved on before anything can return early; otherwise it would run the
    // inner commands against the outer instance. With this command at index 4 and a nestedCount of
    // 3, indices 5 to 7 are the inner ones and the outer loop continues at 8.
    if (context.cursor != nullptr)
        context.cursor->next = last;
    ScriptSerializationContext target = ResolveNestedFieldTarget(command, context);
    Tr& transfer = TransferOf<Tr>(context);
    if constexpr (std::is_same_v<Tr, PPtrRemapTransfer>)
    {
        // The field's flags are pushed around the inner commands and have to be popped again, or
        // they would also apply to the fields that follow.
        transfer.PushMetaFlag(TransferMetaFlags(command.metaFlags));
        RunFieldCommands(first, last, target);
        transfer.PopMetaFlag();
    }
    else if constexpr (std::is_same_v<Tr, TypeTreeBuildTransfer>)
    {
        transfer.BeginTransfer(command.name, command.typeClassName, nullptr, TransferMetaFlags(command.metaFlags));
        RunFieldCommands(first, last, target);
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<Tr, TypeTreeReadTransfer>)
    {
        StoredValueConverter converter = nullptr;
        const int found = transfer.BeginTransfer(command.name, command.typeClassName, &converter, false);
        // A node the stored tree lacks was not entered, so there is no EndTransfer for it. The
        // object keeps the values it has, which for a newly created one are those its constructor
        // set.
        if (found == kNotFound)
            return;
        // A positive result runs the commands field by field. Otherwise the stored type differs,
        // and a converter, if one was supplied, fills the target from the stored value. Both cases
        // have to close the node.
        if (found > 0)
            RunFieldCommands(first, last, target);
        else if (converter != nullptr && target.instance != nullptr)
            converter(target.instance, transfer);
        transfer.EndTransfer();
    }
    else
        RunFieldCommands(first, last, target);
}

// Both callback commands are in every full list, and the transfer type decides here which one
// runs. Writing runs the before command, the reading transfers run the after command, and building
// a type tree runs neither. A remap runs the before command in each pass and the after command
// only when writing back.
template<class Tr> void ExecuteCallbackCommand(const SerializationCommand& command, ScriptSerializationContext& context)
{
    bool run = false;
    if constexpr (std::is_same_v<Tr, StreamWriteTransfer>)
        run = command.isBefore != 0;
    else if constexpr (std::is_same_v<Tr, PPtrRemapTransfer>)
        run = command.isBefore != 0 || TransferOf<Tr>(context).IsWritingBack();
    else if constexpr (!std::is_same_v<Tr, TypeTreeBuildTransfer>)
        run = command.isAfter != 0;
    if (!run || context.instance == nullptr)
        return;
    // A struct's method runs on the struct's data in place: the runtime passes a value type's
    // target through as its `this`.
    ScriptingInvocationNoArgs invocation(command.callbackMethod);
    invocation.object = static_cast<ScriptingObjectPtr>(context.instance);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// The table ends at the object reference kind. The wrapped native values start at
// kScriptValueAnimationCurve and are looked up in the array command set instead, so an index
// beyond this table must not reach it.
struct ScriptCommandSet
{
    SerializationCommandFunction values[kScriptValueObjectReference + 1];
    SerializationCommandFunction nested;
    SerializationCommandFunction callback;
};

template<class Tr> const ScriptCommandSet& ScriptCommandSetFor()
{
    // Entries are matched to ScriptValueKind by position alone, with null for kScriptValueNone. A
    // new or reordered kind has to be changed here at the same place, or fields would run the
    // command of a neighbouring type.
    static const ScriptCommandSet set {
        {
            nullptr,
            &ExecuteScalarCommand<Tr, uint8_t>,
            &ExecuteScalarCommand<Tr, int8_t>,
            &ExecuteScalarCommand<Tr, int16_t>,
            &ExecuteScalarCommand<Tr, uint16_t>,
            &ExecuteScalarCommand<Tr, int32_t>,
            &ExecuteScalarCommand<Tr, uint32_t>,
            &ExecuteScalarCommand<Tr, int64_t>,
            &ExecuteScalarCommand<Tr, uint64_t>,
            &ExecuteScalarCommand<Tr, float>,
            &ExecuteScalarCommand<Tr, double>,
            &ExecuteStringCommand<Tr>,
            &ExecuteBlockCommand<Tr, ScriptVector3Proxy>,
            &ExecuteBlockCommand<Tr, ScriptVector2Proxy>,
            &ExecuteBlockCommand<Tr, ScriptVector4Proxy>,
            &ExecuteBlockCommand<Tr, ScriptRectProxy>,
            &ExecuteBlockCommand<Tr, ScriptQuaternionProxy>,
            &ExecuteBlockCommand<Tr, ScriptMatrix4x4Proxy>,
            &ExecuteBlockCommand<Tr, ScriptBoundsProxy>,
            &ExecuteBlockCommand<Tr, ScriptColorProxy>,
            &ExecuteBlockCommand<Tr, ScriptColor32Proxy>,
            &ExecuteBlockCommand<Tr, ScriptLayerMaskProxy>,
            &ExecuteReferenceCommand<Tr>,
        },
        &ExecuteNestedCommand<Tr>,
        &ExecuteCallbackCommand<Tr>,
    };
    return set;
}

// Turns the run-time key into the table of the matching transfer type. Commands cast the context's
// transfer to that type, so a list may be run only with the transfer kind it was built for.
const ScriptCommandSet& ScriptCommandSetForKey(uint16_t key)
{
    return VisitScriptTransferKind(key, []<class Tr>() -> const ScriptCommandSet& { return ScriptCommandSetFor<Tr>(); });
}

// The high byte of the key marks lists that keep just fields leading to object references: 0x0102
// shifted by 8 gives 1, while 0x0002 gives 0.
bool IsReferencesOnlyKey(uint16_t key)
{
    return (key >> 8) != 0;
}

bool IsScriptArrayOrList(int32_t kind, ScriptingClassPtr typeClass)
{
    return kind == kElementArray || (typeClass != nullptr && ScriptingClassIsGenericList(typeClass));
}

bool DerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

// Logs the limit once per list; callers that build a nested list pass the flag along when the
// report should stay single.
void ReportScriptDepthLimit(ScriptingClassPtr walked, SerializationCommandList& list)
{
    if (list.depthErrorReported)
        return;
    list.depthErrorReported = true;
    const char* namespaze = ScriptingClassGetNamespace(walked);
    const CoreString where = namespaze != nullptr && namespaze[0] != '\0'
        ? FormatString("%s::%s", namespaze, ScriptingClassGetName(walked))
        : CoreString(ScriptingClassGetName(walked));
    int instanceID = 0;
    // The script asset is looked up on the main thread only. On other threads the message is still
    // logged, with instance ID 0 and so without a link to the script.
    if (Thread::CurrentThreadIsMainThread())
    {
        if (MonoScript* script = FindMonoScriptByClass(walked))
            instanceID = script->GetInstanceID();
    }
    const CoreString message
        = FormatString("Serialization depth limit exceeded at '%s'. There may be an object composition "
                       "cycle in one or more of your serialized classes.",
            where.c_str());
    WriteLogEntry(message.c_str(), 0, "", 0, kLogModeError, instanceID);
}

// Decides whether a field takes part at all; its value kind is chosen later. The refusals come
// first, so neither public access nor an attribute can bring back a field they reject.
bool IsSerializableScriptField(SerializationCommandList& list, ScriptingClassPtr walked, int32_t depth,
    ScriptingFieldPtr field, int32_t kind, ScriptingClassPtr typeClass, const CoreScriptingClasses& core)
{
    const int32_t flags = ScriptingFieldGetFlags(field);
    if ((flags & (0x10 | 0x20 | 0x80)) != 0)
        return false;
    if (kind == kElementClass)
    {
        const ScriptingManager* manager = GetScriptingManagerPtr();
        if (manager != nullptr && DerivesFrom(typeClass, manager->GetCommonClasses().multicastDelegate))
            return false;
        // A class field of the very class that declares it is dropped without a message: in a
        // plain class Node, the field Node next is left out. Types derived from the core object
        // class are exempt, since they are stored as references and do not recurse.
        if (typeClass == walked && !DerivesFrom(typeClass, core.object))
            return false;
    }
    // Strings, numbers and structs still pass at the limit. The test comes before the access
    // check, so a private field without an attribute can trigger the report as well.
    if (depth >= kScriptDepthLimit && (kind == kElementClass || IsScriptArrayOrList(kind, typeClass)))
    {
        ReportScriptDepthLimit(walked, list);
        return false;
    }
    if (std::strchr(ScriptingFieldGetName(field), '.') != nullptr)
        return false;
    // Public fields need no attribute. Others need the mark on the class that declares them or the
    // attribute on the field itself.
    if (ScriptingFieldIsPublic(flags))
        return true;
    if (core.serializePrivateVariables != nullptr && ScriptingClassHasAttribute(walked, core.serializePrivateVariables))
    {
        // The class-wide mark is kept for old scripts; once per list build, like the depth report.
        if (!list.privateVariablesReported)
        {
            list.privateVariablesReported = true;
            RADIR_LOG_WARNING("Use SerializeField on the private variables that you want to be serialized instead");
        }
        return true;
    }
    return core.serializeField != nullptr && ScriptingFieldHasAttribute(walked, field, core.serializeField);
}

// Only classes that pass here are laid out inline. Generic classes and their instances, abstract
// classes and interfaces are refused, and so is everything from the core library or from an
// assembly the MonoManager does not know.
bool CanSerializeNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & 0x2000) == 0)
        return false;
    if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
        return false;
    if (ScriptingClassIsGeneric(klass) || ScriptingClassIsInflated(klass))
        return false;
    ScriptingImagePtr image = ScriptingClassGetImage(klass);
    if (image == ScriptingGetCorlibImage())
        return false;
    const MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndex(image) >= 0;
}

// The single-value kind of a field, its extra meta flags and whether it holds a reference.
ScriptValueKind ChooseFieldValueKind(ScriptingFieldPtr field, int32_t kind, ScriptingClassPtr typeClass,
    const CoreScriptingClasses& core, int32_t& metaFlags)
{
    // Primitive kinds are settled by the element kind alone. Boolean and char share the commands
    // of the one- and two-byte unsigned integers, and the added meta flag is what still tells them
    // apart.
    switch (kind)
    {
    case kElementBoolean:
        metaFlags |= kScriptMetaBoolean;
        return kScriptValueUInt8;
    case kElementChar:
        metaFlags |= kScriptMetaChar;
        return kScriptValueUInt16;
    case kElementSInt8:
        return kScriptValueSInt8;
    case kElementUInt8:
        return kScriptValueUInt8;
    case kElementSInt16:
        return kScriptValueSInt16;
    case kElementUInt16:
        return kScriptValueUInt16;
    case kElementInt32:
        return kScriptValueInt32;
    case kElementUInt32:
        return kScriptValueUInt32;
    case kElementSInt64:
        return kScriptValueSInt64;
    case kElementUInt64:
        return kScriptValueUInt64;
    case kElementFloat:
        return kScriptValueFloat;
    case kElementDouble:
        return kScriptValueDouble;
    case kElementString:
        return kScriptValueString;
    default:
        break;
    }
    if (typeClass == nullptr)
        return kScriptValueNone;
    // Classes are compared by identity, and the null check keeps a core class that was not found
    // from matching.
    const std::pair<ScriptingClassPtr, ScriptValueKind> valueClasses[] = {
        {core.vector3, kScriptValueVector3},
        {core.vector2, kScriptValueVector2},
        {core.vector4, kScriptValueVector4},
        {core.rect, kScriptValueRect},
        {core.quaternion, kScriptValueQuaternion},
        {core.matrix4x4, kScriptValueMatrix4x4},
        {core.bounds, kScriptValueBounds},
        {core.color, kScriptValueColor},
        {core.color32, kScriptValueColor32},
        {core.layerMask, kScriptValueLayerMask},
    };
    for (const auto& [valueClass, valueKind] : valueClasses)
    {
        if (valueClass != nullptr && typeClass == valueClass)
            return valueKind;
    }
    if (ScriptingClassIsEnum(typeClass))
    {
        ScriptingTypePtr baseType = ScriptingClassEnumBaseType(typeClass);
        // An enum travels as its base integer, and int and byte are the accepted bases. An enum
        // based on short logs an error and gives kScriptValueNone, so callers must test for an
        // enum before they treat that result as a nested type.
        const int32_t baseKind = baseType != nullptr ? ScriptingTypeGetKind(baseType) : 0;
        if (baseKind == kElementInt32)
            return kScriptValueInt32;
        if (baseKind == kElementUInt8)
            return kScriptValueUInt8;
        const CoreString message = FormatUnsupportedEnumMessage(field, typeClass);
        WriteLogEntry(message.c_str(), 0, "", 0, kLogModeError, 0);
        return kScriptValueNone;
    }
    const std::pair<ScriptingClassPtr, ScriptValueKind> wrapperClasses[] = {
        {core.animationCurve, kScriptValueAnimationCurve},
        {core.gradient, kScriptValueGradient},
        {core.rectOffset, kScriptValueRectOffset},
        {GetScriptGUIStyleClass(), kScriptValueGUIStyle},
    };
    for (const auto& [wrapperClass, valueKind] : wrapperClasses)
    {
        if (wrapperClass != nullptr && typeClass == wrapperClass)
            return valueKind;
    }
    // Comes after the wrapped value classes, so the remaining class fields derived from the core
    // object class become references. Whatever falls through is a candidate for inline nesting.
    if (kind == kElementClass && DerivesFrom(typeClass, core.object))
        return kScriptValueObjectReference;
    return kScriptValueNone;
}

// Adds nothing when the class does not implement the receiver interface. The method is resolved on
// an instance of the most derived class, so an override is called even when the interface is
// implemented by a base.
void AddSerializationCallbackCommand(ScriptingClassPtr klass, SerializationCommandList& list, uint16_t key,
    const CoreScriptingClasses& core, bool before)
{
    ScriptingMethodPtr interfaceMethod = before ? core.onBeforeSerialize : core.onAfterDeserialize;
    if (interfaceMethod == nullptr || !DerivesFrom(klass, core.iSerializationCallbackReceiver))
        return;
    // An uninitialised instance only resolves the implementation; it is not kept.
    ScriptingObjectPtr probe = ScriptingObjectNew(klass);
    if (probe == nullptr)
        return;
    const ScriptingMethod method = ScriptingObjectGetVirtualMethod(probe, interfaceMethod);
    if (method.method == nullptr)
        return;
    SerializationCommand command;
    command.execute = ScriptCommandSetForKey(key).callback;
    command.callbackMethod = method;
    command.isBefore = before ? 1 : 0;
    command.isAfter = before ? 0 : 1;
    list.commands.push_back(command);
}

// Declared ahead because nested fields and array elements call back into it, which makes the build
// recursive.
void BuildClassCommands(ScriptingClassPtr klass, SerializationCommandList& list, uint16_t key, int32_t depth,
    bool isBase, const CoreScriptingClasses& core);

// GUI styles count as reference holders and therefore stay in references-only lists; curves,
// gradients and rectangle offsets are dropped from them.
bool ScriptValueHoldsReferences(ScriptValueKind kind)
{
    return kind == kScriptValueObjectReference || kind == kScriptValueGUIStyle;
}

// Fills in what follows from the field alone and leaves execute and nestedCount to the caller. For
// arrays the caller replaces valueClass and valueKind with those of the element, while kind and
// typeClass go on describing the field.
SerializationCommand DescribeFieldCommand(ScriptingFieldPtr field, int32_t kind, ScriptingClassPtr typeClass)
{
    SerializationCommand command;
    command.field = field;
    command.name = ScriptingFieldGetName(field);
    command.typeClass = typeClass;
    command.typeClassName = typeClass != nullptr ? ScriptingClassGetName(typeClass) : "";
    command.kind = kind;
    command.offset = int32_t(ScriptingFieldGetOffset(field));
    command.metaFlags = kScriptMetaField;
    command.valueClass = typeClass;
    command.valueKind = kind;
    return command;
}

// T[] and List<T>: a wrapper command over the element command of T, or, for a serializable class
// or struct T, over T's own commands laid out after it (built at one more depth, with a depth
// error flag of their own).
void AddArrayFieldCommand(ScriptingFieldPtr field, ScriptingTypePtr type, int32_t kind, ScriptingClassPtr typeClass,
    SerializationCommandList& list, uint16_t key, int32_t depth, const CoreScriptingClasses& core)
{
    ScriptingClassPtr elementClass = ScriptArrayElementClass(type, kind, typeClass);
    if (elementClass == nullptr)
        return;
    const int32_t elementKind = ScriptingTypeGetKind(ScriptingClassGetType(elementClass));
    SerializationCommand command = DescribeFieldCommand(field, kind, typeClass);
    command.valueClass = elementClass;
    command.valueKind = elementKind;
    const ScriptArrayCommandSet& set = ScriptArrayCommandSetForKey(key);
    command.execute = set.wrapper;
    // Flags of the element kind are added to the array's own command, so a bool array carries the
    // boolean mark.
    const ScriptValueKind valueKind = ChooseFieldValueKind(field, elementKind, elementClass, core, command.metaFlags);
    if (valueKind == kScriptValueNone && ScriptingClassIsEnum(elementClass))
        return;
    if (valueKind != kScriptValueNone)
    {
        if (IsReferencesOnlyKey(key) && !ScriptValueHoldsReferences(valueKind))
            return;
        command.innerCommand = set.elements[valueKind];
        list.commands.push_back(command);
        return;
    }
    // Elements that are arrays or lists themselves end here: int[][] and List<List<int>> produce
    // no command at all.
    if ((elementKind != kElementValueType && elementKind != kElementClass) || !CanSerializeNestedClass(elementClass))
        return;
    // Built in a list of its own because the wrapper goes in first and needs the number of element
    // commands. That list also shows whether the element class has anything to run in
    // references-only mode.
    SerializationCommandList elements;
    BuildClassCommands(elementClass, elements, key, depth + 1, false, core);
    if (IsReferencesOnlyKey(key) && elements.commands.empty())
        return;
    // The element commands are stored once, whatever the array's length, and the wrapper repeats
    // them for each element.
    command.innerCommand = set.nestedElements;
    command.elementClassName = ScriptingClassGetName(elementClass);
    command.nestedCount = int32_t(elements.commands.size());
    list.commands.push_back(command);
    for (const SerializationCommand& inner : elements.commands)
        list.commands.push_back(inner);
}

// Appends the commands for one field, or none if it is filtered out. Lists and arrays branch off
// before the value kind is chosen, since their kind is decided by the element and not by the
// field's own class.
void AddFieldCommand(ScriptingClassPtr walked, ScriptingFieldPtr field, SerializationCommandList& list, uint16_t key,
    int32_t depth, const CoreScriptingClasses& core)
{
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    const int32_t kind = ScriptingTypeGetKind(type);
    ScriptingClassPtr typeClass = ScriptingClassFromType(type);
    if (!IsSerializableScriptField(list, walked, depth, field, kind, typeClass, core))
        return;
    if (IsScriptArrayOrList(kind, typeClass))
    {
        AddArrayFieldCommand(field, type, kind, typeClass, list, key, depth, core);
        return;
    }
    SerializationCommand command = DescribeFieldCommand(field, kind, typeClass);
    const ScriptValueKind valueKind = ChooseFieldValueKind(field, kind, typeClass, core, command.metaFlags);
    // An enum on an unsupported base type was reported and is left out, never nested.
    if (valueKind == kScriptValueNone && typeClass != nullptr && ScriptingClassIsEnum(typeClass))
        return;
    if (valueKind != kScriptValueNone)
    {
        if (IsReferencesOnlyKey(key) && !ScriptValueHoldsReferences(valueKind))
            return;
        // The two tables split the kinds between them, and the comparison has to agree with where
        // each table ends.
        command.execute = valueKind >= kScriptValueAnimationCurve
            ? ScriptArrayCommandSetForKey(key).wrappedValues[valueKind]
            : ScriptCommandSetForKey(key).values[valueKind];
        list.commands.push_back(command);
        return;
    }
    if ((kind != kElementValueType && kind != kElementClass) || !CanSerializeNestedClass(typeClass))
        return;
    SerializationCommandList nested;
    // The depth flag is handed in and merged back, so a cycle running through several nested
    // fields is reported once for the whole list.
    nested.depthErrorReported = list.depthErrorReported;
    BuildClassCommands(typeClass, nested, key, depth + 1, false, core);
    list.depthErrorReported = list.depthErrorReported || nested.depthErrorReported;
    // A nested type without references is left out of a references-only list. In a full list even
    // an empty type keeps its command, because its node still belongs to the type tree.
    if (IsReferencesOnlyKey(key) && nested.commands.empty())
        return;
    command.execute = ScriptCommandSetForKey(key).nested;
    // Counts all deeper levels. If struct B holds int x and struct C holding float y, B's own list
    // is x, C with count 1, y; the outer list then becomes B with count 3, x, C with count 1, y.
    // Copying is fine because nesting depends on position and not on stored pointers.
    command.nestedCount = int32_t(nested.commands.size());
    list.commands.push_back(command);
    for (const SerializationCommand& inner : nested.commands)
        list.commands.push_back(inner);
}

// Stored data of a renamed field is read under its former names too: each is registered with the
// type-tree reader under the type its node is stored as (the script's root node, or the class of a
// nested object), for the class's own fields and those of its bases.
void RegisterFormerFieldNames(ScriptingClassPtr klass, int32_t depth, const CoreScriptingClasses& core)
{
    const char* nodeType = depth == 0 ? "MonoBehaviour" : ScriptingClassGetName(klass);
    std::vector<ScriptingFieldPtr> fields;
    // Former names of base class fields are registered under the derived class's node type, as
    // base fields are stored in the same node. The engine's own base classes end the walk.
    for (ScriptingClassPtr walked = klass;
         walked != nullptr && walked != core.monoBehaviour && walked != core.scriptableObject && walked != core.object;
         walked = ScriptingClassGetParent(walked))
    {
        fields.clear();
        ScriptingClassGetFields(walked, fields);
        for (ScriptingFieldPtr field : fields)
        {
            for (const std::string& formerName : field->GetFormerNames())
                TypeTreeReadTransfer::RegisterFieldRename(
                    nodeType, formerName.c_str(), ScriptingFieldGetName(field));
        }
    }
}

// The resulting order is the before callback, base class fields, own fields, then the after
// callback, and it defines the stream layout. Base classes are walked with isBase set and at the
// same depth, so callbacks and former names are handled once per object instead of once per level.
void BuildClassCommands(ScriptingClassPtr klass, SerializationCommandList& list, uint16_t key, int32_t depth,
    bool isBase, const CoreScriptingClasses& core)
{
    if (!isBase && key == kScriptListTypeTreeRead)
        RegisterFormerFieldNames(klass, depth, core);
    if (!isBase)
        AddSerializationCallbackCommand(klass, list, key, core, true);
    ScriptingClassPtr parent = ScriptingClassGetParent(klass);
    if (parent != nullptr && parent != core.monoBehaviour && parent != core.scriptableObject && parent != core.object)
        BuildClassCommands(parent, list, key, depth, true, core);
    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(klass, fields);
    for (ScriptingFieldPtr field : fields)
        AddFieldCommand(klass, field, list, key, depth, core);
    if (!isBase)
        AddSerializationCallbackCommand(klass, list, key, core, false);
}

// Holds one list per cached key, with lists[i] belonging to kKeys[i]. The byte-swapped read has no
// entry, so its lists are built per call.
struct ScriptFieldCommandCache
{
    static constexpr uint16_t kKeys[5] = {kScriptListStreamRead, kScriptListStreamWrite, kScriptListTypeTreeBuild,
        kScriptListRemap, kScriptListTypeTreeRead};
    SerializationCommandList lists[5];
};

template<class Tr>
void RunScriptInstanceTransfer(
    Tr& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    if (klass == nullptr)
        return;
    constexpr uint16_t key = ScriptListKeyOf<Tr>();
    // Cached lists are built from cache->klass, so klass has to be the same class or the field
    // offsets would not fit the instance. Without a usable cache the list is built locally and
    // lives until the run is over.
    const SerializationCommandList* list = GetCachedFieldCommands(cache, key);
    SerializationCommandList local;
    if (list == nullptr)
    {
        BuildFieldCommands(klass, local, key);
        list = &local;
    }
    ScriptSerializationContext context;
    context.isObject = true;
    context.instance = instance;
    context.klass = klass;
    context.transfer = &transfer;
    RunFieldCommands(list->commands.begin(), list->commands.end(), context);
}
} // namespace

CoreString ScriptReferenceTypeName(ScriptingClassPtr klass)
{
    // Grown to fit any class name.
    CoreString name("PPtr<$");
    // A class Light gives PPtr<$Light>, and a null class gives PPtr<$>.
    name += klass != nullptr ? ScriptingClassGetName(klass) : "";
    name += ">";
    return name;
}

// Gives null for ID 0, for a missing field class, for an object that cannot be found and for one
// whose class does not fit the field. A stored reference of the wrong type therefore reads as
// null.
ScriptingObjectPtr InstanceIDToScriptingObject(InstanceID instanceID, ScriptingClassPtr valueClass, TransferFlags flags)
{
    if (instanceID == 0 || valueClass == nullptr)
        return nullptr;
    // On the loading thread: an object that is not loaded yet is produced, never read here.
    Object* native = (flags & kTransferLoadingThreadProduce) != 0 ? ResolveInstanceIDForRead(instanceID, true)
                                                                  : DereferencePPtr(instanceID);
    ScriptingObjectPtr object = native != nullptr ? GetManagedWrapper(native) : nullptr;
    // A script component of the same load, bound only after the load: the instance it is read
    // into, before or after this reference, is the one it gets.
    if (object == nullptr)
        if (auto* behaviour = Object::DynamicCast<MonoBehaviour>(native))
            object = behaviour->GetInstanceForReferenceRead(flags);
    // An object of an unrelated class never lands in a typed field.
    if (object == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), valueClass))
        return nullptr;
    return object;
}

// Allocating and constructing are separate steps here; the constructor is skipped when there is no
// class or no object.
ScriptingObjectPtr NewConstructedScriptObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (object != nullptr)
        ScriptingObjectInitAndLog(object);
    return object;
}

// Meant for class fields, since the address is read as an object slot. An existing object is
// returned unchanged. With store false a new object is handed out but the field stays null, so the
// caller must keep it or lose it.
ScriptingObjectPtr GetOrCreateFieldObject(
    const SerializationCommand& command, const ScriptSerializationContext& context, bool store)
{
    auto* address = static_cast<ScriptingObjectPtr*>(ScriptFieldAddress(command, context));
    if (address == nullptr)
        return nullptr;
    if (*address != nullptr)
        return *address;
    ScriptingObjectPtr object = NewConstructedScriptObject(command.typeClass);
    if (store)
        *address = object;
    return object;
}

void SetScriptGUIStyleClassProvider(ScriptGUIStyleClassProvider provider)
{
    gScriptGUIStyleClassProvider = provider;
}

// Asks the provider on every call and keeps no result, so the class is current whenever a list is
// built.
ScriptingClassPtr GetScriptGUIStyleClass()
{
    return gScriptGUIStyleClassProvider != nullptr ? gScriptGUIStyleClassProvider() : nullptr;
}

// Entry point for an object of its own, so its callbacks are included. The core classes are
// fetched once and passed down through the whole recursion.
void BuildFieldCommands(ScriptingClassPtr klass, SerializationCommandList& list, uint16_t key, int32_t depth)
{
    BuildClassCommands(klass, list, key, depth, false, GetCoreScriptingClasses());
}

void RunFieldCommands(
    const SerializationCommand* begin, const SerializationCommand* end, ScriptSerializationContext& context)
{
    CommandCursor cursor {begin, begin, end, 0, int32_t(end - begin)};
    // The context is copied so that a nested run has a cursor of its own. Writing to the caller's
    // context would make the outer loop lose its place.
    ScriptSerializationContext local = context;
    local.cursor = &cursor;
    while (cursor.next != cursor.end)
    {
        const SerializationCommand& command = *cursor.next;
        // The cursor moves on before the command runs, so a command with inline commands can push
        // it further. In a list of five, the first command sees next at index 1 and remaining at
        // 4.
        ++cursor.next;
        cursor.remaining = int32_t(cursor.end - cursor.next);
        command.execute(command, local);
    }
}

// Null means that the caller has to build a list itself. The first request for a cached key builds
// the lists of all five keys, not just the one asked for.
const SerializationCommandList* GetCachedFieldCommands(MonoScriptCache* cache, uint16_t key)
{
    if (cache == nullptr || key == kScriptListSwappedRead || cache->klass == nullptr)
        return nullptr;
    // Threads may get here together without a lock. The acquire load pairs with the release in the
    // exchange below, so a thread that sees the pointer also sees the finished lists.
    std::atomic_ref<void*> slot(cache->serializationCommands);
    auto* installed = static_cast<ScriptFieldCommandCache*>(slot.load(std::memory_order_acquire));
    if (installed == nullptr)
    {
        auto* built = NewLabelled<ScriptFieldCommandCache>(kMemMono);
        bool depthErrorReported = false;
        bool privateVariablesReported = false;
        for (size_t i = 0; i < 5; ++i)
        {
            // Carried from build to build so a cycle or the class-wide mark is reported once per
            // script type.
            built->lists[i].depthErrorReported = depthErrorReported;
            built->lists[i].privateVariablesReported = privateVariablesReported;
            BuildFieldCommands(cache->klass, built->lists[i], ScriptFieldCommandCache::kKeys[i]);
            depthErrorReported = built->lists[i].depthErrorReported;
            privateVariablesReported = built->lists[i].privateVariablesReported;
        }
        void* expected = nullptr;
        // The first thread to finish installs its lists. A thread that loses finds the winner's
        // pointer in expected, deletes its own build and uses the installed one, so all callers
        // share the same lists.
        if (slot.compare_exchange_strong(expected, built, std::memory_order_acq_rel, std::memory_order_acquire))
            installed = built;
        else
        {
            DeleteLabelled(built, kMemMono);
            installed = static_cast<ScriptFieldCommandCache*>(expected);
        }
    }
    for (size_t i = 0; i < 5; ++i)
    {
        if (ScriptFieldCommandCache::kKeys[i] == key)
            return &installed->lists[i];
    }
    return nullptr;
}

// Access here is not atomic and list pointers handed out earlier become invalid, so no other
// thread may be transferring this script. With the slot null again, the next lookup builds new
// lists.
void DestroyScriptFieldCommandCache(MonoScriptCache& cache)
{
    DeleteLabelled(static_cast<ScriptFieldCommandCache*>(cache.serializationCommands), kMemMono);
    cache.serializationCommands = nullptr;
}

// The overloads differ only in transfer type, which picks the key and the command table at compile
// time and keeps the templates inside this source file.
void TransferScriptInstance(
    StreamWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    RunScriptInstanceTransfer(transfer, instance, klass, cache);
}
void TransferScriptInstance(
    StreamReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    RunScriptInstanceTransfer(transfer, instance, klass, cache);
}
// This type finds no cached list, so each call walks the class again, which costs more than the
// other overloads.
void TransferScriptInstance(
    SwappedStreamReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    RunScriptInstanceTransfer(transfer, instance, klass, cache);
}
void TransferScriptInstance(
    PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    RunScriptInstanceTransfer(transfer, instance, klass, cache);
}
void TransferScriptInstance(
    TypeTreeBuildTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    RunScriptInstanceTransfer(transfer, instance, klass, cache);
}
// Building the list for this type also registers former field names. That happens before the first
// command runs, so renamed fields are known by the time the stored tree is searched.
void TransferScriptInstance(
    TypeTreeReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* cache)
{
    RunScriptInstanceTransfer(transfer, instance, klass, cache);
}
