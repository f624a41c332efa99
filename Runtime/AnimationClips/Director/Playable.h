#pragma once

#include "Runtime/AnimationClips/Director/PlayableConnections.h"
#include "Runtime/AnimationClips/Director/PlayableFrameInfo.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <atomic>
#include <cstdint>
#include <span>

class DirectorPlayer;

// One node of a playable graph: numbered input ports, each holding another node and a weight,
// and one output port pointing back at the consumer. Script-made nodes keep their behaviour in
// the four script methods of their managed class; the animation nodes derive from this class and
// override its operations instead. Nodes with a managed wrapper join the director manager's live
// list and are destroyed by it, at its next stage run after their release; engine-owned nodes
// are destroyed by their owners.
//
// Threads: connections, script callbacks and the lifecycle on the main thread; the graph walk
// may call IsThreadSafe, PrepareFrame and GetPlayState on a worker for graphs of thread-safe
// nodes only.
class Playable
{
public:
    // A script-made node for its wrapper (null for none).
    explicit Playable(ScriptingObjectPtr wrapper);
    // An engine-owned node: no wrapper, never on the live list.
    Playable();
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    virtual bool IsThreadSafe() const;
    virtual void PrepareFrame(const PlayableFrameInfo& frame);
    virtual void SetTime(double time);
    virtual double GetTime() const;
    virtual void SetPlayState(PlayState state);
    virtual PlayState GetPlayState() const;
    virtual void ForwardToInputs(int message, void* data);
    virtual void ProcessFrame(int port, const PlayableFrameInfo& frame, DirectorPlayer* player, void* extra);
    virtual void ReleaseScriptHandle();
    virtual bool SetInputConnection(Playable* source, int port);
    virtual bool SetOutputConnection(Playable* target, int port);

    // Connects source's output to target's input; the output side's failure leaves the input
    // side connected. Either node may be null (and target the player marker).
    static bool Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort);
    void DisconnectInput(int port);
    // Disconnects every input; the output port and what it points at stay.
    void ClearInputs();
    // Negative weights and bad ports are ignored; a bad port reads -1.
    // Inline: graph walks ask for them per port and per frame.
    void SetInputWeight(int port, float weight)
    {
        if (weight < 0.0f || port < 0 || port >= GetInputCount())
            return;
        m_Ports.inputs[port].weight = weight;
    }
    float GetInputWeight(int port) const
    {
        if (port < 0 || port >= GetInputCount())
            return -1.0f;
        return m_Ports.inputs[port].weight;
    }
    // Queues the node's destruction at the manager's next stage run; its wrapper lets go now.
    void Release();
    // Cuts the node out of its graph: its inputs forget their consumer and its consumer forgets
    // it, so no port points at a destroyed node.
    void DetachFromGraph();
    // Empties every port of this node that holds the other one.
    void ForgetNode(const Playable* other);

    int GetInputCount() const { return int(m_Ports.inputs.size()); }
    // Every node has its one output port.
    int GetOutputCount() const { return 1; }
    const PlayablePort& GetInputPort(int port) const { return m_Ports.inputs[port]; }
    const PlayablePort& GetOutputPort(int) const { return m_OutputPort; }
    std::span<const PlayablePort> GetInputPorts() const { return {m_Ports.inputs.data(), m_Ports.inputs.size()}; }
    std::span<const PlayablePort> GetOutputPorts() const { return {&m_OutputPort, 1}; }
    const PlayableConnections& GetConnections() const { return m_Ports; }
    // Counts every change of any node's input ports, in any graph: what a walk recorded of a
    // graph's shape holds while the count stays.
    static uint32_t GetConnectionEpoch() { return s_ConnectionEpoch.load(std::memory_order_relaxed); }

    ScriptingObjectPtr GetScriptObject() const { return m_ScriptObject; }
    void ClearScriptObject() { m_ScriptObject = nullptr; }
    int16_t GetCallbackIndex() const { return m_CallbackIndex; }
    ScriptingGCHandle GetScriptHandle() const { return m_ScriptHandle; }
    // The family of node classes this node belongs to: 0 for none, else a value the root class
    // of a family sets, so that a graph walk tells its own nodes without a dynamic cast.
    uint8_t GetFamily() const { return m_Family; }

protected:
    void SetFamily(uint8_t family) { m_Family = family; }
    bool HasScriptCallbacks() const { return m_CallbackIndex >= 1; }
    // The method of the node's class for one of the four script callbacks (PlayableScriptCallbacks
    // order), or null.
    ScriptingMethodPtr GetScriptCallback(int callback) const;
    // On the wrapper; an exception is logged by the invocation and the caller goes on.
    void InvokeScriptCallback(ScriptingMethodPtr method, ManagedCallArgs& arguments);

private:
    void InvokeFrameCallback(int callback, const PlayableFrameInfo& frame, ScriptingObjectPtr playerData);
    void ForgetOutput(const Playable* target);
    // Room for one more input: the ports move to a pooled record of the next class (the one
    // they leave goes back to the pool), or a class-4 array doubles on the heap.
    void GrowInputs();
    // Back to the inline record's input ports, none connected; the output port stays.
    void ResetInputs();
    void ReleaseSpilledInputs();
    static void CountConnectionChange() { s_ConnectionEpoch.fetch_add(1, std::memory_order_relaxed); }

    static std::atomic<uint32_t> s_ConnectionEpoch;

    // What a walk reads of a node lead it, so that with many graphs a node of one input costs
    // the walk one line: the vptr, the family, then the input count and the first input port.
    int32_t m_PlayState = kPlayStatePlaying;
    int16_t m_CallbackIndex = -1;
    uint8_t m_Family = 0;

protected:
    // A byte the family's root class keeps for its own state: it fills the padding before the
    // ports, so a flag every frame reads or clears costs no line of its own.
    uint8_t m_FamilyFlags = 0;

private:
    PlayableConnections m_Ports {dynamic_array<PlayablePort>(kMemDynamicArray), {}, 0};
    PlayablePort m_OutputPort {0.0f, nullptr};
    // The pooled record whose storage holds the input ports past the inline record's; null while
    // they fit it.
    PlayableConnections* m_SpilledInputs = nullptr;
    ScriptingObjectPtr m_ScriptObject = nullptr;
    ScriptingGCHandle m_ScriptHandle = 0;
};

// The wrapper of the node a port holds; null for an empty port and for the player marker.
ScriptingObjectPtr PlayableToScriptingObject(Playable* node);
