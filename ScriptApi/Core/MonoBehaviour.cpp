/*
 * Gives script behaviours their delayed calls, coroutines and GUI layout switch by forwarding to
 * the native engine, and registers the class with the scripting runtime. The friendly overloads
 * without a method name, and those taking an enumerator or a coroutine handle, pass through a
 * separately named method that makes the internal call. Timers and running coroutines are not
 * recorded here, so starting, querying and stopping all depend on the native side recognising the
 * same behaviour, name, enumerator or handle. Logging is the exception and goes to ScriptLog.
 */
#include "ScriptApi/Core/MonoBehaviour.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace RadirEngine
{
void MonoBehaviour::Internal_CancelInvokeAll()
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*), "RadirEngine.MonoBehaviour::Internal_CancelInvokeAll()")(this);
}

bool MonoBehaviour::Internal_IsInvokingAll()
{
    return RADIR_INTERNAL_CALL(bool (*)(MonoBehaviour*), "RadirEngine.MonoBehaviour::Internal_IsInvokingAll()")(this);
}

void MonoBehaviour::Invoke(managed::String* methodName, float time)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, managed::String*, float),
        "RadirEngine.MonoBehaviour::Invoke(System.String,System.Single)")(this, methodName, time);
}

// Both times are floats and adjacent, so exchanging them compiles without complaint; the order
// here has to follow the signature text, first delay and then repeat rate.
void MonoBehaviour::InvokeRepeating(managed::String* methodName, float time, float repeatRate)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, managed::String*, float, float),
        "RadirEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System.Single)")(
        this, methodName, time, repeatRate);
}

void MonoBehaviour::CancelInvoke(managed::String* methodName)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, managed::String*),
        "RadirEngine.MonoBehaviour::CancelInvoke(System.String)")(this, methodName);
}

// The form without a name covers every pending call of this behaviour, while the overload above is
// limited to one method name.
void MonoBehaviour::CancelInvoke()
{
    Internal_CancelInvokeAll();
}

bool MonoBehaviour::IsInvoking(managed::String* methodName)
{
    return RADIR_INTERNAL_CALL(bool (*)(MonoBehaviour*, managed::String*),
        "RadirEngine.MonoBehaviour::IsInvoking(System.String)")(this, methodName);
}

// Asks about any pending call at all, through a different internal call from the named form; no
// name is passed as a wildcard.
bool MonoBehaviour::IsInvoking()
{
    return Internal_IsInvokingAll();
}

// The enumerator is handed over as it is, with no step taken on this side. The returned handle is
// what StopCoroutine(Coroutine*) accepts later.
Coroutine* MonoBehaviour::StartCoroutine_Auto(managed::IEnumerator* routine)
{
    return RADIR_INTERNAL_CALL(Coroutine * (*)(MonoBehaviour*, managed::IEnumerator*),
        "RadirEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)")(this, routine);
}

Coroutine* MonoBehaviour::StartCoroutine(managed::IEnumerator* routine)
{
    return StartCoroutine_Auto(routine);
}

// Starts by method name, so the native side has to find the method; value goes along as its
// argument. Unlike the enumerator form, this overload makes its internal call directly.
Coroutine* MonoBehaviour::StartCoroutine(managed::String* methodName, managed::Object* value)
{
    return RADIR_INTERNAL_CALL(Coroutine * (*)(MonoBehaviour*, managed::String*, managed::Object*),
        "RadirEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)")(this, methodName, value);
}

Coroutine* MonoBehaviour::StartCoroutine(managed::String* methodName)
{
    // The explicit null selects the two-parameter overload. With the name alone this call would
    // resolve to itself and recurse without end.
    return StartCoroutine(methodName, nullptr);
}

void MonoBehaviour::StopCoroutine(managed::String* methodName)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, managed::String*),
        "RadirEngine.MonoBehaviour::StopCoroutine(System.String)")(this, methodName);
}

// The three StopCoroutine overloads differ only in pointer type, and each ends in its own internal
// call. A bare nullptr argument would match them equally well, so C++ callers need a typed
// pointer.
void MonoBehaviour::StopCoroutine(managed::IEnumerator* routine)
{
    StopCoroutineViaEnumerator_Auto(routine);
}

void MonoBehaviour::StopCoroutine(Coroutine* routine)
{
    StopCoroutine_Auto(routine);
}

