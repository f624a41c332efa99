/*
 * Creates the two kinds of callback object and registers both as sealed script classes. Each New
 * passes through one template that stores the native function as void*, and Invoke casts it back
 * to the Function type of its own struct. The cast in New and the one in Invoke must therefore
 * name the same signature.
 */
#include "ScriptApi/SocialPlatforms/SocialCallbacks.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace RadirEngine::SocialPlatforms
{
namespace
{
template<class T> T* NewSocialCallback(void* function, managed::Object* target)
{
    auto* callback = static_cast<T*>(managed::NewObject(managed::ClassOf<T>()));
    // The writes below need a real object, so this path relies on RaiseOutOfMemory not returning.
    if (callback == nullptr)
        managed::RaiseOutOfMemory();
    callback->function = function;
    callback->target = target;
    return callback;
}
} // namespace

SocialBoolCallback* SocialBoolCallback::New(Function call, managed::Object* callTarget)
{
    return NewSocialCallback<SocialBoolCallback>(reinterpret_cast<void*>(call), callTarget);
}

SocialArrayCallback* SocialArrayCallback::New(Function call, managed::Object* callTarget)
{
    return NewSocialCallback<SocialArrayCallback>(reinterpret_cast<void*>(call), callTarget);
}

RADIR_MANAGED_CLASS(SocialBoolCallback, managed::Object, "RadirEngine.SocialPlatforms", "BoolCallback")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(SocialArrayCallback, managed::Object, "RadirEngine.SocialPlatforms", "ArrayCallback")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}
} // namespace RadirEngine::SocialPlatforms
