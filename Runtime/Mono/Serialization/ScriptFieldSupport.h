#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <type_traits>

class StreamReadTransfer;
class SwappedStreamReadTransfer;
class StreamWriteTransfer;
class PPtrRemapTransfer;
class TypeTreeBuildTransfer;
class TypeTreeReadTransfer;

// What the single-field, array and builtin-value commands share.

// Field offsets count the object header; an unboxed struct's data starts without it.
constexpr int32_t kScriptObjectHeaderSize = 16;
constexpr int32_t kScriptMetaField = 0x800;
constexpr int32_t kScriptMetaBoolean = 0x100;
constexpr int32_t kScriptMetaChar = 0x2000000;

// The runtime's element-type codes of field and element types.
enum ScriptElementCode : int32_t
{
    kElementBoolean = 2,
    kElementChar = 3,
    kElementSInt8 = 4,
    kElementUInt8 = 5,
    kElementSInt16 = 6,
    kElementUInt16 = 7,
    kElementInt32 = 8,
    kElementUInt32 = 9,
    kElementSInt64 = 10,
    kElementUInt64 = 11,
    kElementFloat = 12,
    kElementDouble = 13,
    kElementString = 14,
    kElementValueType = 17,
    kElementClass = 18,
    kElementArray = 29,
};

inline void* ScriptFieldAddress(const SerializationCommand& command, const ScriptSerializationContext& context)
{
    if (context.instance == nullptr)
        return nullptr;
    const int32_t offset = command.offset - (context.isObject ? 0 : kScriptObjectHeaderSize);
    return static_cast<char*>(context.instance) + offset;
}

template<class Tr> Tr& ScriptTransferOf(const ScriptSerializationContext& context)
{
    return *static_cast<Tr*>(context.transfer);
}

// A stream that ran out leaves every field it could not fill as it was.
template<class Tr> bool ScriptReadFailed(Tr& transfer)
{
    if constexpr (requires { transfer.GetCursor().IsOutOfBounds(); })
        return transfer.GetCursor().IsOutOfBounds();
    else
        return false;
}

template<class Tr> constexpr bool kIsScriptStreamRead
    = std::is_same_v<Tr, StreamReadTransfer> || std::is_same_v<Tr, SwappedStreamReadTransfer>;

template<class Tr> constexpr uint16_t ScriptListKeyOf()
{
    if constexpr (std::is_same_v<Tr, StreamReadTransfer>)
        return kScriptListStreamRead;
    else if constexpr (std::is_same_v<Tr, SwappedStreamReadTransfer>)
        return kScriptListSwappedRead;
    else if constexpr (std::is_same_v<Tr, StreamWriteTransfer>)
        return kScriptListStreamWrite;
    else if constexpr (std::is_same_v<Tr, TypeTreeReadTransfer>)
        return kScriptListTypeTreeRead;
    else if constexpr (std::is_same_v<Tr, TypeTreeBuildTransfer>)
        return kScriptListTypeTreeBuild;
    else
        return kScriptListRemap;
}

// visit.template operator()<Tr>() for the transfer kind of a list key's low byte.
template<class Visit> decltype(auto) VisitScriptTransferKind(uint16_t key, Visit&& visit)
{
    switch (key & 0xFF)
    {
    case 1:
        return visit.template operator()<StreamReadTransfer>();
    case 2:
        return visit.template operator()<SwappedStreamReadTransfer>();
    case 3:
        return visit.template operator()<StreamWriteTransfer>();
    case 5:
        return visit.template operator()<TypeTreeReadTransfer>();
    case 6:
        return visit.template operator()<TypeTreeBuildTransfer>();
    default:
        return visit.template operator()<PPtrRemapTransfer>();
    }
}

// The managed object of a stored reference when it derives from the field's class, else null. With
// transfer flag 0x800000 (a read on the loading thread) nothing new is loaded.
ScriptingObjectPtr InstanceIDToScriptingObject(InstanceID instanceID, ScriptingClassPtr valueClass, TransferFlags flags);

// "PPtr<$" + class name + ">": the type name of a script reference.
CoreString ScriptReferenceTypeName(ScriptingClassPtr klass);

// A new object of the class with its parameterless constructor run (an exception is logged).
ScriptingObjectPtr NewConstructedScriptObject(ScriptingClassPtr klass);

// The object a class-typed field holds; a null field gets a new constructed one, stored when asked.
ScriptingObjectPtr GetOrCreateFieldObject(
    const SerializationCommand& command, const ScriptSerializationContext& context, bool store);
