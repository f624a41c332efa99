/*
 * Gives script code its entry points for delayed invokes, coroutines and the GUI layout flag of a
 * behaviour. A call arrives with the managed wrapper as self, is resolved to the native
 * MonoBehaviour, has its name argument turned into UTF-8, and is then forwarded to the invoke or
 * coroutine functions or to the behaviour itself. Nothing is stored here; the state belongs to the
 * behaviour and those functions. The registration function at the end must run before scripts can
 * reach the handlers.
 */
#include "Runtime/Mono/MonoBehaviourBindingCalls.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/DelayedInvokes.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace
{
// Converts with the static type only, so self must already wrap a MonoBehaviour. Calls that need
// the class verified go through ScriptBehaviourOrRaise.
MonoBehaviour& BehaviourOfSelf(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<MonoBehaviour>(self);
}

// A wrapper of another engine class can reach these calls through a cast in script code; the
// dynamic check turns that into the argument exception instead of a wrong static cast.
MonoBehaviour& ScriptBehaviourOrRaise(ScriptingObjectPtr self, const char* message)
{
    MonoBehaviour* behaviour = Object::DynamicCast<MonoBehaviour>(ScriptingObjectToNative<Object>(self));
    // The raise has to leave this function, because the pointer is dereferenced right after it.
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    if (behaviour == nullptr)
        RaiseArgumentException("%s", message);
    return *behaviour;
}

// A null managed string becomes an empty one, so the name functions below are handed a valid C
// string.
CoreString NameArgument(ScriptingStringPtr name)
{
    return name != nullptr ? ScriptingStringToUTF8(name) : CoreString();
}

void MonoBehaviourCancelInvokeAll(ScriptingObjectPtr self)
{
    CancelAllInvokes(BehaviourOfSelf(self));
}

bool MonoBehaviourIsInvokingAll(ScriptingObjectPtr self)
{
    return IsInvokingAny(BehaviourOfSelf(self));
}

void MonoBehaviourInvoke(ScriptingObjectPtr self, ScriptingStringPtr name, float delay)
{
    // The temporary string lives until the end of this statement, so the pointer is good only
    // during the call. A rate of 0 marks a single invoke: a delay of 2 is passed on as (2, 0),
    // while InvokeRepeating with a rate of 0.5 passes (2, 0.5).
    InvokeDelayed(BehaviourOfSelf(self), NameArgument(name).c_str(), delay, 0.0f);
}

void MonoBehaviourInvokeRepeating(ScriptingObjectPtr self, ScriptingStringPtr name, float delay, float rate)
{
    InvokeDelayed(BehaviourOfSelf(self), NameArgument(name).c_str(), delay, rate);
}

void MonoBehaviourCancelInvoke(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    CancelInvokeByName(BehaviourOfSelf(self), NameArgument(name).c_str());
}

bool MonoBehaviourIsInvoking(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    return IsInvokingByName(BehaviourOfSelf(self), NameArgument(name).c_str());
}

ScriptingObjectPtr MonoBehaviourStartCoroutineAuto(ScriptingObjectPtr self, ScriptingObjectPtr enumerator)
{
    // Self is checked before the enumerator: when both are wrong, the script gets the argument
    // exception. The two stop calls below test their argument first and raise the null reference
    // instead.
    MonoBehaviour& behaviour = ScriptBehaviourOrRaise(self, "Coroutines can only be started from a MonoBehaviour");
    if (enumerator == nullptr)
        RaiseNullReference("(null)");
    return StartCoroutineFromEnumerator(behaviour, enumerator);
}

ScriptingObjectPtr MonoBehaviourStartCoroutineByName(
    ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingObjectPtr value)
{
    MonoBehaviour& behaviour = ScriptBehaviourOrRaise(self, "Coroutines can only be started from a MonoBehaviour");
    return StartCoroutineByName(behaviour, NameArgument(name).c_str(), value);
}

void MonoBehaviourStopCoroutineByName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    StopCoroutineByName(BehaviourOfSelf(self), NameArgument(name).c_str());
}

void MonoBehaviourStopCoroutineViaEnumerator(ScriptingObjectPtr self, ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        RaiseNullReference("(null)");
    StopCoroutineByEnumerator(ScriptBehaviourOrRaise(self, "Coroutines can only be stopped on a MonoBehaviour"),
        enumerator);
}

void MonoBehaviourStopCoroutineByHandle(ScriptingObjectPtr self, ScriptingObjectPtr handle)
{
    if (handle == nullptr)
        RaiseNullReference("(null)");
    MonoBehaviour& behaviour = ScriptBehaviourOrRaise(self, "Coroutines can only be stopped on a MonoBehaviour");
    // The managed handle keeps the native coroutine pointer in its slot. It is passed on as
    // stored, so StopCoroutineByHandle receives whatever the slot holds, null included.
    StopCoroutineByHandle(behaviour, static_cast<Coroutine*>(*ScriptingHandleSlot(handle)));
}

void MonoBehaviourStopAllCoroutines(ScriptingObjectPtr self)
{
    StopAllCoroutines(BehaviourOfSelf(self));
}

bool MonoBehaviourGetUseGUILayout(ScriptingObjectPtr self)
{
    return BehaviourOfSelf(self).GetUseGUILayout();
}

void MonoBehaviourSetUseGUILayout(ScriptingObjectPtr self, bool use)
{
    BehaviourOfSelf(self).SetUseGUILayout(use);
}
} // namespace

void RegisterMonoBehaviourBindingCalls()
{
    // The names are what the managed declarations are matched against, so they must agree exactly.
    // The suffix tells the overloads apart: plain StopCoroutine takes a method name,
    // StopCoroutine_Auto a coroutine handle.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("MonoBehaviour::CancelInvoke", MonoBehaviourCancelInvoke),
        RADIR_ENGINE_CALL("MonoBehaviour::get_useGUILayout", MonoBehaviourGetUseGUILayout),
        RADIR_ENGINE_CALL("MonoBehaviour::Internal_CancelInvokeAll", MonoBehaviourCancelInvokeAll),
        RADIR_ENGINE_CALL("MonoBehaviour::Internal_IsInvokingAll", MonoBehaviourIsInvokingAll),
        RADIR_ENGINE_CALL("MonoBehaviour::Invoke", MonoBehaviourInvoke),
        RADIR_ENGINE_CALL("MonoBehaviour::InvokeRepeating", MonoBehaviourInvokeRepeating),
        RADIR_ENGINE_CALL("MonoBehaviour::IsInvoking", MonoBehaviourIsInvoking),
        RADIR_ENGINE_CALL("MonoBehaviour::set_useGUILayout", MonoBehaviourSetUseGUILayout),
        RADIR_ENGINE_CALL("MonoBehaviour::StartCoroutine", MonoBehaviourStartCoroutineByName),
        RADIR_ENGINE_CALL("MonoBehaviour::StartCoroutine_Auto", MonoBehaviourStartCoroutineAuto),
        RADIR_ENGINE_CALL("MonoBehaviour::StopAllCoroutines", MonoBehaviourStopAllCoroutines),
        RADIR_ENGINE_CALL("MonoBehaviour::StopCoroutine", MonoBehaviourStopCoroutineByName),
        RADIR_ENGINE_CALL("MonoBehaviour::StopCoroutine_Auto", MonoBehaviourStopCoroutineByHandle),
        RADIR_ENGINE_CALL("MonoBehaviour::StopCoroutineViaEnumerator_Auto", MonoBehaviourStopCoroutineViaEnumerator),
    };
    ScriptingAddInternalCalls(calls);
}
