/*
 * Calls the script method named by an animation event on the script components of a game object,
 * with at most one argument taken from the event. Dispatch walks the components and finds the
 * method, CallEventMethod checks its parameter count and invokes it, and AddEventArgument picks
 * the event field that suits the parameter's class. The event's sender, state and clip pointers
 * are set only around each call, because FillScriptEvent reads them when the method takes a whole
 * event object. A method whose signature does not fit is logged, and the walk goes on with the
 * next component.
 */
#include "Runtime/AnimationClips/Clip/AnimationEvent.h"

#include "Runtime/AnimationClips/ScriptBindings/AnimationBindingCalls.h"
#include "Runtime/AnimationClips/ScriptBindings/AnimationManagedClasses.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "ScriptApi/Animation/AnimationEvent.h"

#include <cstddef>
#include <cstring>

// The first %s takes the method name and the second the script class name; ReportUnsupportedMethod
// passes them in that order.
const char* const kAnimationEventParameterError
    = "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
      "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

namespace
{
// The managed event's block, counted from the end of the object header.
constexpr size_t FieldOffset(size_t offset)
{
    // With a 16-byte header, for example, a field at offset 24 of the object gives 8 here.
    return offset - sizeof(managed::Object);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof" // single inheritance without virtuals: offsets are fixed
// These checks pin the layout that FillScriptEvent writes through a cast pointer. The state info
// starts at 56 and the clip info at 92, which leaves 36 bytes for the first.
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_Time)) == 0);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_FunctionName)) == 8);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_StringParameter)) == 16);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_ObjectReferenceParameter)) == 24);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_FloatParameter)) == 32);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_IntParameter)) == 36);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_MessageOptions)) == 40);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_Source)) == 44);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_StateSender)) == 48);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_AnimatorStateInfo)) == 56);
static_assert(FieldOffset(offsetof(RadirEngine::AnimationEvent, m_AnimatorClipInfo)) == 92);
// At least, not exactly, 100: the struct's alignment may add padding after the clip info.
static_assert(FieldOffset(sizeof(RadirEngine::AnimationEvent)) >= 100);
#pragma GCC diagnostic pop

// The class an object argument has for the parameter test: a behaviour's script class, else the
// class registered for its native class; null for a behaviour without script class.
ScriptingClassPtr ClassOfReferencedObject(Object& object)
{
    if (object.GetClassID() == kMonoBehaviourClassID)
        return static_cast<MonoBehaviour&>(object).GetClass();
    return ClassIDToScriptingClass(object.GetClassID());
}

// kUnsupported also tells the caller that nothing was added to the argument list.
enum class ArgumentResult
{
    kAdded,
    kUnsupported,
};

// Steps 5.1 to 5.7: the argument by the parameter's class, in this order: float, int, string,
// AnimationEvent, Object, enum.
ArgumentResult AddEventArgument(
    const AnimationEvent& event, ScriptingClassPtr parameterClass, ManagedCallArgs& arguments)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    // The value classes are compared for identity, so a parameter of another numeric type such as
    // double is not converted and ends as unsupported.
    if (parameterClass == common.single)
    {
        arguments.AddFloat(event.floatParameter);
        return ArgumentResult::kAdded;
    }
    if (parameterClass == common.int32)
    {
        arguments.AddInt(event.intParameter);
        return ArgumentResult::kAdded;
    }
    if (parameterClass == common.string)
    {
        arguments.AddString(event.data.c_str());
        return ArgumentResult::kAdded;
    }
    ScriptingClassPtr eventClass = GetAnimationManagedClasses().animationEvent;
    if (eventClass != nullptr && parameterClass == eventClass)
    {
        // A new managed event is made for each call, so what one method changes in it does not
        // reach the next receiver.
        ScriptingObjectPtr managedEvent = ScriptingObjectNew(eventClass);
        AnimationEvent::FillScriptEvent(event, *reinterpret_cast<RadirEngine::AnimationEvent*>(managedEvent));
        arguments.AddObject(managedEvent);
        return ArgumentResult::kAdded;
    }
    ScriptingClassPtr objectClass = GetCoreScriptingClasses().object;
    if (objectClass != nullptr && ScriptingClassIsSubclassOf(parameterClass, objectClass))
    {
        // A reference that resolves to nothing is passed as null whatever Object subclass the
        // parameter has, since there is no class to compare.
        Object* referenced = DereferencePPtr(event.objectReferenceParameter);
        if (referenced == nullptr)
        {
            arguments.AddObject(nullptr);
            return ArgumentResult::kAdded;
        }
        ScriptingClassPtr referencedClass = ClassOfReferencedObject(*referenced);
        // The method must not receive an object of a class it does not declare. A mismatch, say a
        // material for a texture parameter, falls through to the enum test, fails there too and is
        // reported as unsupported.
        if (referencedClass != nullptr && ScriptingClassIsSubclassOf(referencedClass, parameterClass))
        {
            arguments.AddObject(GetManagedWrapper(referenced));
            return ArgumentResult::kAdded;
        }
    }
    // Enums share intParameter with plain int parameters.
    if (ScriptingClassIsEnum(parameterClass))
    {
        arguments.AddEnum(event.intParameter);
        return ArgumentResult::kAdded;
    }
    return ArgumentResult::kUnsupported;
}

void ReportUnsupportedMethod(ScriptingMethodPtr method, MonoBehaviour& behaviour)
{
    const CoreString className = behaviour.GetScriptClassName();
    const CoreString message
        = FormatString(kAnimationEventParameterError, ScriptingMethodGetName(method), className.c_str());
    RADIR_LOG_ERROR_OBJECT(message.c_str(), int(behaviour.GetInstanceID()));
}

