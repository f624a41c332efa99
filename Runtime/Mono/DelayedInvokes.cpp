#include "Runtime/Mono/DelayedInvokes.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Fixed steps, and the passes after Update and LateUpdate.
constexpr int kInvokeMode = kRunFixedFrameRate | kRunDynamicFrameRate;
} // namespace

void InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float delay, float repeatRate)
{
    // Written so that a not-a-number rate fails too.
    if (!(repeatRate > 0.00001f || repeatRate == 0.0f))
        RaiseRadirException("%s", "Invoke repeat rate has to be larger than 0.00001F)");
    const size_t length = strlen(methodName);
    char* copy = static_cast<char*>(malloc(length + 1));
    memcpy(copy, methodName, length + 1);
    ScheduleDelayedCall(
        &ForwardInvokeToScript, behaviour.GetInstanceID(), copy, &FreeInvokeMethodName, kInvokeMode, delay, repeatRate);
}

void CancelInvokeByName(MonoBehaviour& behaviour, const char* methodName)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelDelayedCalls(
            behaviour.GetInstanceID(), &ForwardInvokeToScript, &InvokeNameEquals, const_cast<char*>(methodName));
}

void CancelAllInvokes(MonoBehaviour& behaviour)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelDelayedCalls(behaviour.GetInstanceID(), &ForwardInvokeToScript);
}

bool IsInvokingByName(MonoBehaviour& behaviour, const char* methodName)
{
    const DelayedCallManager* calls = GetDelayedCallManager();
    return calls != nullptr
        && calls->HasDelayedCall(
            behaviour.GetInstanceID(), &ForwardInvokeToScript, &InvokeNameEquals, const_cast<char*>(methodName));
}

bool IsInvokingAny(MonoBehaviour& behaviour)
{
    const DelayedCallManager* calls = GetDelayedCallManager();
    return calls != nullptr && calls->HasDelayedCall(behaviour.GetInstanceID(), &ForwardInvokeToScript);
}

void ForwardInvokeToScript(Object* object, void* methodName)
{
    MonoBehaviour* behaviour = Object::DynamicCast<MonoBehaviour>(object);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
        return;
    behaviour->CallMethodByName(static_cast<const char*>(methodName));
}

bool InvokeNameEquals(void* methodName, void* name)
{
    return strcmp(static_cast<const char*>(methodName), static_cast<const char*>(name)) == 0;
}

void FreeInvokeMethodName(void* methodName)
{
    free(methodName);
}
