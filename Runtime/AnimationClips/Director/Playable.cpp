#include "Runtime/AnimationClips/Director/Playable.h"

#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/PlayableConnectionPool.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"

std::atomic<uint32_t> Playable::s_ConnectionEpoch {0};

Playable::Playable()
    : m_Connections(GetPlayableConnectionPool().Acquire(0))
{
    m_Connections->outputs.push_back(PlayablePort {0.0f, nullptr});
}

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
    DetachFromGraph();
    GetPlayableConnectionPool().ReleaseRecord(m_Connections);
}

bool Playable::IsThreadSafe() const
{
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
    for (const PlayablePort& port : m_Connections->inputs)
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
    for (const PlayablePort& port : m_Connections->inputs)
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
    for (const PlayablePort& port : m_Connections->inputs)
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

bool Playable::SetInputConnection(Playable* source, int port)
{
    dynamic_array<PlayablePort>& inputs = m_Connections->inputs;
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
    if (inputs.size() + 1 >= inputs.capacity())
        m_Connections = GetPlayableConnectionPool().Grow(m_Connections);
    m_Connections->inputs.push_back(PlayablePort {1.0f, source});
    return true;
}

bool Playable::SetOutputConnection(Playable* target, int port)
{
    const int index = port == -1 ? 0 : port;
    if (index < 0 || index >= GetOutputCount())
    {
        RADIR_LOG_ERROR("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayablePort& output = m_Connections->outputs[index];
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
    PlayablePort& input = m_Connections->inputs[port];
    if (IsPlayableNode(input.node) && input.node->GetOutputCount() > 0)
        input.node->m_Connections->outputs[0].node = nullptr;
    input.node = nullptr;
}

void Playable::ClearInputs()
{
    for (int port = 0; port < GetInputCount(); ++port)
        DisconnectInput(port);
    // The node still feeds its consumer: the fresh record keeps the output ports.
    PlayableConnections* fresh = GetPlayableConnectionPool().Acquire(0);
    fresh->outputs.assign(m_Connections->outputs.begin(), m_Connections->outputs.end());
    GetPlayableConnectionPool().ReleaseRecord(m_Connections);
    m_Connections = fresh;
    CountConnectionChange();
}

void Playable::Release()
{
    GetDirectorManager().QueuePlayableRelease(this);
}

void Playable::ForgetOutput(const Playable* target)
{
    for (PlayablePort& output : m_Connections->outputs)
    {
        if (output.node == target)
            output.node = nullptr;
    }
}

void Playable::ForgetNode(const Playable* other)
{
    CountConnectionChange();
    for (dynamic_array<PlayablePort>* ports : {&m_Connections->inputs, &m_Connections->outputs})
    {
        for (PlayablePort& port : *ports)
        {
            if (port.node == other)
                port.node = nullptr;
        }
    }
}

void Playable::DetachFromGraph()
{
    CountConnectionChange();
    for (PlayablePort& input : m_Connections->inputs)
    {
        if (IsPlayableNode(input.node))
            input.node->ForgetNode(this);
        input.node = nullptr;
    }
    for (PlayablePort& output : m_Connections->outputs)
    {
        if (IsPlayableNode(output.node))
            output.node->ForgetNode(this);
        output.node = nullptr;
    }
}

ScriptingObjectPtr PlayableToScriptingObject(Playable* node)
{
    return IsPlayableNode(node) ? node->GetScriptObject() : nullptr;
}
