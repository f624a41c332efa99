/*
 * Links playable nodes into a graph and hands frames, time and play state to their script methods.
 * A connection is stored twice, as an input port on the consumer and as the output port on the
 * source, so code that cuts one end also has to clear the other. Script calls find their method
 * through the node's callback index and run it on the wrapper. Input ports begin in storage inside
 * the node and move to larger pooled records as they grow; edits to them raise a shared counter
 * that tells graph walks their recorded shape is stale.
 */
#include "Runtime/AnimationClips/Director/Playable.h"

#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/PlayableConnectionPool.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"

#include <algorithm>

std::atomic<uint32_t> Playable::s_ConnectionEpoch {0};

Playable::Playable()
{
    ResetInputs();
}

// Delegation completes the plain setup first, so if a later step throws, the language runs the
// destructor. A null wrapper leaves callback index -1 and no script handle, and the node is not
// queued with the manager.
Playable::Playable(ScriptingObjectPtr wrapper)
    : Playable()
{
    m_ScriptObject = wrapper;
    if (wrapper == nullptr)
        return;
    m_ScriptHandle = ScriptingGCHandleNewPinned(wrapper);
    DirectorManager& manager = GetDirectorManager();
    m_CallbackIndex = manager.GetScriptCallbacks(ScriptingObjectGetClass(wrapper));
    manager.QueuePlayableAdd(this);
}

Playable::~Playable()
{
    // Has to come first: it walks the input ports, which may live in the record that the next call
    // gives back.
    DetachFromGraph();
    ReleaseSpilledInputs();
}

bool Playable::IsThreadSafe() const
{
    // Stricter than HasScriptCallbacks: an index of 0 runs no script methods, yet still makes this
    // return false.
    return m_CallbackIndex == -1;
}

ScriptingMethodPtr Playable::GetScriptCallback(int callback) const
{
    if (!HasScriptCallbacks())
        return nullptr;
    const PlayableScriptCallbacks* callbacks = GetDirectorManager().GetScriptCallbacksByIndex(m_CallbackIndex);
    return callbacks != nullptr ? callbacks->methods[callback] : nullptr;
}