bool ReturnsEnumerator(ScriptingMethodPtr method)
{
    ScriptingTypePtr returnType = ScriptingMethodGetReturnType(method);
    // Only the declared return type counts: a method declared to return object starts no
    // coroutine, even if the value it returns is an enumerator.
    return returnType != nullptr
        && ScriptingClassFromType(returnType) == GetScriptingManager().GetCommonClasses().iEnumerator;
}

// Steps 4 to 6 for one behaviour that has the method.
void CallEventMethod(AnimationEvent& event, MonoBehaviour& behaviour, ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.objectInstanceIDContextForException = int32_t(behaviour.GetInstanceID());
    const int32_t parameterCount = ScriptingMethodGetArgumentCount(method);
    // Both signature checks come before the invocation, so an unsupported method is never run. A
    // method without parameters skips the next block and is called with an empty argument list.
    if (parameterCount > 1)
    {
        ReportUnsupportedMethod(method, behaviour);
        return;
    }
    if (parameterCount == 1)
    {
        ScriptingClassPtr parameterClass = ScriptingClassFromType(ScriptingMethodGetArgumentType(method, 0));
        if (parameterClass == nullptr
            || AddEventArgument(event, parameterClass, invocation.arguments) == ArgumentResult::kUnsupported)
        {
            ReportUnsupportedMethod(method, behaviour);
            return;
        }
    }
    // The old value is put back instead of 0, so a dispatch nested in a script call does not lift
    // the ban its outer call still needs. The exception comes back through a pointer, and the ban
    // is restored before the result is looked at.
    const int previous = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(1);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    SetImmediateDestroyForbidden(previous);
    if (result != nullptr && exception == nullptr && ReturnsEnumerator(method))
        CreateCoroutineIfEnumerator(behaviour, method, result);
}
} // namespace

void AnimationEvent::Dispatch(AnimationEvent& event, Radir::Component& component, AnimationState* stateSender,
    RadirEngine::AnimatorStateInfo* stateInfo, RadirEngine::AnimatorClipInfo* clipInfo)
{
    Radir::GameObject* gameObject = component.GetGameObjectPtr();
    // An event on an inactive object is dropped without a message.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // Taken before any script runs, because the pointer may no longer be read once a call has
    // destroyed the object.
    const InstanceID gameObjectID = gameObject->GetInstanceID();
    // Script calls may add or remove components: the count is read again before every step, and
    // a call that destroyed the object ends the walk.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(i));
        // Without a managed instance there is nothing to invoke the method on.
        if (behaviour.GetInstance() == nullptr)
            continue;
        // A behaviour that lacks the method is passed over silently; only a method that exists
        // with a wrong signature is logged.
        ScriptingMethodPtr method = FindMethodInHierarchy(event.functionName.c_str(), behaviour.GetClass(), nullptr);
        if (method == nullptr)
            continue;
        event.stateSender = stateSender;
        event.animatorStateInfo = stateInfo;
        event.animatorClipInfo = clipInfo;
        CallEventMethod(event, behaviour, method);
        // Cleared before the test below, so the early return leaves no stale pointers in the event
        // either. The record must therefore outlive the script call.
        event.stateSender = nullptr;
        event.animatorStateInfo = nullptr;
        event.animatorClipInfo = nullptr;
        // Compares the pointer without reading through it, so the test also works after the object
        // is gone.
        if (Object::IDToPointer(gameObjectID) != gameObject)
            return;
    }
}

void AnimationEvent::FillScriptEvent(const AnimationEvent& event, RadirEngine::AnimationEvent& destination)
{
    destination.m_Time = event.time;
    destination.m_FunctionName = ScriptingStringNewLength(event.functionName.c_str(), event.functionName.size());
    destination.m_StringParameter = ScriptingStringNewLength(event.data.c_str(), event.data.size());
    destination.m_ObjectReferenceParameter
        = reinterpret_cast<RadirEngine::Object*>(GetManagedWrapper(DereferencePPtr(event.objectReferenceParameter)));
    destination.m_FloatParameter = event.floatParameter;
    destination.m_IntParameter = event.intParameter;
    destination.m_MessageOptions = event.messageOptions;
    // The state sender is tested first. A legacy state gives kFiredByAnimation, a null state with
    // a clip record gives kFiredByAnimator, and an event filled outside Dispatch, with both null,
    // gives kNotFired.
    destination.m_Source = event.stateSender != nullptr ? RadirEngine::AnimationEvent::kFiredByAnimation
        : event.animatorClipInfo != nullptr             ? RadirEngine::AnimationEvent::kFiredByAnimator
                                                        : RadirEngine::AnimationEvent::kNotFired;
    destination.m_StateSender = event.stateSender != nullptr
        ? reinterpret_cast<RadirEngine::AnimationState*>(AnimationStateToScriptingObject(*event.stateSender))
        : nullptr;
    // Zeroed first so that an event without Animator state reads as all zeros.
    std::memset(&destination.m_AnimatorStateInfo, 0, sizeof(destination.m_AnimatorStateInfo));
    if (event.animatorStateInfo != nullptr)
        std::memcpy(&destination.m_AnimatorStateInfo, event.animatorStateInfo, sizeof(destination.m_AnimatorStateInfo));
    destination.m_AnimatorClipInfo = {};
    if (event.animatorClipInfo != nullptr)
    {
        // The id is corrected in the copy only; the caller's clip record keeps its own.
        destination.m_AnimatorClipInfo = *event.animatorClipInfo;
        // The id of a clip that is not loaded is 0.
        if (Object::IDToPointer(InstanceID(destination.m_AnimatorClipInfo.m_ClipInstanceID)) == nullptr)
            destination.m_AnimatorClipInfo.m_ClipInstanceID = 0;
    }
}