// Identifies the coroutine by its enumerator object, so the caller has to keep the one it passed
// to StartCoroutine; a second enumerator made from the same method is a different object.
void MonoBehaviour::StopCoroutineViaEnumerator_Auto(managed::IEnumerator* routine)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, managed::IEnumerator*),
        "RadirEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)")(this, routine);
}

void MonoBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, Coroutine*),
        "RadirEngine.MonoBehaviour::StopCoroutine_Auto(RadirEngine.Coroutine)")(this, routine);
}

void MonoBehaviour::StopAllCoroutines()
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*), "RadirEngine.MonoBehaviour::StopAllCoroutines()")(this);
}

bool MonoBehaviour::get_useGUILayout()
{
    return RADIR_INTERNAL_CALL(bool (*)(MonoBehaviour*), "RadirEngine.MonoBehaviour::get_useGUILayout()")(this);
}

void MonoBehaviour::set_useGUILayout(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(MonoBehaviour*, bool), "RadirEngine.MonoBehaviour::set_useGUILayout(System.Boolean)")(
        this, value);
}

// Uses nothing of the behaviour itself: the message object goes straight to the script log,
// without an internal call from here.
void MonoBehaviour::LogInfo(managed::Object* message)
{
    ScriptLog::Info(message);
}

RADIR_MANAGED_CLASS(MonoBehaviour, Behaviour, "RadirEngine", "MonoBehaviour")
{
    RADIR_CONSTRUCTOR(Construct);
    // Marked private because scripts reach these two through the parameterless CancelInvoke and
    // IsInvoking.
    RADIR_METHOD(Internal_CancelInvokeAll).Private();
    RADIR_METHOD(Internal_IsInvokingAll).Private();
    RADIR_METHOD(Invoke);
    RADIR_METHOD(InvokeRepeating);
    // An overloaded name has no single address in C++, so each cast picks one overload. Both are
    // registered under the same managed name and differ by parameters, which means a new overload
    // needs its own line here.
    RADIR_METHOD_AS("CancelInvoke", static_cast<void (MonoBehaviour::*)(managed::String*)>(&MonoBehaviour::CancelInvoke));
    RADIR_METHOD_AS("CancelInvoke", static_cast<void (MonoBehaviour::*)()>(&MonoBehaviour::CancelInvoke));
    RADIR_METHOD_AS("IsInvoking", static_cast<bool (MonoBehaviour::*)(managed::String*)>(&MonoBehaviour::IsInvoking));
    RADIR_METHOD_AS("IsInvoking", static_cast<bool (MonoBehaviour::*)()>(&MonoBehaviour::IsInvoking));
    // Registered without the private mark, unlike the Internal_ pair above, as are the two _Auto
    // stop methods below. Renaming one therefore changes what scripts can see, even though
    // StartCoroutine and StopCoroutine wrap them.
    RADIR_METHOD(StartCoroutine_Auto);
    RADIR_METHOD_AS("StartCoroutine",
        static_cast<Coroutine* (MonoBehaviour::*)(managed::IEnumerator*)>(&MonoBehaviour::StartCoroutine));
    RADIR_METHOD_AS("StartCoroutine",
        static_cast<Coroutine* (MonoBehaviour::*)(managed::String*, managed::Object*)>(&MonoBehaviour::StartCoroutine));
    RADIR_METHOD_AS(
        "StartCoroutine", static_cast<Coroutine* (MonoBehaviour::*)(managed::String*)>(&MonoBehaviour::StartCoroutine));
    RADIR_METHOD_AS(
        "StopCoroutine", static_cast<void (MonoBehaviour::*)(managed::String*)>(&MonoBehaviour::StopCoroutine));
    RADIR_METHOD_AS(
        "StopCoroutine", static_cast<void (MonoBehaviour::*)(managed::IEnumerator*)>(&MonoBehaviour::StopCoroutine));
    // The cast also fixes the parameter type to the Coroutine handle, keeping this entry distinct
    // from the name and enumerator entries above.
    RADIR_METHOD_AS("StopCoroutine", static_cast<void (MonoBehaviour::*)(Coroutine*)>(&MonoBehaviour::StopCoroutine));
    RADIR_METHOD(StopCoroutineViaEnumerator_Auto);
    RADIR_METHOD(StopCoroutine_Auto);
    RADIR_METHOD(StopAllCoroutines);
    RADIR_METHOD(get_useGUILayout);
    RADIR_METHOD(set_useGUILayout);
    RADIR_METHOD(LogInfo);
}
} // namespace RadirEngine
