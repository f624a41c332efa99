#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

class AnimationState;
namespace Radir
{
class Component;
}
namespace RadirEngine
{
struct AnimatorClipInfo;
struct AnimatorStateInfo;
struct AnimationEvent;
} // namespace RadirEngine

// A named script call at a time of a clip. Dispatching calls the method of that name, with at most
// one argument taken from the event, on every script component of the playing object.
//
// Threads: main thread only; the runtime-only pointers make one record unsafe to dispatch from two
// threads at once.
class AnimationEvent
{
public:
    // Time, two empty strings, the reference and three 4-byte values.
    static constexpr size_t kMinimumStreamedSize = 4 + 4 + 4 + 12 + 12;

    float time = 0.0f;
    CoreString functionName;
    CoreString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    // Set only while the event is dispatched.
    AnimationState* stateSender = nullptr;
    RadirEngine::AnimatorStateInfo* animatorStateInfo = nullptr;
    RadirEngine::AnimatorClipInfo* animatorClipInfo = nullptr;

    // Legacy states pass themselves and two nulls; an Animator passes a null state and its two
    // records.
    static void Dispatch(AnimationEvent& event, Radir::Component& component, AnimationState* stateSender,
        RadirEngine::AnimatorStateInfo* stateInfo, RadirEngine::AnimatorClipInfo* clipInfo);
    // The managed event's fields from this record and its runtime pointers.
    static void FillScriptEvent(const AnimationEvent& event, RadirEngine::AnimationEvent& destination);

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Align();
        transfer.Transfer(data, "data");
        transfer.Align();
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// "Failed to call AnimationEvent %s of class %s. ...": an unsupported parameter count or type.
extern const char* const kAnimationEventParameterError;
