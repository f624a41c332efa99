/*
 * Unpacks the parameters of an arriving RPC into the form a script method takes, and invokes it.
 * InvokeRPCOnScripts walks the scripts of a game object, FindRPCMethod judges whether one has a
 * callable method of that name, and InvokeRPCMethod fills the arguments and makes the call. The
 * declared parameter types alone decide how the payload is read, so sender and receiver must agree
 * on their order and types. Plain values live in an arena that must outlast the call.
 */
#include "Runtime/LegacyNetwork/RPCInvocation.h"

#include "Platform/NetworkTransport/StringCompressor.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/ObjectModel/GameObject.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using transport::BitStream;

namespace
{
// Runtime type kinds of declared parameters.
constexpr int32_t kKindBoolean = 2;
constexpr int32_t kKindByte = 5;
constexpr int32_t kKindInt = 8;
constexpr int32_t kKindFloat = 12;
constexpr int32_t kKindString = 14;
constexpr int32_t kKindValueType = 17;
constexpr int32_t kKindArray = 29;
// Sizes the argument array in InvokeRPCMethod; a method declaring more is reported as a mismatch.
constexpr int kMaxRPCParameters = 32;

// The format may use one or two %s; an unused argument is ignored, and text beyond 1023 characters
// is cut.
void RPCError(int instanceID, const char* format, const char* first, const char* second = "")
{
    char text[1024];
    std::snprintf(text, sizeof(text), format, first, second);
    WriteLogEntry(text, 0, "", 0, kLogModeError, instanceID);
}

// The values of one call: blocks of at least 1024 bytes, every value 4-aligned (8 for a value
// holding a double, as the message info does), freed together.
class RPCArgumentArena
{
public:
    // Rounds the used size up to the alignment: 12 bytes used and a double wanted gives offset 16.
    // When the value doesn't fit, a new block is started and the rest of the old one stays unused.
    // Old blocks are kept and never resized, so pointers already handed out stay valid.
    void* Allocate(size_t size, size_t alignment)
    {
        alignment = alignment > 4 ? 8 : 4;
        size_t at = (m_Used + alignment - 1) & ~(alignment - 1);
        if (m_Blocks.empty() || at + size > m_BlockSize)
        {
            m_BlockSize = size > 1024 ? (size + 7) & ~size_t(7) : 1024;
            // uint64_t elements give the block its 8-byte alignment. The size is a multiple of 8
            // by now (1030 became 1032), so the division loses nothing.
            m_Blocks.push_back(std::make_unique<uint64_t[]>(m_BlockSize / 8));
            at = 0;
        }
        m_Used = at + size;
        return reinterpret_cast<char*>(m_Blocks.back().get()) + at;
    }

private:
    std::vector<std::unique_ptr<uint64_t[]>> m_Blocks;
    // Size in bytes of the newest block, the only one still being filled; m_Used is the offset of
    // its first free byte.
    size_t m_BlockSize = 0;
    size_t m_Used = 0;
};

// What the parameter readers share during one call. It holds references, so it must not outlive
// InvokeRPCMethod's locals; the timestamp is in milliseconds.
struct RPCCallContext
{
    StatePacker& packer;
    RPCArgumentArena& arena;
    const transport::NetworkAddress& sender;
    const NetworkViewID& viewID;
    uint64_t remoteTimestamp;
};

// Copies the value's bytes into the arena and returns their address, since invoking takes value
// types by pointer. T must be trivially copyable.
template<class T> void* Store(RPCArgumentArena& arena, const T& value)
{
    void* at = arena.Allocate(sizeof(T), alignof(T));
    std::memcpy(at, &value, sizeof(T));
    return at;
}

// Count, then count element images; a count from the wire is refused when negative or beyond
// the bits left, before anything is sized by it.
bool ReadRPCArray(RPCCallContext& call, ScriptingClassPtr elementClass, void*& slot)
{
    // String elements are references, not images: such arrays are refused.
    if (!IsSupportedRPCArrayType(elementClass)
        || ScriptingTypeGetKind(ScriptingClassGetType(elementClass)) == kKindString)
        return false;
    int32_t count = 0;
    call.packer.Serialize(count);
    const int32_t elementSize = ScriptingClassArrayElementSize(elementClass);
    BitStream& stream = call.packer.GetStream();
    // The product is formed in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits
    // and pass the test.
    if (!call.packer.IsReadOK() || count < 0 || elementSize <= 0
        || static_cast<uint64_t>(count) * static_cast<uint64_t>(elementSize) * 8 > stream.GetNumberOfUnreadBits())
        return false;
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, elementSize, static_cast<uint32_t>(count));
    if (array == nullptr)
        return false;
    // A count of zero still gives the script an empty array rather than null; there is just no
    // first element to point at.
    if (count > 0)
        call.packer.Serialize(static_cast<uint8_t*>(ScriptingArrayElementPtr(array, 0, size_t(elementSize))),
            static_cast<uint32_t>(count * elementSize));
    // An array is a reference type, so the slot holds the object itself, not the address of a
    // stored value.
    slot = array;
    return true;
}

