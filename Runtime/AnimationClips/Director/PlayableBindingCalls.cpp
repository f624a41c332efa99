/*
 * Exposes native playable nodes to managed code as a table of internal calls. A call takes the
 * managed wrapper, reads the node pointer from its handle slot and forwards to the node; ports
 * travel back as the wrappers of the nodes they hold. Creating a node fills the slot and releasing
 * it empties the slot, so the slot decides whether a wrapper still has a node. The table is
 * registered through a callback that is queued once.
 */
#include "Runtime/AnimationClips/Director/PlayableBindingCalls.h"

#include "Platform/ScriptingRuntime/TypeOf.h"
#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "ScriptApi/Rendering/Playable.h"

#include <new>

// A script playable is a handle wrapper: its first field holds the native node.
namespace
{
Playable* NodeOrNull(ScriptingObjectPtr wrapper)
{
    // Reads the slot directly, so a null wrapper and one whose node was released both give null.
    // The calls that accept a missing node use this form.
    return wrapper != nullptr ? static_cast<Playable*>(*ScriptingHandleSlot(wrapper)) : nullptr;
}

Playable& Node(ScriptingObjectPtr self)
{
    // The result is dereferenced at once, so callers need a wrapper that still holds a node.
    return *ScriptingHandleToNative<Playable>(self);
}

ScriptingClassPtr ScriptPlayableClass()
{
    return managed::ClassOf<RadirEngine::Playable>();
}

ScriptingObjectPtr PortWrapper(std::span<const PlayablePort> ports, int32_t index)
{
    // The span's own indexing has no bounds check, so this guards it. Null therefore stands for a
    // bad index, an empty port or a node without a wrapper.
    if (index < 0 || index >= int32_t(ports.size()))
        return nullptr;
    return PlayableToScriptingObject(ports[index].node);
}

ScriptingArrayPtr PortWrappers(std::span<const PlayablePort> ports)
{
    // One element per port, with empty ports left as null, so an array index equals the port
    // number.
    ScriptingArrayPtr array = ScriptingArrayNew(ScriptPlayableClass(), sizeof(void*), uint32_t(ports.size()));
    for (uint32_t i = 0; i < uint32_t(ports.size()); ++i)
        ScriptingArraySetRef(array, i, PlayableToScriptingObject(ports[i].node));
    return array;
}

void FillWithPortWrappers(ScriptingObjectPtr list, std::span<const PlayablePort> ports)
{
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    for (const PlayablePort& port : ports)
        wrappers.push_back(PlayableToScriptingObject(port.node));
    FillScriptingList(list, ScriptPlayableClass(), sizeof(void*), wrappers.data(), uint32_t(wrappers.size()));
}

intptr_t PlayableGetUniqueIDInternal(ScriptingObjectPtr self)
{
    // The id is the node's address: unique among living nodes, but a later node may get the same
    // one after this is freed.
    return reinterpret_cast<intptr_t>(&Node(self));
}

void PlayableReleaseEnginePlayable(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    // The slot is emptied before the release is queued, so a second call finds null and does
    // nothing. The native node lives on until the manager's next stage run, but this wrapper no
    // longer reaches it.
    void** slot = ScriptingHandleSlot(self);
    Playable* node = static_cast<Playable*>(*slot);
    *slot = nullptr;
    if (node != nullptr)
        node->Release();
}

void PlayableInstantiateEnginePlayable(ScriptingObjectPtr self)
{
    void* memory = AllocateForNew(sizeof(Playable), kMemDirector, 16, __FILE__, __LINE__);
    Playable* node = nullptr;
    // Construction into memory allocated by hand does not free that block on failure, so the
    // handler does and then passes the exception on. The node's delegating constructor has already
    // had its destructor run if its body threw. The slot is written only after success and never
    // points at a half-built node.
    try
    {
        node = new (memory) Playable(self);
    }
    catch (...)
    {
        FreeLabeledNoThrow(memory, kMemDirector);
        throw;
    }
    if (self != nullptr)
        *ScriptingHandleSlot(self) = node;
}

int32_t PlayableGenerateUniqueId()
{
    return DirectorManager::GenerateUniqueId();
}

bool PlayableSetInputWeightInternal(ScriptingObjectPtr self, int32_t index, float weight)
{
    // The result is true in each case; a weight of -0.5 or a port past the end leaves the stored
    // weights as they were.
    Node(self).SetInputWeight(index, weight);
    return true;
}

float PlayableGetInputWeightInternal(ScriptingObjectPtr self, int32_t index)
{
    return Node(self).GetInputWeight(index);
}

double PlayableGetTime(ScriptingObjectPtr self)
{
    return Node(self).GetTime();
}

void PlayableSetTime(ScriptingObjectPtr self, double time)
{
    Node(self).SetTime(time);
}

int32_t PlayableGetState(ScriptingObjectPtr self)
{
    return Node(self).GetPlayState();
}

void PlayableSetState(ScriptingObjectPtr self, int32_t state)
{
    Node(self).SetPlayState(PlayState(state));
}

bool PlayableConnectInternal(
    ScriptingObjectPtr source, ScriptingObjectPtr target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    // Either side may be missing. A null source with target port 2 empties that port, if it
    // exists, and leaves its weight in place.
    return Playable::Connect(NodeOrNull(source), NodeOrNull(target), sourceOutputPort, targetInputPort);
}

void PlayableDisconnectInternal(ScriptingObjectPtr target, int32_t inputPort)
{
    if (Playable* node = NodeOrNull(target))
        node->DisconnectInput(inputPort);
}

ScriptingObjectPtr PlayableGetInput(ScriptingObjectPtr self, int32_t index)
{
    return PortWrapper(Node(self).GetInputPorts(), index);
}

ScriptingArrayPtr PlayableGetInputs(ScriptingObjectPtr self)
{
    return PortWrappers(Node(self).GetInputPorts());
}

int32_t PlayableGetInputCount(ScriptingObjectPtr self)
{
    return Node(self).GetInputCount();
}

int32_t PlayableGetOutputCount(ScriptingObjectPtr self)
{
    return Node(self).GetOutputCount();
}

void PlayableClearInputs(ScriptingObjectPtr self)
{
    Node(self).ClearInputs();
}

ScriptingObjectPtr PlayableGetOutput(ScriptingObjectPtr self, int32_t index)
{
    // There is one output port, so only index 0 can give a wrapper; a node bound to a player reads
    // as null here.
    return PortWrapper(Node(self).GetOutputPorts(), index);
}

ScriptingArrayPtr PlayableGetOutputs(ScriptingObjectPtr self)
{
    return PortWrappers(Node(self).GetOutputPorts());
}

void PlayableGetInputsInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    // Checked before the node is read, so a null list is reported whatever state the wrapper is
    // in.
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    FillWithPortWrappers(list, Node(self).GetInputPorts());
}

void PlayableGetOutputsInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    FillWithPortWrappers(list, Node(self).GetOutputPorts());
}

// Neighbouring string literals are joined, so Name must be a literal: "GetInput" becomes
// "Experimental.Director.Playable::GetInput".
#define RADIR_PLAYABLE_CALL(Name, Function) RADIR_ENGINE_CALL("Experimental.Director.Playable::" Name, Function)

void RegisterPlayableBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_PLAYABLE_CALL("GetUniqueIDInternal", PlayableGetUniqueIDInternal),
        RADIR_PLAYABLE_CALL("ReleaseEnginePlayable", PlayableReleaseEnginePlayable),
        RADIR_PLAYABLE_CALL("InstantiateEnginePlayable", PlayableInstantiateEnginePlayable),
        RADIR_PLAYABLE_CALL("GenerateUniqueId", PlayableGenerateUniqueId),
        RADIR_PLAYABLE_CALL("SetInputWeightInternal", PlayableSetInputWeightInternal),
        RADIR_PLAYABLE_CALL("GetInputWeightInternal", PlayableGetInputWeightInternal),
        RADIR_PLAYABLE_CALL("get_time", PlayableGetTime),
        RADIR_PLAYABLE_CALL("set_time", PlayableSetTime),
        RADIR_PLAYABLE_CALL("get_state", PlayableGetState),
        RADIR_PLAYABLE_CALL("set_state", PlayableSetState),
        RADIR_PLAYABLE_CALL("ConnectInternal", PlayableConnectInternal),
        RADIR_PLAYABLE_CALL("DisconnectInternal", PlayableDisconnectInternal),
        RADIR_PLAYABLE_CALL("GetInput", PlayableGetInput),
        RADIR_PLAYABLE_CALL("GetInputs", PlayableGetInputs),
        RADIR_PLAYABLE_CALL("get_inputCount", PlayableGetInputCount),
        RADIR_PLAYABLE_CALL("get_outputCount", PlayableGetOutputCount),
        RADIR_PLAYABLE_CALL("ClearInputs", PlayableClearInputs),
        RADIR_PLAYABLE_CALL("GetOutput", PlayableGetOutput),
        RADIR_PLAYABLE_CALL("GetOutputs", PlayableGetOutputs),
        RADIR_PLAYABLE_CALL("GetInputsInternal", PlayableGetInputsInternal),
        RADIR_PLAYABLE_CALL("GetOutputsInternal", PlayableGetOutputsInternal),
    };
    // Adding or removing an entry fails the build until this number is changed with it.
    static_assert(sizeof(calls) / sizeof(calls[0]) == 21);
    ScriptingAddInternalCalls(calls);
}
} // namespace

void AddPlayableBindingCalls()
{
    // Keeps the table from being queued twice. The flag is a plain bool, so calls must not overlap
    // on different threads. Only the function's address is handed over here; the table is added
    // when that function is run.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterPlayableBindingCalls);
}
