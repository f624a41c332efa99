#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Coroutine.h"

namespace RadirEngine
{
// The base of every script component: coroutines, delayed calls by name and a logging shortcut.
// The scheduling is the engine's; each member is one internal call or forwards to one.
struct MonoBehaviour : Behaviour
{
    void Construct() { }

    void Internal_CancelInvokeAll();
    bool Internal_IsInvokingAll();
    void Invoke(managed::String* methodName, float time);
    void InvokeRepeating(managed::String* methodName, float time, float repeatRate);
    void CancelInvoke(managed::String* methodName);
    void CancelInvoke();
    bool IsInvoking(managed::String* methodName);
    bool IsInvoking();

    Coroutine* StartCoroutine_Auto(managed::IEnumerator* routine);
    Coroutine* StartCoroutine(managed::IEnumerator* routine);
    Coroutine* StartCoroutine(managed::String* methodName, managed::Object* value);
    Coroutine* StartCoroutine(managed::String* methodName);
    void StopCoroutine(managed::String* methodName);
    void StopCoroutine(managed::IEnumerator* routine);
    void StopCoroutine(Coroutine* routine);
    void StopCoroutineViaEnumerator_Auto(managed::IEnumerator* routine);
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();

    bool get_useGUILayout();
    void set_useGUILayout(bool value);

    // Logs the message's text through the default logger.
    static void LogInfo(managed::Object* message);
};
RADIR_MANAGED_TYPE(MonoBehaviour);
} // namespace RadirEngine