// Picks the reader by class identity. A struct that isn't listed here is refused, which the caller
// reports as a parameter mismatch.
bool ReadRPCValueType(RPCCallContext& call, ScriptingClassPtr klass, void*& slot)
{
    const CoreScriptingClasses& classes = GetCoreScriptingClasses();
    if (klass == classes.networkPlayer)
    {
        int32_t index = -1;
        call.packer.Serialize(index);
        slot = Store(call.arena, index);
    }
    else if (klass == classes.networkViewID)
    {
        NetworkViewID id;
        call.packer.Serialize(id);
        slot = Store(call.arena, id);
    }
    else if (klass == classes.vector3)
    {
        Vector3f value;
        call.packer.Serialize(value, 0.0f);
        slot = Store(call.arena, value);
    }
    else if (klass == classes.quaternion)
    {
        Quaternionf value;
        call.packer.Serialize(value, 0.0f);
        slot = Store(call.arena, value);
    }
    else if (klass == classes.networkMessageInfo)
    {
        // Filled here, never read from the payload.
        struct
        {
            // Milliseconds become seconds, so 2500 gives 2.5. The sender stays -1 without a
            // manager. As no payload bits are used, this parameter may stand anywhere in the
            // declaration without shifting the others.
            double timestamp;
            int32_t sender;
            NetworkViewID viewID;
        } info {static_cast<double>(call.remoteTimestamp) / 1000.0, -1, call.viewID};
        static_assert(sizeof(info) == 24);
        if (NetworkManager* manager = GetNetworkManagerPtr())
            info.sender = manager->GetPlayerIndex(call.sender);
        slot = Store(call.arena, info);
    }
    else
        return false;
    return true;
}

// False means a type that can't be received or a refused array. Plain values are stored even when
// the stream ran short; InvokeRPCMethod checks the packer once after the last parameter.
bool ReadRPCParameter(RPCCallContext& call, ScriptingTypePtr type, void*& slot)
{
    switch (ScriptingTypeGetKind(type))
    {
    case kKindBoolean:
    {
        bool value = false;
        call.packer.Serialize(value);
        slot = Store(call.arena, value);
        return true;
    }
    case kKindInt:
    {
        int32_t value = 0;
        call.packer.Serialize(value);
        slot = Store(call.arena, value);
        return true;
    }
    case kKindFloat:
    {
        float value = 0.0f;
        call.packer.Serialize(value, 0.0f);
        slot = Store(call.arena, value);
        return true;
    }
    case kKindString:
        // The slot takes the string object itself, or null when the text can't be decoded; that
        // alone is not counted as a mismatch.
        slot = ReadRPCString(call.packer.GetStream());
        return true;
    case kKindValueType:
        return ReadRPCValueType(call, ScriptingClassFromType(type), slot);
    case kKindArray:
        return ReadRPCArray(call, ScriptingTypeGetClassOrElementClass(type), slot);
    default:
        return false;
    }
}
} // namespace

ScriptingStringPtr ReadRPCString(BitStream& payload)
{
    // The same limit sizes the buffer and bounds the decoder, so the two must stay equal.
    std::vector<char> buffer(StatePacker::kMaxStringLength);
    if (!transport::StringCompressor::Instance().DecodeString(buffer.data(), StatePacker::kMaxStringLength, payload))
        return nullptr;
    return ScriptingStringNew(buffer.data());
}

// Tells whether an element type is supported in RPC arrays. Bytes are accepted here although
// ReadRPCParameter has no case for a single byte. Strings pass too, but ReadRPCArray turns them
// away, so true does not promise that such an array can be received.
bool IsSupportedRPCArrayType(ScriptingClassPtr elementClass)
{
    if (elementClass == nullptr)
        return false;
    const int32_t kind = ScriptingTypeGetKind(ScriptingClassGetType(elementClass));
    if (kind == kKindBoolean || kind == kKindByte || kind == kKindInt || kind == kKindFloat || kind == kKindString)
        return true;
    const CoreScriptingClasses& classes = GetCoreScriptingClasses();
    return elementClass == classes.networkPlayer || elementClass == classes.networkViewID
        || elementClass == classes.vector3 || elementClass == classes.quaternion;
}

