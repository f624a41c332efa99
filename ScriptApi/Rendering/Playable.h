#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// How a playable advances its time.
enum class PlayState : int32_t
{
    Paused = 0,
    Playing = 1,
};
RADIR_MANAGED_TYPE(PlayState);

// The frame record the director hands a node's frame hooks.
struct FrameData
{
    int32_t m_UpdateId;
    double m_Time;
    double m_LastTime;
    float m_TimeScale;
};
RADIR_MANAGED_TYPE(FrameData);

// A node of a playable graph: the native playable and a process-wide unique id. The managed side
// owns the node's life and checks indexes before native code sees them.
struct Playable : managed::Object
{
    void* m_Ptr;
    int32_t m_UniqueId;

    void Construct();
    void ConstructWithNative(bool createNative);
    void Release();
    void Dispose();
    void Finalize();

    static bool Connect(Playable* source, Playable* target);
    static bool ConnectPorts(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void Disconnect(Playable* target, int32_t inputPort);
    void SetInputWeight(int32_t inputIndex, float weight);
    float GetInputWeight(int32_t inputIndex);
    void GetInputList(managed::List<Playable*>* list);
    void GetOutputList(managed::List<Playable*>* list);

    double get_time();
    void set_time(double value);
    PlayState get_state();
    void set_state(PlayState value);
    Playable* GetInput(int32_t inputPort);
    managed::ArrayOf<Playable*>* GetInputs();
    int32_t get_inputCount();
    int32_t get_outputCount();
    void ClearInputs();
    Playable* GetOutput(int32_t outputPort);
    managed::ArrayOf<Playable*>* GetOutputs();

    // Alive while a native playable exists; a null reference raises the null-reference exception.
    static bool IsAlive(Playable* playable);
    // Null and released playables are all one empty node; live ones compare by native id.
    static bool SameNode(Playable* a, Playable* b);
    static bool op_Equality(Playable* a, Playable* b) { return SameNode(a, b); }
    static bool op_Inequality(Playable* a, Playable* b) { return !SameNode(a, b); }
    static bool op_Implicit(Playable* playable) { return !SameNode(playable, nullptr); }
    bool Equals(managed::Object* other);
    int32_t GetHashCode() { return m_UniqueId; }

    // What script nodes override to take part in the director's walks; the director looks for them
    // only below this class, so these empty ones make no node a script node.
    void PrepareFrame(FrameData) { }
    void ProcessFrame(FrameData, managed::Object*) { }
    void OnSetTime(float) { }
    void OnSetPlayState(PlayState) { }

    static bool CheckValid(Playable* playable, const char* name);
    void CheckInputIndex(int32_t index, bool acceptAny);

    static int32_t GenerateUniqueId();
    void InstantiateEnginePlayable();
    void ReleaseEnginePlayable();
    intptr_t GetUniqueIDInternal();
    static bool ConnectInternal(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void DisconnectInternal(Playable* target, int32_t inputPort);
    bool SetInputWeightInternal(int32_t inputIndex, float weight);
    float GetInputWeightInternal(int32_t inputIndex);
    void GetInputsInternal(managed::Object* list);
    void GetOutputsInternal(managed::Object* list);
};
RADIR_MANAGED_TYPE(Playable);
} // namespace RadirEngine
