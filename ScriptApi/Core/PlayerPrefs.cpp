#include "ScriptApi/Core/PlayerPrefs.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/PreferenceStoreException.h"

namespace RadirEngine
{
namespace
{
void ThrowIfRefused(bool stored)
{
    if (stored)
        return;
    auto* exception = static_cast<PreferenceStoreException*>(managed::NewObject(managed::ClassOf<PreferenceStoreException>()));
    exception->Construct(managed::String::NewFromUTF8(kPreferenceNotStoredMessage));
    managed::Raise(exception);
}
} // namespace

void PlayerPrefs::SetInt(managed::String* key, int32_t value)
{
    ThrowIfRefused(TrySetInt(key, value));
}

void PlayerPrefs::SetFloat(managed::String* key, float value)
{
    ThrowIfRefused(TrySetFloat(key, value));
}

void PlayerPrefs::SetString(managed::String* key, managed::String* value)
{
    ThrowIfRefused(TrySetSetString(key, value));
}

int32_t PlayerPrefs::GetInt(managed::String* key, int32_t defaultValue)
{
    return RADIR_INTERNAL_CALL(int32_t (*)(managed::String*, int32_t),
        "RadirEngine.PlayerPrefs::GetInt(System.String,System.Int32)")(key, defaultValue);
}

float PlayerPrefs::GetFloat(managed::String* key, float defaultValue)
{
    return RADIR_INTERNAL_CALL(float (*)(managed::String*, float),
        "RadirEngine.PlayerPrefs::GetFloat(System.String,System.Single)")(key, defaultValue);
}

managed::String* PlayerPrefs::GetString(managed::String* key, managed::String* defaultValue)
{
    return RADIR_INTERNAL_CALL(managed::String* (*)(managed::String*, managed::String*),
        "RadirEngine.PlayerPrefs::GetString(System.String,System.String)")(key, defaultValue);
}

bool PlayerPrefs::HasKey(managed::String* key)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*), "RadirEngine.PlayerPrefs::HasKey(System.String)")(key);
}

bool PlayerPrefs::TrySetInt(managed::String* key, int32_t value)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*, int32_t),
        "RadirEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)")(key, value);
}

bool PlayerPrefs::TrySetFloat(managed::String* key, float value)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*, float),
        "RadirEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)")(key, value);
}

bool PlayerPrefs::TrySetSetString(managed::String* key, managed::String* value)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*, managed::String*),
        "RadirEngine.PlayerPrefs::TrySetSetString(System.String,System.String)")(key, value);
}

RADIR_MANAGED_CLASS(PlayerPrefs, managed::Object, "RadirEngine", "PlayerPrefs")
{
    builder.Sealed();
    RADIR_METHOD(SetInt);
    RADIR_METHOD(SetFloat);
    RADIR_METHOD(SetString);
    RADIR_METHOD(GetInt);
    RADIR_METHOD_AS("GetInt", &PlayerPrefs::GetIntOrZero);
    RADIR_METHOD(GetFloat);
    RADIR_METHOD_AS("GetFloat", &PlayerPrefs::GetFloatOrZero);
    RADIR_METHOD(GetString);
    RADIR_METHOD(HasKey);
    RADIR_METHOD(TrySetInt).Private();
    RADIR_METHOD(TrySetFloat).Private();
    RADIR_METHOD(TrySetSetString).Private();
}
} // namespace RadirEngine