// Tells apart a method to call, a script that merely lacks the name, so that the search may go on,
// and a failure already logged, which ends it. Callers must go by the result and not by the method
// pointer, which is also set when the attribute is missing.
RPCMethodLookup FindRPCMethod(
    MonoBehaviour* behaviour, const char* name, int viewInstanceID, ScriptingMethodPtr& method)
{
    method = nullptr;
    if (behaviour == nullptr)
    {
        RPCError(viewInstanceID, "RPC call failed because the observed object is not a script.", "");
        return RPCMethodLookup::kFailure;
    }
    method = behaviour->FindScriptMethod(name);
    if (method != nullptr)
    {
        ScriptingClassPtr rpc = GetCoreScriptingClasses().rpc;
        // Without the attribute class no method can qualify, so a null class is treated like a
        // missing attribute.
        if (rpc != nullptr && ScriptingMethodHasAttribute(method, rpc))
            return RPCMethodLookup::kFound;
        RPCError(viewInstanceID,
            "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to add "
            "the RPC attribute in front of the function declaration",
            name, ScriptingClassGetName(ScriptingMethodGetClass(method)));
        return RPCMethodLookup::kFailure;
    }
    // Asked only after the name was not found: a script without an instance can't be said to lack
    // the method, so this is a failure and not a reason to move on.
    if (behaviour->GetInstance() == nullptr)
    {
        RPCError(viewInstanceID, "RPC call failed because the script couldn't be loaded. The function was '%s'.", name);
        return RPCMethodLookup::kFailure;
    }
    return RPCMethodLookup::kNotOnThisScript;
}

bool InvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethodPtr method, BitStream& payload,
    const transport::NetworkAddress& sender, const NetworkViewID& viewID, uint64_t remoteTimestamp, int viewInstanceID)
{
    const int32_t count = ScriptingMethodGetArgumentCount(method);
    void* arguments[kMaxRPCParameters] = {};
    RPCArgumentArena arena;
    StatePacker packer(payload, true);
    RPCCallContext call {packer, arena, sender, viewID, remoteTimestamp};
    bool mismatch = count > kMaxRPCParameters;
    // The read stands before "|| mismatch", so it still runs after an earlier failure. The second
    // bound keeps the loop inside the array: with 33 parameters 32 are read, and the call is
    // refused all the same.
    for (int32_t i = 0; i < count && i < kMaxRPCParameters; ++i)
        mismatch = !ReadRPCParameter(call, ScriptingMethodGetArgumentType(method, i), arguments[i]) || mismatch;
    // Checked before invoking, so a script method never runs with arguments from a payload that
    // was too short or of a refused type.
    if (mismatch || !packer.IsReadOK())
    {
        RPCError(viewInstanceID,
            "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. "
            "'%s' of '%s'.",
            ScriptingMethodGetName(method), ScriptingClassGetName(ScriptingMethodGetClass(method)));
        return false;
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = method->Invoke(behaviour.GetInstance(), arguments, &exception);
    if (exception != nullptr)
    {
        // False makes InvokeRPCOnScripts try the next script, even though this method has already
        // started to run.
        LogScriptingException(exception, int(behaviour.GetInstanceID()), "");
        return false;
    }
    // A method that returns an enumerator is a coroutine and has to be started as one; a void
    // method returns null.
    if (result != nullptr)
        CreateCoroutineIfEnumerator(behaviour, method, result);
    return true;
}

// Delivers the call to the first script that runs it without error. A mismatch or an exception
// moves on to the next script, while a lookup failure ends the search.
void InvokeRPCOnScripts(Radir::GameObject& gameObject, const char* name, BitStream& payload,
    const transport::NetworkAddress& sender, const NetworkViewID& viewID, uint64_t remoteTimestamp, int viewInstanceID)
{
    const uint32_t start = payload.GetReadOffset();
    bool found = false;
    // The count is asked for on every round, since an invoked script may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* component = gameObject.GetComponentPtrAtIndex(i);
        // The exact class check is what makes the static_casts to MonoBehaviour below valid.
        if (component == nullptr || component->QueryClassID() != MonoBehaviour::kClassID)
            continue;
        ScriptingMethodPtr method = nullptr;
        const RPCMethodLookup lookup
            = FindRPCMethod(static_cast<MonoBehaviour*>(component), name, viewInstanceID, method);
        if (lookup == RPCMethodLookup::kFailure)
            return;
        if (lookup == RPCMethodLookup::kNotOnThisScript)
            continue;
        // An earlier script's attempt may have consumed the payload, so each attempt starts again
        // at the first parameter.
        payload.SetReadOffset(start);
        if (InvokeRPCMethod(*static_cast<MonoBehaviour*>(component), method, payload, sender, viewID, remoteTimestamp,
                viewInstanceID))
            return;
        // The method existed but did not succeed, and that was logged already; this holds back the
        // "does not exist" message at the end.
        found = true;
    }
    if (!found)
        RPCError(viewInstanceID,
            "RPC call failed because the function '%s' does not exist in any script attached to'%s'", name,
            gameObject.GetName());
}