void Playable::InvokeScriptCallback(ScriptingMethodPtr method, ManagedCallArgs& arguments)
{
    ScriptingInvocation invocation(method);
    invocation.object = m_ScriptObject;
    invocation.arguments = arguments;
    invocation.AdjustArgumentCount();
    if (!invocation.CheckArguments())
        return;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

namespace
{
PlayableScriptFrame ScriptFrameOf(const PlayableFrameInfo& frame)
{
    return PlayableScriptFrame {int32_t(frame.updateId), frame.time, frame.lastTime, frame.timeScale};
}
} // namespace

// The frame callbacks take the script frame record; ProcessFrame also the binding's player data.
void Playable::InvokeFrameCallback(int callback, const PlayableFrameInfo& frame, ScriptingObjectPtr playerData)
{
    ScriptingMethodPtr method = GetScriptCallback(callback);
    if (method == nullptr)
        return;
    PlayableScriptFrame scriptFrame = ScriptFrameOf(frame);
    ManagedCallArgs arguments;
    arguments.AddStruct(&scriptFrame);
    if (callback == PlayableScriptCallbacks::kProcessFrame)
        arguments.AddObject(playerData);
    InvokeScriptCallback(method, arguments);
}

void Playable::PrepareFrame(const PlayableFrameInfo& frame)
{
    InvokeFrameCallback(PlayableScriptCallbacks::kPrepareFrame, frame, nullptr);
}

void Playable::ProcessFrame(int, const PlayableFrameInfo& frame, DirectorPlayer* player, void*)
{
    InvokeFrameCallback(
        PlayableScriptCallbacks::kProcessFrame, frame, player != nullptr ? player->GetPlayerData() : nullptr);
}

// A node's own callback runs before its inputs get the time. The recursion marks no visited nodes,
// so it relies on connections that form no cycle.
void Playable::SetTime(double time)
{
    if (HasScriptCallbacks())
    {
        ScriptingMethodPtr method = GetScriptCallback(PlayableScriptCallbacks::kOnSetTime);
        if (method == nullptr)
            return;
        ManagedCallArgs arguments;
        arguments.AddFloat(float(time));
        InvokeScriptCallback(method, arguments);
    }
    for (const PlayablePort& port : m_Ports.inputs)
    {
        if (IsPlayableNode(port.node))
            port.node->SetTime(time);
    }
}

double Playable::GetTime() const
{
    return 0.0;
}

void Playable::SetPlayState(PlayState state)
{
    // Stored before the callback runs, so a script reading the state from inside it already gets
    // the new value.
    m_PlayState = state;
    if (HasScriptCallbacks())
    {
        ScriptingMethodPtr method = GetScriptCallback(PlayableScriptCallbacks::kOnSetPlayState);
        if (method == nullptr)
            return;
        ManagedCallArgs arguments;
        arguments.AddEnum(state);
        InvokeScriptCallback(method, arguments);
    }
    for (const PlayablePort& port : m_Ports.inputs)
    {
        if (IsPlayableNode(port.node))
            port.node->SetPlayState(state);
    }
}

PlayState Playable::GetPlayState() const
{
    return PlayState(m_PlayState);
}

void Playable::ForwardToInputs(int message, void* data)
{
    for (const PlayablePort& port : m_Ports.inputs)
    {
        if (IsPlayableNode(port.node))
            port.node->ForwardToInputs(message, data);
    }
}

void Playable::ReleaseScriptHandle()
{
    if (m_ScriptHandle != 0)
        ScriptingGCHandleFree(m_ScriptHandle);
    m_ScriptHandle = 0;
}

// Port -1 appends with weight 1.0, an existing port is replaced and keeps its weight, and other
// numbers fail. With three inputs, port 2 is replaced, port 3 returns false and -1 creates port 3.
bool Playable::SetInputConnection(Playable* source, int port)
{
    dynamic_array<PlayablePort>& inputs = m_Ports.inputs;
    CountConnectionChange();
    if (port >= 0)
    {
        if (port >= int(inputs.size()))
            return false;
        // The displaced source no longer feeds this node; leaving its output pointing here would
        // refuse its next connection and outlive this node.
        Playable* displaced = inputs[port].node;
        if (IsPlayableNode(displaced) && displaced != source)
            displaced->ForgetOutput(this);
        inputs[port].node = source;
        return true;
    }
    if (port != -1)
        return false;
    // Growth comes one port early: with three inputs in the four inline ports, 3 + 1 >= 4 holds,
    // so the fourth input already moves the node to an eight-port record.
    if (inputs.size() + 1 >= inputs.capacity())
        GrowInputs();
    inputs.push_back(PlayablePort {1.0f, source});
    return true;
}

void Playable::GrowInputs()
{
    dynamic_array<PlayablePort>& inputs = m_Ports.inputs;
    // Class 4, with 64 ports, is the largest pooled size, so adding the 64th input doubles the
    // array to 128 instead. The size class stays 4 and m_SpilledInputs keeps its record until the
    // inputs are reset.
    if (m_Ports.sizeClass >= PlayableConnections::kSizeClassCount - 1)
    {
        inputs.reserve(inputs.capacity() * 2);
        return;
    }
    PlayableConnections* grown = GetPlayableConnectionPool().Acquire(m_Ports.sizeClass + 1);
    const size_t count = inputs.size();
    PlayablePort* storage = grown->inputs.data();
    std::copy(inputs.begin(), inputs.end(), storage);
    // Must follow the copy: once the old record is back in the pool, another thread can take it
    // and overwrite its ports.
    ReleaseSpilledInputs();
    m_SpilledInputs = grown;
    m_Ports.sizeClass = grown->sizeClass;
    inputs.assign_external(storage, storage + grown->inputs.capacity());
    inputs.resize_uninitialized(count);
}

void Playable::ResetInputs()
{
    ReleaseSpilledInputs();
    m_Ports.sizeClass = 0;
    m_Ports.inputs.assign_external(m_Ports.inlineInputs, m_Ports.inlineInputs + PlayableConnections::kInlineInputs);
    m_Ports.inputs.resize_uninitialized(0);
}

void Playable::ReleaseSpilledInputs()
{
    if (m_SpilledInputs != nullptr)
        GetPlayableConnectionPool().ReleaseRecord(m_SpilledInputs);
    m_SpilledInputs = nullptr;
}

bool Playable::SetOutputConnection(Playable* target, int port)
{
    const int index = port == -1 ? 0 : port;
    if (index != 0)
    {
        RADIR_LOG_ERROR("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayablePort& output = m_OutputPort;
    // Null and the player marker both count as free, so connecting a root bound to a player
    // overwrites the marker. A node that already feeds another is refused, which keeps it to one
    // consumer.
    if (IsPlayableNode(output.node))
    {
        RADIR_LOG_ERROR(FormatString("Cannot connect output %d, it is already connected, the tree topology will be "
                                     "invalid. Disconnect it first",
            index)
                .c_str());
        return false;
    }
    output.node = target;
    return true;
}

bool Playable::Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort)
{
    // A bad input port fails here before the source is touched. A null source empties the chosen
    // port, or appends an empty one for -1; with a null or marker target only the source's output
    // changes.
    if (IsPlayableNode(target) && !target->SetInputConnection(source, targetInputPort))
        return false;
    if (source != nullptr && !source->SetOutputConnection(target, sourceOutputPort))
        return false;
    return true;
}

void Playable::DisconnectInput(int port)
{
    if (port < 0 || port >= GetInputCount())
    {
        RADIR_LOG_ERROR(FormatString("Attempt to disconnect invalid input (%d)", port).c_str());
        return;
    }
    CountConnectionChange();
    PlayablePort& input = m_Ports.inputs[port];
    // The port itself stays, empty and with its weight, so the others keep their numbers: cutting
    // port 1 of 3 leaves a count of 3.
    if (IsPlayableNode(input.node))
        input.node->m_OutputPort.node = nullptr;
    input.node = nullptr;
}

void Playable::ClearInputs()
{
    // Sources must be told before the ports go, because ResetInputs drops them without clearing
    // the outputs that point here.
    for (int port = 0; port < GetInputCount(); ++port)
        DisconnectInput(port);
    // The node still feeds its consumer: only the input ports go.
    ResetInputs();
    CountConnectionChange();
}

void Playable::Release()
{
    GetDirectorManager().QueuePlayableRelease(this);
}

void Playable::ForgetOutput(const Playable* target)
{
    if (m_OutputPort.node == target)
        m_OutputPort.node = nullptr;
}

void Playable::ForgetNode(const Playable* other)
{
    CountConnectionChange();
    for (PlayablePort& port : m_Ports.inputs)
    {
        if (port.node == other)
            port.node = nullptr;
    }
    if (m_OutputPort.node == other)
        m_OutputPort.node = nullptr;
}

void Playable::DetachFromGraph()
{
    CountConnectionChange();
    for (PlayablePort& input : m_Ports.inputs)
    {
        if (IsPlayableNode(input.node))
            input.node->ForgetNode(this);
        input.node = nullptr;
    }
    // The player marker is not a real address, so it is never followed, only overwritten with null
    // below.
    if (IsPlayableNode(m_OutputPort.node))
        m_OutputPort.node->ForgetNode(this);
    m_OutputPort.node = nullptr;
}

ScriptingObjectPtr PlayableToScriptingObject(Playable* node)
{
    return IsPlayableNode(node) ? node->GetScriptObject() : nullptr;
}
